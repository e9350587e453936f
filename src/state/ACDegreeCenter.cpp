/*
 * Keeps the daily task entries and the claimed reward level as the server reports them, and asks
 * for the next reward. PacketProcess checks payload sizes and passes lists and levels to a SetVal
 * overload, which stores them and sets byChanged; boss ids go straight to the boss window's list.
 * RequestForAward derives the reached level from the stored entries and compares it with the
 * claimed one.
 */
#include "state/ACDegreeCenter.h"

#include <vector>

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "state/CenterSupport.h"
#include "windows/activity/ACBossMenu.h"
#include "windows/hud/MainMenu.h"

namespace CS = CenterSupport;

namespace {

const char kTipNoAward[] = "\xc3\xbb\xd3\xd0\xbd\xb1\xc0\xf8\xbf\xc9\xd2\xd4\xc1\xec\xc8\xa1";  // 没有奖励可以领取

} // namespace

ACDegreeCenter::ACDegreeCenter() : pList(xnList::Create()) {}

ACDegreeCenter::~ACDegreeCenter() {
    _clear();
    pList->Free();
}

void ACDegreeCenter::_clear() { CS::FreeAll<ACDegreeData>(pList); }

// Returns 1 for a command it handles, even when the payload is too short to use, and 0 for
// everything else.
int ACDegreeCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_DEGREE: {
        if (!r.Has(0, kDegreeHead)) {
            engine::logf(engine::LogLevel::Warn, "degree: short list (%zu bytes)", r.Size());
            return 1;
        }
        KVRACTIVITY_S_SEND_ACDEGREE_Data data;
        data.nCount = r.I32(0);
        data.byLevel = r.U8(4);
        data.byIndex = r.U8(5);
        const size_t fit = CS::Fitting(r, kDegreeHead, data.nCount, kEntrySize);
        std::vector<ACDegreeData> entries(fit);
        for (size_t i = 0; i < fit; i++) {
            // Entries follow the 6-byte head, 3 bytes each, so entry 2 occupies bytes 12 to 14.
            const size_t at = kDegreeHead + i * kEntrySize;
            entries[i] = ACDegreeData{r.U8(at), r.U8(at + 1), r.U8(at + 2)};
        }
        data.nFit = int32_t(fit);
        // Points into the local vector, so SetVal has to copy the entries before this case ends.
        data.pEntries = entries.data();
        SetVal(&data);
        return 1;
    }
    case CMD_LEVEL:
        if (!r.Has(0, 1)) return 1;
        SetVal(r.U8(0));
        return 1;
    case CMD_BOSSES: {
        if (!r.Has(0, 4)) return 1;
        const size_t fit = CS::Fitting(r, 4, r.I32(0), 2);
        ACBossMenu* menu = pMainMenu ? pMainMenu->pACBossMenu : nullptr;
        if (!menu) return 1;
        // The ids themselves are stored in the pointer slots, so these items must never be
        // dereferenced or deleted.
        for (size_t i = 0; i < fit; i++)
            menu->pListAlive->Add(reinterpret_cast<void*>(uintptr_t(r.U16(4 + i * 2))));
        CS::CapList(menu->pListAlive, kMaxBosses, nullptr);
        return 1;
    }
    default:
        return 0;
    }
}

void ACDegreeCenter::SetVal(KVRACTIVITY_S_SEND_ACDEGREE_Data* data) {
    if (!data) return;
    // The server's count picks the mode, not the number of whole entries: 0 empties the list, 1
    // updates one entry. A count of 1 with no whole entry leaves the list alone but still takes
    // the level.
    if (data->nCount != 1) {
        _clear();
        for (int i = 0; i < data->nFit; i++) pList->Add(new ACDegreeData(data->pEntries[i]));
    } else if (data->nFit == 1) {
        // An empty list takes the entry as its first whatever the index says; otherwise an index
        // past the end is ignored.
        if (pList->nCount == 0)
            pList->Add(new ACDegreeData(data->pEntries[0]));
        else if (data->byIndex < pList->nCount)
            *static_cast<ACDegreeData*>(pList->pItems[data->byIndex]) = data->pEntries[0];
    }
    byLevel = data->byLevel;
    byChanged = 1;
}

void ACDegreeCenter::SetVal(unsigned char level) {
    byLevel = level;
    byChanged = 1;
}

int ACDegreeCenter::GetPoints() const {
    ActiveDegree* table = ActiveDegree::GetInstance();
    if (!table) return 0;
    int points = 0;
    const int tasks = table->pTaskList->nCount;
    // Entry i belongs to task i, so the loop stops at the shorter list: 5 entries against 3 tasks
    // count only the first 3.
    for (int i = 0; i < pList->nCount && i < tasks; i++)
        if (static_cast<ACDegreeData*>(pList->pItems[i])->byDone)
            points += static_cast<ActiveDegreeTask*>(table->pTaskList->pItems[i])->nPoint;
    return points;
}

int ACDegreeCenter::RequestForAward() {
    ActiveDegree* table = ActiveDegree::GetInstance();
    const int level = table ? table->CheckLevel(GetPoints()) : 0;
    // Without a table the level is 0, which byLevel cannot be below, so the tip is shown. Sending
    // does not raise byLevel; that waits for SetVal.
    if (byLevel < level) {
        SendCmd(kGroup, CMD_AWARD);
        return 1;
    }
    CS::Tip(kTipNoAward);
    return 0;
}
