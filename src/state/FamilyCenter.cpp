/*
 * Holds the player's legion data and turns the packets of its group into changes of that data.
 * PacketProcess replaces or edits the member, applicant and legion lists, whose records this
 * object owns. It then raises counters that tell the windows to redraw. The getters look up the
 * player's own record in the member list by id. Windows keep a key made from a member's id instead
 * of a pointer, because a new list deletes the old records.
 */
#include "state/FamilyCenter.h"

#include <cstring>

#include "core/xnList.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/UserParamMenu.h"

namespace FP = FamilyPacket;

FamilyCenter* pLeague = nullptr;

namespace {

const char kCreated[] = "\xb4\xb4\xbd\xa8\xbe\xfc\xcd\xc5\xb3\xc9\xb9\xa6";  // 创建军团成功
const char kLeft[] = "\xc4\xe3\xd2\xd1\xbe\xad\xcd\xcb\xb3\xf6\xc1\xcb\xbe\xfc\xcd\xc5";  // 你已经退出了军团
const char kLeaderOnly[] =
    "\xd6\xbb\xd3\xd0\xbe\xfc\xcd\xc5\xb3\xa4\xbf\xc9\xd2\xd4\xd6\xb4\xd0\xd0\xb8\xc3\xb2\xd9\xd7\xf7";  // 只有军团长可以执行该操作

// Expects a whole member record at `at`, which the callers ensure through fitting(). The caller
// owns the result.
HomeMember* readMember(PacketReader& r, size_t at) {
    HomeMember* m = new HomeMember{};
    m->byLv = r.U8(at + FP::kMemberLevel);
    r.CopyText(at + FP::kMemberName, FP::kMemberNameWidth, m->szName, sizeof m->szName);
    m->dwUin = r.U32(at + FP::kMemberUin);
    m->byDuty = r.U8(at + FP::kMemberDuty);
    m->nContribute = r.I32(at + FP::kMemberContribute);
    m->byJob = r.U8(at + FP::kMemberJob);
    m->byOnline = r.U8(at + FP::kMemberOnline);
    return m;
}

void clearMembers(xnList* list) {
    while (list->nCount) delete static_cast<HomeMember*>(list->Delete(0));
}

int byLevelDesc(const void* a, const void* b) {
    const HomeInfo* x = *static_cast<HomeInfo* const*>(a);
    const HomeInfo* y = *static_cast<HomeInfo* const*>(b);
    // The sort hands over pointers to list slots, hence the double indirection. Levels 3 and 5
    // give 2, a positive result that puts level 5 first.
    return int(y->byLv) - int(x->byLv);
}

// Records that fit in the payload from `at`, at most `count`.
size_t fitting(const PacketReader& r, size_t at, size_t size, uint64_t count) {
    // Only whole records count: 60 bytes of payload read from 4 leave 56, room for two records of
    // 28, so a count of 5 becomes 2. The first test keeps the unsigned subtraction from wrapping.
    const size_t room = r.Size() > at ? (r.Size() - at) / size : 0;
    return count < room ? size_t(count) : room;
}

} // namespace

FamilyCenter::FamilyCenter() {
    pListHome = xnList::Create();
    pListMember = xnList::Create();
    pListApply = xnList::Create();
}

// The records must be deleted while the lists still exist. The global pointer is cleared only if
// it names this object, so destroying another instance leaves it alone.
FamilyCenter::~FamilyCenter() {
    _clearLists();
    pListHome->Free();
    pListMember->Free();
    pListApply->Free();
    if (pLeague == this) pLeague = nullptr;
}

void FamilyCenter::_clearLists() {
    while (pListHome->nCount) delete static_cast<HomeInfo*>(pListHome->Delete(0));
    clearMembers(pListMember);
    clearMembers(pListApply);
}

void FamilyCenter::_familyUpdate() {
    ++dwUpdateCnt;
    ++dwHomeListCnt;
    // The character sheet shows the legion too.
    if (pMainMenu && pMainMenu->pUserParamMenu) pMainMenu->pUserParamMenu->byDirty = 1;
}

// Null without a player record, or while the member list has no entry with the player's id.
HomeMember* FamilyCenter::_myMember() {
    if (!pChar) return nullptr;
    for (int i = 0; i < pListMember->nCount; i++) {
        HomeMember* m = static_cast<HomeMember*>(pListMember->pItems[i]);
        if (m->dwUin == pChar->uin) return m;
    }
    return nullptr;
}

