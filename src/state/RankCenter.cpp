/*
 * Turns packets of one group into leaderboard rows, the player's own rows, the damage row and
 * cached views of other players, and sends the requests that fetch them. PacketProcess decodes a
 * payload and hands it to the update or add method for its kind; row updates raise byChanged for
 * their board. GetUserInfo and GetUserEquip answer from the caches, or send a request and return
 * null, so a caller gets the view only once the reply has been cached. Rows, views and the items
 * built for views are owned here, and a list that outgrows its cap loses entries from the front.
 */
#include "state/RankCenter.h"

#include <cstring>

#include "core/xnList.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "windows/activity/RankMenuObj.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjInfoMenu.h"

namespace {

constexpr int kViewOnlyTip = 6;  // tooltip mode without action buttons

// The whole row is checked before the output is touched, so a false return leaves row as it was.
// In CMD_ROWS the row with index 2 starts at 4 + 240 = 244 and needs a payload of 364 bytes.
bool readRow(PacketReader& r, size_t at, Rank_Data& row) {
    if (!r.Has(at, RankCenter::kRowSize)) return false;
    row = Rank_Data{};
    row.dwUin = r.U32(at);
    row.nKey = r.I32(at + 4);
    for (size_t c = 0; c < 4; c++) {
        // Fixed 20-byte columns: the last one starts at 16 + 60 = 76 and ends at 96, where the
        // numbers begin.
        const size_t text = at + RankCenter::kRowTexts + RankCenter::kTextWidth * c;
        r.CopyText(text, RankCenter::kTextWidth, row.szText[c], sizeof row.szText[c]);
    }
    for (size_t c = 0; c < 4; c++) row.nVal[c] = r.I32(at + RankCenter::kRowValues + 4 * c);
    row.nPos = r.I32(at + RankCenter::kRowPlace);
    row.nBoard = r.I32(at + RankCenter::kRowBoard);
    return true;
}

// A length byte can say up to 255 while a slot holds 128 bytes, so 200 becomes 128 and no reader
// is told to go past the slot.
uint8_t clampLen(uint8_t len) { return len > RankCenter::kSlotWidth ? uint8_t(RankCenter::kSlotWidth) : len; }

// Null for an empty slot or while the player has no item center. Callers store that null, and
// deleting it later does nothing.
ItemObj* buildItem(const uint8_t* data, uint8_t length) {
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    if (!items || length == 0) return nullptr;
    return items->CreateItemByData(reinterpret_cast<const char*>(data), clampLen(length));
}

} // namespace

RankCenter::RankCenter() {
    // Each list exists from here until the destructor, so the other methods use them without a
    // null check.
    for (RankList& b : boards) b = RankList{xnList::Create(), nullptr, 0};
    pListUser = xnList::Create();
    pListEquip = xnList::Create();
}

RankCenter::~RankCenter() {
    for (RankList& b : boards) {
        while (b.pListRows->nCount) delete static_cast<Rank_Data*>(b.pListRows->Delete(0));
        b.pListRows->Free();
        // The own row is a separate allocation and not an entry of pListRows, so emptying the list
        // does not free it.
        delete b.pMine;
    }
    while (pListUser->nCount) _deleteUser(static_cast<ClientUserInfo*>(pListUser->Delete(0)));
    while (pListEquip->nCount) _deleteEquip(static_cast<RankEquipView*>(pListEquip->Delete(0)));
    pListUser->Free();
    pListEquip->Free();
    delete pDamage;
}

