/*
 * Keeps the player's friend list in step with the server and shows it. PacketProcess writes
 * incoming records into pChar->friends and pChar->friendOnline and sets byDirty; Update later
 * rebuilds the rows from those maps and calls Select to set the marks and buttons. A row stores a
 * friend's id rather than a pointer, and RowFriend looks it up anew, so a friend removed between
 * two redraws reads as null. Clicks and answered questions only send requests; the maps change
 * when packets arrive or the lists are cleared.
 */
#include "windows/social/FriendMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/FriendObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "windows/social/AddFriendMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/FRequestMenu.h"
#include "windows/social/SuitFriend.h"

namespace {

const char kNewFriend[] = "\xd0\xc2\xbc\xd3\xba\xc3\xd3\xd1 %s !";  // "新加好友 %s !"
const char kAskFriend[] = "%d\xbc\xb6\xb5\xc4%s \xd1\xfb\xc7\xeb\xc4\xe3\xbc\xd3\xba\xc3\xd3\xd1,\xc8\xb7\xb6\xa8?";  // %d级的%s 邀请你加好友,确定?
const char kAskDuel[] = "%d\xbc\xb6\xb5\xc4%s \xd2\xaa\xc7\xf3\xc7\xd0\xb4\xe8,\xc8\xb7\xb6\xa8?";  // %d级的%s 要求切磋,确定?
const char kAskRequest[] =
    "%s\xc9\xea\xc7\xeb\xb3\xc9\xce\xaa\xc4\xe3\xb5\xc4\xba\xc3\xd3\xd1,\xca\xc7\xb7\xf1\xcd\xac\xd2\xe2?";  // %s申请成为你的好友,是否同意?
const char kAdded[] = "\xb3\xc9\xb9\xa6\xcc\xed\xbc\xd3\xb8\xc3\xcd\xe6\xbc\xd2";      // "成功添加该玩家"
const char kRefused[] = "\xbe\xdc\xbe\xf8\xb8\xc3\xcd\xe6\xbc\xd2\xb3\xc9\xb9\xa6";    // "拒绝该玩家成功"
const char kSelectFirst[] = "\xc7\xeb\xcf\xc8\xd1\xa1\xd4\xf1\xd2\xbb\xb8\xf6\xba\xc3\xd3\xd1";  // "请先选择一个好友"
const char kAskDelete[] = "\xc8\xb7\xb6\xa8\xc9\xbe\xb3\xfd\xba\xc3\xd3\xd1\xa3\xbf";  // "确定删除好友？"
const char kDeleted[] = "\xc9\xbe\xb3\xfd\xb8\xc3\xcd\xe6\xbc\xd2\xb3\xc9\xb9\xa6";   // "删除该玩家成功"
using namespace FriendPacket;
static_assert(kFriendSize == sizeof(FriendObj), "friend record layout");
static_assert(kSuitSize == sizeof(SuitFriend), "recommended player layout");
// Whether a map the server fills takes the key: one already there, or a new one below the
// bound. What lies past it is dropped, with one log line per packet.
template <class Map>
bool Admits(const Map& map, typename Map::key_type key, bool& logged, int cmd) {
    // A key already present passes even when the map is full, so known players still get their
    // updates at the limit.
    if (map.size() < FriendMenu::kMaxFriends || map.count(key)) return true;
    if (!logged)
        engine::logf(engine::LogLevel::Warn, "friends: 52/%d past %zu players, the rest dropped", cmd,
                     FriendMenu::kMaxFriends);
    logged = true;
    return false;
}

constexpr int kListX = 40, kListY = 190, kListW = 876, kListH = 340, kListGap = 11, kListStep = 50;

// Copies the name and guild fields at full width, so a text that fills its field has no
// terminating zero. Readers must bound it, as NameOf and FillRow do.
FriendObj ReadFriend(PacketReader& r, size_t at) {
    FriendObj f{};
    f.dwUin = r.U32(at + kFriendUin);
    if (const uint8_t* name = r.Bytes(at + kFriendName, kFriendNameWidth)) std::memcpy(f.szName, name, sizeof f.szName);
    f.byLv = r.U8(at + kFriendLevel);
    f.byVipLv = r.U8(at + kFriendVip);
    f.byRelation = r.U8(at + kFriendRelation);
    f.dwGiftState = r.U32(at + kFriendGift);
    if (const uint8_t* home = r.Bytes(at + kFriendHome, kFriendHomeWidth)) std::memcpy(f.szHomeName, home, sizeof f.szHomeName);
    f.byJob = r.U8(at + kFriendJob);
    f.byCountry = r.U8(at + kFriendCountry);
    return f;
}

SuitFriend ReadSuit(PacketReader& r, size_t at) {
    SuitFriend s{};
    s.dwUin = r.U32(at + kSuitUin);
    r.CopyText(at + kSuitName, kSuitNameWidth, s.szName, sizeof s.szName);
    s.byCountry = r.U8(at + kSuitCountry);
    s.byLv = r.U8(at + kSuitLevel);
    s.byJob = r.U8(at + kSuitJob);
    r.CopyText(at + kSuitHome, kSuitHomeWidth, s.szHomeName, sizeof s.szHomeName);
    return s;
}

// The 16-byte name field, terminated.
std::string NameOf(const FriendObj& f) { return std::string(f.szName, strnlen(f.szName, sizeof f.szName)); }

// The payload is the request id at 0, the player id at 4, the kind at 8 and the answer at 9. An
// answer other than 1 goes out as 0, a refusal.
void SendAnswer(uint32_t request, uint32_t uin, uint8_t kind, int answer) {
    if (!pChar) return;
    PacketWriter w(kGroup, CMD_ANSWER, kAnswerSize);
    w.PutU32(0, request);
    w.PutU32(4, uin);
    w.PutU8(8, kind);
    w.PutU8(9, answer == 1 ? 1 : 0);
    pChar->SendPacket(w.Packet());
}

void SendUin(uint8_t cmd, uint32_t uin) {
    if (!pChar) return;
    PacketWriter w(kGroup, cmd, 4);
    w.PutU32(0, uin);
    pChar->SendPacket(w.Packet());
}

void CBAskBeFriend(void* param, int answer) {
    if (!param) return;
    const FriendMenu::Invite& invite = static_cast<FriendMenu*>(param)->xInvite;
    // xInvite was filled by the invite packet before the question went up; this is where its ids
    // and kind are used.
    SendAnswer(invite.dwRequest, invite.dwUin, invite.byKind, answer);
}

// The asking player's id travels as the question's user value.
void CBAskPending(void* param, int answer) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", answer == 1 ? kAdded : kRefused);
    // This question comes from a friend record, not from an invite packet, so there is no request
    // id to return and 0 is sent. The parameter is an id in pointer form and must not be
    // dereferenced.
    SendAnswer(0, uint32_t(reinterpret_cast<uintptr_t>(param)), kInviteFriend, answer);
}