int FamilyCenter::GetContribute() {
    HomeMember* m = _myMember();
    return m ? m->nContribute : 0;
}

// A result of 0 means either a plain member or no entry in the list, so it does not prove
// membership.
int FamilyCenter::GetDuty() {
    HomeMember* m = _myMember();
    return m ? m->byDuty : 0;
}

// Ids are compared in 16 bits, the width the legion records carry; 0 means no legion and finds
// nothing.
HomeInfo* FamilyCenter::GetHomeInfoByID(unsigned long id) {
    if (id == 0) return nullptr;
    for (int i = 0; i < pListHome->nCount; i++) {
        HomeInfo* h = static_cast<HomeInfo*>(pListHome->pItems[i]);
        if (h->wHomeID == uint16_t(id)) return h;
    }
    return nullptr;
}

int FamilyCenter::GetOnlineCount() {
    int n = 0;
    for (int i = 0; i < pListMember->nCount; i++)
        if (static_cast<HomeMember*>(pListMember->pItems[i])->byOnline) n++;
    return n;
}

void FamilyCenter::DissolveHome() {
    // The duty comes from the member list, not from the player record, so the request is also
    // refused until a list with the player in it has arrived. Nothing changes here on sending; the
    // data waits for the server's packets.
    if (GetDuty() != FP::kDutyLeader) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kLeaderOnly);
        return;
    }
    SendCmd(kGroup, FP::CMD_DISSOLVE);
}