// Returns 1 for a known command of this group even when its payload is too short to use, and 0 for
// other packets.
int RankCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_ROWS: {
        if (!r.Has(0, 4)) break;
        const uint32_t count = r.U32(0);
        Rank_Data row;
        // Whole rows only: a count past the payload stops at the last row that came.
        for (uint32_t i = 0; i < count && readRow(r, 4 + size_t(i) * kRowSize, row); i++) UpdateObj(row);
        break;
    }
    case CMD_MINE:
    case CMD_DAMAGE: {
        Rank_Data row;
        if (!readRow(r, 0, row)) {
            engine::logf(engine::LogLevel::Warn, "rank: short row (%zu bytes)", r.Size());
            break;
        }
        if (packet->byCmd == CMD_MINE) {
            UpdateMine(row);
        } else {
            // Allocated once and then overwritten, so the pointer stays the same from one damage
            // row to the next.
            if (!pDamage) pDamage = new Rank_Data;
            *pDamage = row;
            ++dwDamageCnt;
            // The damage row is the own row of its board.
            byChanged[kDamageBoard] = 1;
            if (pMainMenu && pMainMenu->pRankMenu[RankMenuObj::kDamageBoard])
                pMainMenu->pRankMenu[RankMenuObj::kDamageBoard]->UpdateDamage();
        }
        break;
    }
    case CMD_STAMPS:
        // All seven stamps, 28 bytes, must be there; a shorter packet leaves the old set whole.
        if (!r.Has(0, 4 * kBoards)) break;
        for (int b = 0; b < kBoards; b++) boards[b].nStamp = r.I32(4 * size_t(b));
        break;
    case CMD_USER: {
        if (!r.Has(0, kUserSize)) {
            engine::logf(engine::LogLevel::Warn, "rank: short character view (%zu bytes)", r.Size());
            break;
        }
        ClientUserInfo view{};
        ReadUserInfo(r, view);
        ClientUserInfo* shown = AddUserInfo(view);
        if (pMainMenu && pMainMenu->pSelObjInfoMenu) pMainMenu->pSelObjInfoMenu->Open(shown);
        break;
    }
    case CMD_EQUIP: {
        if (!r.Has(0, kEquipSize)) break;
        // A non-zero status ends here with nothing cached from this reply.
        if (r.U8(kEquipStatus) != 0) break;
        RankEquipView view{};
        view.dwUin = r.U32(0);
        view.nKey = r.I32(4);
        view.byItemLen = clampLen(r.U8(kEquipLen));
        // The full slot is copied whatever the length says; byItemLen tells how much of it counts.
        std::memcpy(view.itemData, r.Bytes(kEquipData, kSlotWidth), kSlotWidth);
        RankEquipView* shown = AddUserEquip(view);
        EquipInfoMenu* tip = pMainMenu ? pMainMenu->pEquipInfoMenu : nullptr;
        if (shown && shown->pItem && tip) tip->Open(shown->pItem, kViewOnlyTip);
        break;
    }
    case CMD_NOTHING:
        break;
    default:
        return 0;
    }
    return 1;
}

// A row replaces the one with the same nPos, so a board holds one row per position. Boards outside
// 0 to 6 are dropped before they can index the array.
void RankCenter::UpdateObj(const Rank_Data& row) {
    if (row.nBoard < 0 || row.nBoard >= kBoards) return;
    RankList& b = boards[row.nBoard];
    byChanged[row.nBoard] = 1;
    for (int i = 0; i < b.pListRows->nCount; i++) {
        Rank_Data* old = static_cast<Rank_Data*>(b.pListRows->pItems[i]);
        if (old->nPos == row.nPos) {
            *old = row;
            return;
        }
    }
    // The 201st row makes the loop below drop index 0. A row overwritten in place keeps its index,
    // so age counts from its first arrival and not from its last update.
    b.pListRows->Add(new Rank_Data(row));
    while (b.pListRows->nCount > kMaxRows) delete static_cast<Rank_Data*>(b.pListRows->Delete(0));
}

void RankCenter::UpdateMine(const Rank_Data& row) {
    if (row.nBoard < 0 || row.nBoard >= kBoards) return;
    RankList& b = boards[row.nBoard];
    if (!b.pMine) b.pMine = new Rank_Data;
    *b.pMine = row;
    byChanged[row.nBoard] = 1;
}