bool Clicked(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// The question names the friend asked about: the list may change while it is up.
void fun_cbDeleteFriend(void* param, int answer) {
    FriendMenu* menu = pMainMenu ? pMainMenu->pFriendMenu : nullptr;
    const uint32_t uin = uint32_t(reinterpret_cast<uintptr_t>(param));
    if (answer != 1 || !menu || !pChar) return;
    auto it = pChar->friends.find(int32_t(uin));
    // The friend may have been removed or changed relation while the question was up, so only a
    // present record with relation 0 is deleted.
    if (it == pChar->friends.end() || it->second.byRelation != 0) return;
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kDeleted);
    SendUin(CMD_DELETE, uin);
    // The highlight moves one row up. From row 0 it becomes -1, which the next Update turns back
    // into row 0. The record itself stays in the map until the server's remove packet erases it.
    menu->nSelect -= 1;
}

void OpenAddFormEvent(InterfaceEvent* ev, void*) {
    if (Clicked(ev) && pMainMenu && pMainMenu->pAddFriendMenu) pMainMenu->pAddFriendMenu->Open();
}

// The buttons that act on the selected friend share the selection checks.
const FriendObj* SelectedFor(InterfaceEvent* ev, void* param) {
    FriendMenu* menu = static_cast<FriendMenu*>(param);
    if (!Clicked(ev) || !menu) return nullptr;
    if (menu->nSelect < 0) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kSelectFirst);
        return nullptr;
    }
    // This can still be null when the selected row's friend has left the map, so callers check the
    // result as well.
    return menu->GetSelected();
}