// Returns 1 for every packet of the group, including unknown commands and ones too short to read,
// and 0 for a null packet or another group.
int FamilyCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case FP::CMD_CREATED:
        if (pMainMenu) pMainMenu->PopSystemMsg(kCreated, false);
        _familyUpdate();
        if (pMainMenu && pMainMenu->pSocialTab) pMainMenu->pSocialTab->Close();
        if (pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Open(0, -1);
        break;
    case FP::CMD_LEFT:
        if (pChar) pChar->homeID = pChar->homeDuty = 0;
        if (pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Close();
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kLeft);
        _familyUpdate();
        break;
    case FP::CMD_INFO: {
        // The whole fixed part must be present before a field is touched, so a short packet leaves
        // the old legion data intact.
        if (!r.Has(0, FP::kInfoMembers)) {
            engine::logf(engine::LogLevel::Warn, "guild: short legion info (%zu bytes)", r.Size());
            break;
        }
        r.CopyText(FP::kInfoName, sizeof szName, szName, sizeof szName);
        byLv = r.U8(FP::kInfoLevel);
        dwResource = r.U32(FP::kInfoResource);
        wMemberCnt = r.U16(FP::kInfoMemberCount);
        r.CopyText(FP::kInfoNotice, sizeof szNotice, szNotice, sizeof szNotice);
        byInfo = r.U8(FP::kInfoByte);
        if (pChar) {
            pChar->homeID = r.U32(FP::kInfoHomeID);
            pChar->homeDuty = r.U8(FP::kInfoDuty);
        }
        byResearchLv = r.U8(FP::kInfoResearch);
        clearMembers(pListMember);
        // The number of records read may be lower than wMemberCnt, which keeps the server's
        // figure; use the list's own count to walk it.
        const size_t n = fitting(r, FP::kInfoMembers, FP::kMemberSize, wMemberCnt);
        for (size_t i = 0; i < n; i++) pListMember->Add(readMember(r, FP::kInfoMembers + i * FP::kMemberSize));
        _familyUpdate();
        break;
    }
    case FP::CMD_LEGIONS: {
        if (!r.Has(0, FP::kLegionListRecords)) break;
        // A nonzero first byte starts a new list. With 0 the records are added to those already
        // held, so a long list can come in several packets.
        if (r.U8(0)) {
            while (pListHome->nCount) delete static_cast<HomeInfo*>(pListHome->Delete(0));
        }
        const size_t n = fitting(r, FP::kLegionListRecords, FP::kLegionSize, r.U16(1));
        const uint8_t country = pChar ? pChar->country : 0;
        for (size_t i = 0; i < n; i++) {
            const size_t at = FP::kLegionListRecords + i * FP::kLegionSize;
            // Legions of other countries are skipped, so the list can end up shorter than the
            // count sent. Without a player record, country 0 is used.
            if (r.U8(at + FP::kLegionCountry) != country) continue;
            HomeInfo* h = new HomeInfo{};
            h->byLv = r.U8(at + FP::kLegionLevel);
            r.CopyText(at + FP::kLegionName, sizeof h->szName, h->szName, sizeof h->szName);
            h->wHomeID = r.U16(at + FP::kLegionID);
            h->wMemberCnt = r.U16(at + FP::kLegionMembers);
            r.CopyText(at + FP::kLegionLeader, sizeof h->szLeader, h->szLeader, sizeof h->szLeader);
            h->byCountry = r.U8(at + FP::kLegionCountry);
            h->byApplied = r.U8(at + FP::kLegionApplied);
            pListHome->Add(h);
        }
        // Sorts the whole list again, since added records may rank above earlier ones.
        pListHome->Sort(byLevelDesc);
        _familyUpdate();
        break;
    }
    case FP::CMD_APPLICANTS: {
        if (!r.Has(0, FP::kApplicantRecords)) break;
        const int32_t count = r.I32(0);
        clearMembers(pListApply);
        // The count is signed on the wire: zero or a negative number leaves the list empty instead
        // of turning into a huge unsigned count.
        const size_t n = count > 0 ? fitting(r, FP::kApplicantRecords, FP::kMemberSize, uint64_t(count)) : 0;
        for (size_t i = 0; i < n; i++) {
            HomeMember* m = readMember(r, FP::kApplicantRecords + i * FP::kMemberSize);
            // An applicant keeps only what the applicant window shows.
            m->byDuty = 0;
            m->nContribute = 0;
            m->byOnline = 0;
            pListApply->Add(m);
        }
        _familyUpdate();
        break;
    }
    case FP::CMD_DUTY: {
        if (!r.Has(0, 5)) break;
        const uint32_t uin = r.U32(0);
        const uint8_t duty = r.U8(4);
        for (int i = 0; i < pListMember->nCount; i++) {
            HomeMember* m = static_cast<HomeMember*>(pListMember->pItems[i]);
            if (m->dwUin == uin) m->byDuty = duty;
        }
        _familyUpdate();
        break;
    }
    case FP::CMD_RESEARCH:
        if (!r.Has(0, 1)) break;
        byResearchLv = r.U8(0);
        _familyUpdate();
        break;
    case FP::CMD_APPLIED:
    case FP::CMD_WITHDRAWN: {
        if (!r.Has(0, 2)) break;
        // A legion that is not in the list is ignored. Only the legion list counter rises, as no
        // other window's data changed.
        if (HomeInfo* h = GetHomeInfoByID(r.U16(0))) h->byApplied = packet->byCmd == FP::CMD_APPLIED ? 1 : 0;
        ++dwHomeListCnt;
        break;
    }
    case FP::CMD_NEW_TIPS:
        if (pMainMenu && pMainMenu->pFastEquipMenu) pMainMenu->pFastEquipMenu->NewHomeTips();
        break;
    case FP::CMD_GONE:
        byLv = byInfo = byResearchLv = 0;
        dwResource = 0;
        wMemberCnt = 0;
        szName[0] = szNotice[0] = 0;
        // Drops the legion list and the applicants along with the members, so the windows have no
        // records left to show.
        _clearLists();
        if (pChar) pChar->homeID = pChar->homeDuty = 0;
        _familyUpdate();
        if (pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Close();
        break;
    default:
        break;
    }
    return 1;
}

namespace {
// Bit 63 lies above the 32-bit id, so it never alters the id and keeps the key of id 0 from being
// null. Id 5 gives 0x8000000000000005, which needs 64-bit pointers.
constexpr uint64_t kMemberKeyMark = uint64_t(1) << 63;
}

void* HomeMemberKey(const HomeMember* member) {
    return member ? reinterpret_cast<void*>(uintptr_t(kMemberKeyMark | member->dwUin)) : nullptr;
}

// The key is never dereferenced: its low 32 bits are matched against the current records. A key
// whose member has left the list therefore gives null, as does a key without the mark.
HomeMember* FindHomeMember(const xnList* list, const void* key) {
    const uint64_t k = uint64_t(reinterpret_cast<uintptr_t>(key));
    if (!list || !(k & kMemberKeyMark)) return nullptr;
    for (int i = 0; i < list->nCount; i++) {
        HomeMember* m = static_cast<HomeMember*>(list->pItems[i]);
        if (m->dwUin == uint32_t(k)) return m;
    }
    return nullptr;
}