bool RankCenter::ReadUserInfo(PacketReader& r, ClientUserInfo& view) {
    if (!r.Has(0, kUserSize)) return false;
    // The reset also nulls pItems: a view read here carries only item data until AddUserInfo
    // builds the items.
    view = ClientUserInfo{};
    view.dwUin = r.U32(0);
    r.CopyText(4, 20, view.szName, sizeof view.szName);
    view.nUnknown24 = r.I32(24);
    view.byModel = r.U8(28);
    view.nPower = r.I32(29);
    view.nBodySkin = r.I32(33);
    view.nWeaponSkin = r.I32(37);
    view.nUnknown41 = r.I32(41);
    for (int s = 0; s < 10; s++) {
        // The lengths stand together behind the ten slots: slot 9 has its data at 1197 to 1324 and
        // its length at 1334.
        view.byItemLen[s] = clampLen(r.U8(kUserItemLens + s));
        std::memcpy(view.itemData[s], r.Bytes(kUserItems + kSlotWidth * s, kSlotWidth), kSlotWidth);
    }
    return true;
}

// The result belongs to the cache and lives until 20 newer players push it out. A hit does not
// move the view back in the queue.
ClientUserInfo* RankCenter::AddUserInfo(const ClientUserInfo& view) {
    for (int i = 0; i < pListUser->nCount; i++) {
        ClientUserInfo* old = static_cast<ClientUserInfo*>(pListUser->pItems[i]);
        if (old->dwUin == view.dwUin) return old;
    }
    ClientUserInfo* added = new ClientUserInfo(view);
    for (int s = 0; s < 10; s++) added->pItems[s] = buildItem(added->itemData[s], added->byItemLen[s]);
    pListUser->Add(added);
    while (pListUser->nCount > kMaxViews) _deleteUser(static_cast<ClientUserInfo*>(pListUser->Delete(0)));
    // The new view is the last entry, so the trimming above cannot have deleted it.
    return added;
}

RankEquipView* RankCenter::AddUserEquip(const RankEquipView& view) {
    for (int i = 0; i < pListEquip->nCount; i++) {
        RankEquipView* old = static_cast<RankEquipView*>(pListEquip->pItems[i]);
        // One player can have several entries here, one for each nKey.
        if (old->dwUin == view.dwUin && old->nKey == view.nKey) return old;
    }
    RankEquipView* added = new RankEquipView(view);
    added->pItem = buildItem(added->itemData, added->byItemLen);
    pListEquip->Add(added);
    while (pListEquip->nCount > kMaxViews) _deleteEquip(static_cast<RankEquipView*>(pListEquip->Delete(0)));
    return added;
}

void RankCenter::_deleteUser(ClientUserInfo* view) {
    // The view window never keeps showing a view that is gone.
    if (pMainMenu && pMainMenu->pSelObjInfoMenu && pMainMenu->pSelObjInfoMenu->pInfo == view) pMainMenu->pSelObjInfoMenu->Close();
    // The close above must come first, because the window's pInfo still points at this view.
    for (ItemObj* item : view->pItems) delete item;
    delete view;
}

void RankCenter::_deleteEquip(RankEquipView* view) {
    delete view->pItem;
    delete view;
}

// Sends back the stamps of the last CMD_STAMPS, or 0 for each board before the first one came.
void RankCenter::RequestRankInfo() {
    PacketWriter w(kGroup, CMD_ASK_BOARDS, 4 * kBoards);
    for (int b = 0; b < kBoards; b++) w.PutU32(4 * size_t(b), uint32_t(boards[b].nStamp));
    SendPacket(w.Packet());
}

ClientUserInfo* RankCenter::GetUserInfo(int id) {
    for (int i = 0; i < pListUser->nCount; i++) {
        ClientUserInfo* v = static_cast<ClientUserInfo*>(pListUser->pItems[i]);
        if (v->dwUin == uint32_t(id)) return v;
    }
    // No mark is kept for a request under way, so each call that misses sends another.
    PacketWriter w(kGroup, CMD_ASK_USER, 4);
    w.PutU32(0, uint32_t(id));
    SendPacket(w.Packet());
    return nullptr;
}

RankEquipView* RankCenter::GetUserEquip(int id, int key) {
    for (int i = 0; i < pListEquip->nCount; i++) {
        RankEquipView* v = static_cast<RankEquipView*>(pListEquip->pItems[i]);
        if (v->dwUin == uint32_t(id) && v->nKey == key) return v;
    }
    PacketWriter w(kGroup, CMD_ASK_EQUIP, 9);
    w.PutU32(0, uint32_t(id));
    w.PutU32(4, uint32_t(key));
    SendPacket(w.Packet());
    return nullptr;
}