void DeleteFriendEvent(InterfaceEvent* ev, void* param) {
    const FriendObj* f = SelectedFor(ev, param);
    // The id is passed on instead of f, because the record f points to can be erased before the
    // question is answered.
    if (f && pMainMenu)
        pMainMenu->PopAskMsgBox(kAskDelete, fun_cbDeleteFriend, reinterpret_cast<void*>(uintptr_t(f->dwUin)), 1);
}

void GiveFriendEvent(InterfaceEvent* ev, void* param) {
    if (const FriendObj* f = SelectedFor(ev, param)) SendUin(CMD_GIVE, f->dwUin);
}

void GetFriendEvent(InterfaceEvent* ev, void* param) {
    if (const FriendObj* f = SelectedFor(ev, param)) SendUin(CMD_TAKE, f->dwUin);
}

void TeamFriendEvent(InterfaceEvent* ev, void* param) {
    const FriendObj* f = SelectedFor(ev, param);
    if (f && pChar) pChar->InvitePlayer(f->dwUin);
}

void ChatFriendEvent(InterfaceEvent* ev, void* param) {
    const FriendObj* f = SelectedFor(ev, param);
    ChatMenu* chat = pMainMenu ? pMainMenu->pChatMenu : nullptr;
    if (!f || !chat) return;
    // One byte longer than the field, so a name that uses its full width still ends in a zero.
    char name[sizeof f->szName + 1] = {};
    std::memcpy(name, f->szName, sizeof f->szName);
    chat->Open();
    chat->SetTargent(name);
}

// "n1" selects its row; a row's gift mark takes that friend's gift whatever is selected.
void ClickFriendRow(int row, char* name, void* param) {
    FriendMenu* menu = static_cast<FriendMenu*>(param);
    if (!menu || !name) return;
    if (std::strcmp(name, "n1") == 0) {
        menu->Select(row);
    } else if (std::strcmp(name, "get1") == 0) {
        if (const FriendObj* f = menu->RowFriend(row)) SendUin(CMD_TAKE, f->dwUin);
    }
}

}  // namespace

// The list and the buttons hand this back to their handlers as the parameter, so the menu has to
// outlive the clicks on its form. byDirty starts at 1 so that the first Update draws.
FriendMenu::FriendMenu() : byDirty(1), nSelect(-1), xInvite{}, byGiftNotice(0), szGiftName{} {
    pForm = FormLookup::Form("haoyou");
    static const char* const kRow[] = {"name", "job", "lvl", "gj", "org", "xz", "x1", "yisong", "get1", "yi1"};
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "n1", kRow, 10)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
        list->SetEventEx(ClickFriendRow, this);
    }
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"tj", OpenAddFormEvent}, {"del", DeleteFriendEvent}, {"zs", GiveFriendEvent},
                    {"lq", GetFriendEvent},   {"zd", TeamFriendEvent},    {"sl", ChatFriendEvent}};
    for (const auto& b : kButtons)
        if (DComponent* cp = FormLookup::Comp(pForm, b.name)) cp->SetEvent(b.handler, this);
}

const char* FriendMenu::JobText(int job) { return job >= 0 && job <= 4 ? szJobTxt[job] : ""; }

const char* FriendMenu::CountryText(int country) { return country >= 0 && country <= 2 ? szCountryTxt[country] : ""; }

void FriendMenu::FillRow(CCtrlFrame* list, int row, const FriendObj& f, bool online) {
    const std::string name = NameOf(f);
    char level[8];
    std::snprintf(level, sizeof level, "%d", f.byLv);
    char home[sizeof f.szHomeName + 1] = {};
    std::memcpy(home, f.szHomeName, sizeof f.szHomeName);
    list->SetFPCompCaption(row, "name", name.c_str(), 1);
    list->SetFPCompCaption(row, "lvl", level, 1);
    list->SetFPCompCaption(row, "job", JobText(f.byJob), 1);
    list->SetFPCompCaption(row, "gj", CountryText(f.byCountry), 1);
    list->SetFPCompCaption(row, "org", home, 1);
    // Offline friends are dimmed to 125. Online ones are set to 255 explicitly, so no row depends
    // on the tint of an earlier draw.
    const int tint = online ? 255 : 125;
    for (const char* c : {"name", "lvl", "job", "gj", "org"})
        if (DComponent* cp = list->GetFPComp(row, c)) cp->SetSprColor(tint, tint, tint);
}

