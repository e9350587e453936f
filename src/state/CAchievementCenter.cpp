/*
 * Stores the achievement records the server reports and works out points and reached rewards from
 * them. List and single-record packets both end in SetPoint, so nPoint and nCompleted follow
 * pList; CheckAward reads those totals and the records but recomputes nothing. Completed ids go to
 * a separate bounded list that holds plain integers, so it is cleared without deleting anything.
 */
#include "state/CAchievementCenter.h"

#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/CenterSupport.h"

namespace CS = CenterSupport;

namespace {

// Read field by field because the wire form is packed: the single byte at offset 8 puts the next
// integers at 9 and 13, unlike the padded struct.
ClientAchievement readRecord(PacketReader& r, size_t at) {
    ClientAchievement a;
    a.nID = r.I32(at);
    a.nCount = r.I32(at + 4);
    a.byDone = r.U8(at + 8);
    a.nFloor = r.I32(at + 9);
    a.nGroup = r.I32(at + 13);
    return a;
}

} // namespace

CAchievementCenter::CAchievementCenter() : pList(xnList::Create()), pListCompleted(xnList::Create()) {}

CAchievementCenter::~CAchievementCenter() {
    CS::FreeAll<ClientAchievement>(pList);
    pList->Free();
    pListCompleted->Free();
}

// Over the bound, the record at the front is freed, so a pointer from GetObj may not outlive an
// add.
void CAchievementCenter::_add(const ClientAchievement& record) {
    pList->Add(new ClientAchievement(record));
    CS::CapList(pList, kMaxRecords, CS::Drop<ClientAchievement>);
}

int CAchievementCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_LIST: {
        if (!r.Has(0, 4)) {
            engine::logf(engine::LogLevel::Warn, "achievements: short list (%zu bytes)", r.Size());
            return 1;
        }
        // The announced count is cut to the whole records present: 10 announced in 38 bytes gives
        // (38 - 4) / 17 = 2.
        const size_t n = CS::Fitting(r, 4, r.I32(0), kRecordSize);
        for (size_t i = 0; i < n; i++) _add(readRecord(r, 4 + i * kRecordSize));
        SetPoint();
        return 1;
    }
    case CMD_ONE: {
        if (!r.Has(0, kRecordSize)) {
            engine::logf(engine::LogLevel::Warn, "achievements: short record (%zu bytes)", r.Size());
            return 1;
        }
        ClientAchievement a = readRecord(r, 0);
        // A local is enough here, since UpdateObj copies the record.
        UpdateObj(&a);
        SetPoint();
        return 1;
    }
    case CMD_COMPLETED:
        if (!r.Has(0, 4)) return 1;
        xnListAddInt(pListCompleted, r.I32(0));
        CS::CapList(pListCompleted, kMaxCompleted, nullptr);
        return 1;
    default:
        return 0;
    }
}

void CAchievementCenter::UpdateObj(ClientAchievement* record) {
    if (!record) return;
    if (ClientAchievement* held = GetObj(record->nID)) {
        *held = *record;
        return;
    }
    _add(*record);
}

ClientAchievement* CAchievementCenter::GetObj(int id) {
    for (int i = 0; i < pList->nCount; i++) {
        ClientAchievement* a = static_cast<ClientAchievement*>(pList->pItems[i]);
        if (a->nID == id) return a;
    }
    return nullptr;
}

void CAchievementCenter::SetPoint() {
    // Reset before the table check, so without a table both totals are 0 rather than stale.
    nPoint = nCompleted = 0;
    AchievementCfg* table = AchievementCfg::GetInstance();
    if (!table) return;
    for (int i = 0; i < pList->nCount; i++) {
        ClientAchievement* a = static_cast<ClientAchievement*>(pList->pItems[i]);
        if (!a->byDone) continue;
        if (AchieveObj* obj = table->GetObj(a->nID)) {
            nPoint += obj->nPoint;
            nCompleted++;
        }
    }
}

// An unknown reward, floor, group or type counts as not reached.
int CAchievementCenter::CheckAward(int n) {
    AchievementCfg* table = AchievementCfg::GetInstance();
    AchieveAward* award = table ? table->GetAward(n) : nullptr;
    if (!award) return 0;
    int count = 0;
    switch (award->byType) {
    case ACHIEVE_AWARD_POINTS:
        return nPoint >= award->nValue ? 1 : 0;
    case ACHIEVE_AWARD_FLOOR: {
        AchieveFloor* floor = table->GetFloor(award->nValue);
        if (!floor) return 0;
        // Each comparison adds 0 or 1. For nValue 2, records on floors 2, 2, 5, 2 count 3, enough
        // for a floor whose nCount is 3.
        for (int i = 0; i < pList->nCount; i++)
            count += static_cast<ClientAchievement*>(pList->pItems[i])->nFloor == award->nValue;
        return count >= floor->nCount ? 1 : 0;
    }
    case ACHIEVE_AWARD_GROUP: {
        AchieveGroup* group = table->GetGroup(award->nValue);
        if (!group) return 0;
        for (int i = 0; i < pList->nCount; i++)
            count += static_cast<ClientAchievement*>(pList->pItems[i])->nGroup == award->nValue;
        return count >= group->nCount ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Checks only that the index is in the table: with 5 rewards, 0 to 4 are sent. Whether the reward
// is reached is CheckAward's question and is not asked here.
int CAchievementCenter::RequestForGift(int n) {
    AchievementCfg* table = AchievementCfg::GetInstance();
    if (!table || n < 0 || n >= table->pAwardList->nCount) return 0;
    PacketWriter w(kGroup, CMD_GIFT, 4);
    w.PutU32(0, uint32_t(n));
    SendPacket(w.Packet());
    return 1;
}

void CAchievementCenter::ClearList() {
    CS::FreeAll<ClientAchievement>(pList);
    pListCompleted->Clear();
    // Raised here and not lowered anywhere in this class.
    byReset = 1;
    nPoint = nCompleted = 0;
}