const FriendObj* FriendMenu::GetSelected() const { return RowFriend(nSelect); }

// A row keeps its friend's id with a mark, so that an empty row (null) and id 0 differ.
constexpr uint64_t kRowKeyMark = uint64_t(1) << 63;

// Decodes the tag Update stored: id 5 is kept as 0x8000000000000005, and the low 32 bits give back
// 5. The mark sits in bit 63, so this needs 64-bit pointers. The result points into the map and
// should be used at once, not kept across packets.
const FriendObj* FriendMenu::RowFriend(int row) const {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list || !pChar || row < 0 || row >= list->GetFPCnt()) return nullptr;
    const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(list->GetFPTag(row)));
    if (!(key & kRowKeyMark)) return nullptr;
    auto it = pChar->friends.find(int32_t(uint32_t(key)));
    return it != pChar->friends.end() ? &it->second : nullptr;
}

FriendMenu::~FriendMenu() = default;

void FriendMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FriendMenu::Clear() {
    if (pChar) {
        pChar->friends.clear();
        pChar->friendOnline.clear();
    }
    nSelect = -1;
    byDirty = 1;
}

// The maps are emptied here first because Clear is reached only when the main menu and its friend
// menu exist. Clearing them a second time changes nothing.
void FriendMenu::ClearAll() {
    if (pChar) {
        pChar->friends.clear();
        pChar->friendOnline.clear();
    }
    if (!pMainMenu) return;
    if (pMainMenu->pFriendMenu) pMainMenu->pFriendMenu->Clear();
    if (pMainMenu->pAddFriendMenu) pMainMenu->pAddFriendMenu->ClearList();
    if (pMainMenu->pFRequestMenu) pMainMenu->pFRequestMenu->ClearList();
}

// The gift word holds two 16-bit halves, one per player: the larger id owns the high half, the
// smaller the low one. In a half, bit 0 says that player has given a gift and bit 1 that the
// player has taken one. Example: with own id 100, friend 200 and word 0x00010002, the own half is
// 0x0002, so the gift was taken, and the friend's half is 0x0001, so the friend gave one.
bool FriendMenu::_getRsValByType(uint32_t friendUin, uint32_t word, int bit, bool mine) {
    const uint32_t me = pChar ? pChar->uin : 0;
    const uint32_t self = mine ? me : friendUin;
    const uint32_t other = mine ? friendUin : me;
    const uint32_t half = self > other ? (word >> 16) : (word & 0xffff);
    return (half >> bit) & 1;
}

// Returns 0 for a foreign group or an unknown command and 1 for everything recognised, including
// packets too short to use. A case that breaks out instead of returning ends in the short packet
// warning at the bottom.
int FriendMenu::PacketProcess(ZPacket* pPacket) {
    if (!pPacket || pPacket->byGroup != kGroup) return 0;
    PacketReader r(pPacket);
    bool full = false;
    switch (pPacket->byCmd) {
        case CMD_LIST: {
            if (!pChar) return 1;
            const int n = r.U16(0);
            // The count is not relied on alone: reading stops at the first record that does not
            // fit, and the whole records before it are kept. Records are merged into the map, so
            // friends missing from the list stay.
            for (int i = 0; i < n && r.Has(2 + i * kFriendSize, kFriendSize); i++) {
                FriendObj f = ReadFriend(r, 2 + i * kFriendSize);
                // friends is keyed by the id cast to int32_t, friendOnline by the unsigned id.
                // Lookups must use the same form, or ids above 0x7fffffff would not match.
                if (Admits(pChar->friends, int32_t(f.dwUin), full, pPacket->byCmd)) pChar->friends[int32_t(f.dwUin)] = f;
                // Listed players start as offline until an online packet marks them, so a list
                // that comes after one resets their state.
                if (Admits(pChar->friendOnline, f.dwUin, full, pPacket->byCmd)) pChar->friendOnline[f.dwUin] = false;
            }
            byDirty = 1;
            return 1;
        }
        case CMD_ADD: {
            if (!r.Has(0, kFriendSize)) break;
            FriendObj f = ReadFriend(r, 0);
            if (!pChar) return 1;
            if (!Admits(pChar->friends, int32_t(f.dwUin), full, pPacket->byCmd)) return 1;
            pChar->friends[int32_t(f.dwUin)] = f;
            byDirty = 1;
            // Only relation 0 is an established friend; a record with another relation, such as a
            // player still asking, is stored without the tip.
            if (f.byRelation == 0 && pMainMenu) pMainMenu->PopTipMsg(kNewFriend, NameOf(f).c_str());
            return 1;
        }
        case CMD_CHANGE: {
            if (!r.Has(0, kFriendSize)) break;
            FriendObj f = ReadFriend(r, 0);
            if (!pChar) return 1;
            auto it = pChar->friends.find(int32_t(f.dwUin));
            // A change never adds a record: for an unknown id the map stays as it is, though the
            // gift check below still runs on the packet's own data.
            if (it != pChar->friends.end()) it->second = f;
            // The friend has given a gift that the player has not taken yet.
            if (_getRsValByType(f.dwUin, f.dwGiftState, 0, false) &&
                !_getRsValByType(f.dwUin, f.dwGiftState, 1, true)) {
                byGiftNotice = 1;
                std::memset(szGiftName, 0, sizeof szGiftName);
                std::memcpy(szGiftName, f.szName, sizeof f.szName);
            }
            byDirty = 1;
            return 1;
        }
        case CMD_REMOVE: {
            if (!r.Has(0, 4)) break;
            if (pChar) pChar->friends.erase(int32_t(r.U32(0)));
            byDirty = 1;
            return 1;
        }
        case CMD_NOTHING:
            return 1;
        case CMD_INVITE: {
            if (!r.Has(0, kInviteSize)) break;
            const uint8_t kind = r.U8(kInviteKind);
            if (!pMainMenu || (kind != kInviteFriend && kind != kInviteDuel)) return 1;
            // Stored before the question opens, since CBAskBeFriend builds its answer from it.
            xInvite = Invite{r.U32(kInviteRequest), r.U32(kInviteUin), kind};
            const std::string name = r.Text(kInviteName, kInviteNameWidth);
            const int level = r.U8(kInviteLevel);
            char text[128];
            // Both texts take the level first and then the name, so one call serves either kind.
            std::snprintf(text, sizeof text, kind == kInviteDuel ? kAskDuel : kAskFriend, level, name.c_str());
            pMainMenu->PopAskMsgBox(text, CBAskBeFriend, this, 1);
            return 1;
        }
        case CMD_SUITS: {
            // Always six slots, empty ones with id 0: a list cut short is dropped whole.
            if (!r.Has(0, size_t(kSuitsInList) * kSuitSize)) break;
            SuitFriend suits[kSuitsInList];
            for (int i = 0; i < kSuitsInList; i++) suits[i] = ReadSuit(r, i * kSuitSize);
            if (pMainMenu && pMainMenu->pAddFriendMenu) pMainMenu->pAddFriendMenu->SetList(suits, kSuitsInList);
            return 1;
        }
        case CMD_REQUEST: {
            if (!r.Has(0, kSuitSize)) break;
            SuitFriend s = ReadSuit(r, 0);
            if (pMainMenu && pMainMenu->pFRequestMenu) pMainMenu->pFRequestMenu->AddRequest(&s);
            return 1;
        }
        case CMD_ONLINE: {
            if (!r.Has(0, 4)) break;
            // With no status entries at all there is nothing to toggle, and the packet is ignored.
            if (!pChar || pChar->friendOnline.empty()) return 1;
            auto it = pChar->friendOnline.find(r.U32(0));
            if (it == pChar->friendOnline.end()) {
                if (!Admits(pChar->friendOnline, r.U32(0), full, pPacket->byCmd)) return 1;
                pChar->friendOnline[r.U32(0)] = true;
            } else
                it->second = !it->second;
            byDirty = 1;
            return 1;
        }
        case CMD_ONLINELIST: {
            if (!pChar) return 1;
            const uint32_t n = r.U32(0);
            // Ids follow the 4-byte count, so entry i lies at 4 + 4 * i. Listed players are only
            // switched to online; those not listed keep their state.
            for (uint32_t i = 0; i < n && r.Has(4 + size_t(i) * 4, 4); i++)
                if (Admits(pChar->friendOnline, r.U32(4 + i * 4), full, pPacket->byCmd)) pChar->friendOnline[r.U32(4 + i * 4)] = true;
            byDirty = 1;
            return 1;
        }
        default:
            return 0;
    }
    engine::logf(engine::LogLevel::Warn, "friends: short packet 52/%d (%zu bytes)", pPacket->byCmd, r.Size());
    return 1;
}

void FriendMenu::Update() {
    if (!byDirty) return;
    byDirty = 0;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list || !pChar) return;
    int rows = 0;
    // Only relation 0 gets a row. The count must use the same test as the fill loop below, or rows
    // would be left empty or written past the end.
    for (auto& e : pChar->friends) rows += e.second.byRelation == 0;
    list->SetFPCnt(rows, false, false);
    int row = 0;
    const FriendObj* asking = nullptr;
    for (auto& e : pChar->friends)
        if (e.second.byRelation == kRelationAsking) asking = &e.second;
    // The first pass fills in online friends and the second the offline ones, with row running on
    // across both. Each friend matches exactly one pass.
    for (int pass = 0; pass < 2; pass++) {
        const bool online = pass == 0;
        for (auto& e : pChar->friends) {
            FriendObj& f = e.second;
            if (f.byRelation != 0 || pChar->CheckFriendOnline(f.dwUin) != online) continue;
            FillRow(list, row, f, online);
            if (DComponent* cp = list->GetFPComp(row, "yisong"))
                cp->SetVisible(_getRsValByType(f.dwUin, f.dwGiftState, 0, true));
            // The gift marks start hidden; Select shows the right one for each row.
            if (DComponent* cp = list->GetFPComp(row, "get1")) cp->SetVisible(false);
            if (DComponent* cp = list->GetFPComp(row, "yi1")) cp->SetVisible(false);
            // The tags have to be set before Select runs, because it finds each row's friend
            // through them.
            list->SetFPTag(row, reinterpret_cast<void*>(uintptr_t(kRowKeyMark | f.dwUin)));
            ++row;
        }
    }
    // The selection is a row number, not a friend, so after a reorder the highlight can rest on
    // someone else.
    if (rows > 0) Select(nSelect < 0 ? 0 : nSelect);
    if (asking && pMainMenu) {
        char text[128];
        std::snprintf(text, sizeof text, kAskRequest, NameOf(*asking).c_str());
        pMainMenu->PopAskMsgBox(text, CBAskPending, reinterpret_cast<void*>(uintptr_t(asking->dwUin)), 1);
    }
}

// Refreshes the gift marks of all rows, not just the chosen one, which is why Update ends its
// redraw through here.
void FriendMenu::Select(int nRow) {
    nSelect = nRow;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    for (int i = 0; i < list->GetFPCnt(); i++) {
        const FriendObj* f = RowFriend(i);
        // Set before the null check, so that a row whose friend has gone loses its highlight too.
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nRow);
        if (!f) continue;
        const bool took = _getRsValByType(f->dwUin, f->dwGiftState, 1, true);
        // "get1" and "yi1" exclude each other: a gift waiting shows the first, a gift taken the
        // second, and neither shows while the friend has given nothing and nothing was taken.
        if (DComponent* cp = list->GetFPComp(i, "get1"))
            cp->SetVisible(_getRsValByType(f->dwUin, f->dwGiftState, 0, false) && !took);
        if (DComponent* cp = list->GetFPComp(i, "yi1")) cp->SetVisible(took);
    }
    const FriendObj* sel = RowFriend(nRow);
    // Without a friend behind the row the two gift buttons keep their last state.
    if (!sel) return;
    // Giving is possible until the player's own bit 0 is set.
    if (DComponent* cp = FormLookup::Comp(pForm, "zs"))
        cp->SetEnable(!_getRsValByType(sel->dwUin, sel->dwGiftState, 0, true));
    // Taking needs the friend's bit 0 set and the player's own bit 1 clear, the same condition
    // that shows "get1" in the row.
    if (DComponent* take = FormLookup::Comp(pForm, "lq"))
        take->SetEnable(_getRsValByType(sel->dwUin, sel->dwGiftState, 0, false) &&
                        !_getRsValByType(sel->dwUin, sel->dwGiftState, 1, true));
}
