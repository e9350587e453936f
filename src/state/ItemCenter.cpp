/*
 * Turns item records from the data manager into the player's item list, handles the item packets
 * of its group, and sends item requests such as using, upgrading, trading and crafting. Update
 * adopts new records, drops finished items and sets the window dirty flags; a request only checks,
 * asks or sends, and leaves the item list alone. Items asked from the server by index live in a
 * separate temporary list. Both lists own raw pointers, so a listed item is announced through
 * OnItemRemove before its delete, and delayed answers carry an item's index, never its address.
 */
#include "state/ItemCenter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/xnTime.h"
#include "data/CfgReader.h"
#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "data/MakeSkillConfig.h"
#include "data/MallConfig.h"
#include "data/TransPointCfg.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/ClientFlagCenter.h"
#include "state/FortCenter.h"
#include "state/ItemObj.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/ShopMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/social/MailMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/trade/BankMenu.h"
#include "windows/trade/EquipBoreMenu.h"
#include "windows/trade/EquipEatMenu.h"
#include "windows/trade/EquipInlayMenu.h"
#include "windows/trade/EquipStarMenu.h"
#include "windows/trade/EquipTransferMenu.h"
#include "windows/trade/MakeSkillMenu.h"
#include "windows/trade/MallMenu.h"
#include "windows/trade/NASalePriceMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "windows/trade/StoneComposeMenu.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"

namespace {

// The text goes in as an argument of "%s", so a percent sign inside a tip is not taken as a
// format.
void defaultTip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

void defaultAsk(const char* text, void (*answer)(void*, int), void* param, unsigned char style) {
    if (pMainMenu) pMainMenu->PopAskMsgBox(text, answer, param, style);
}

void defaultSend(PacketListener* from, ZPacket* packet) { from->SendPacket(packet); }

void tip(const char* text) {
    if (ItemCenter::pfnTip) ItemCenter::pfnTip(text);
}

void effect(int id) {
    if (pMainMenu) pMainMenu->PlayEffect(id);
}

DForm* form(const char* name) { return pMainInterface ? pMainInterface->GetDForm(name) : nullptr; }

void closeForm(const char* name) {
    DForm* f = form(name);
    if (f && f->bOpened) f->Close();
}

// The bag window closes itself, through its own tab operation, when it is open.
void closeBag() {
    BagMenu* bag = pMainMenu ? pMainMenu->pBagMenu : nullptr;
    if (bag && bag->pForm && bag->pForm->bOpened) bag->Close();
}

// The question boxes' styles of the main menu.
constexpr unsigned char kAskTwoButtons = 1, kAskRecharge = 3, kAskMallActivity = 5, kAskMallDungeon = 6;

// Bit n of the mask stands for place n; places from 31 up share bit 31 and a negative place never
// matches. Mask 5, for example, accepts places 0 and 2. The cast to unsigned keeps the shift well
// defined when bit 31 is set.
bool placeInMask(int place, int mask) {
    const int bit = place >= 31 ? 31 : place;
    return bit >= 0 && (static_cast<uint32_t>(mask) >> bit) & 1u;
}

// Sorted lists: by position, highest first; equal positions keep arrival order.
void appendSorted(xnList* out, std::vector<ItemObj*>& found) {
    // The comparison must stay strict, as the sort requires; with >= equal positions would break
    // it. Positions 3, 7, 3 come out as 7, 3, 3, the two threes in arrival order.
    std::stable_sort(found.begin(), found.end(), [](ItemObj* a, ItemObj* b) {
        return a->GetVal(ItemObj::VAL_POS) > b->GetVal(ItemObj::VAL_POS);
    });
    // Results are added behind whatever the caller's list already holds; nothing is cleared here.
    for (ItemObj* item : found) out->Add(item);
}

ItemObj* itemAt(const xnList* list, int i) { return static_cast<ItemObj*>(list->pItems[i]); }

// Number of the next item question, shared by all centers, so a late answer can be matched to the
// question that caused it.
int32_t s_infoSerial = 0;
// Tells "never sorted" apart from a sort at tick 0, so the first SortBag is not held back by the
// waiting time.
bool s_sorted = false;
uint32_t s_sortTick = 0;

} // namespace

// The three outlets to the interface and the network can be replaced from outside. Setting one to
// null mutes it, since the callers test the pointer first.
void (*ItemCenter::pfnTip)(const char*) = &defaultTip;
void (*ItemCenter::pfnAsk)(const char*, void (*)(void*, int), void*, unsigned char) = &defaultAsk;
void (*ItemCenter::pfnSend)(PacketListener*, ZPacket*) = &defaultSend;

// The lists made here belong to the center; the data manager is only borrowed and the destructor
// leaves it alone. The bag has its default size until CMD_BAG_SIZE arrives.
ItemCenter::ItemCenter(AmzDataManager* records)
    : pAmzData(records), pListItems(xnList::Create()), byRepair(0), nBagSize(kDefaultBagSize),
      mallGoods(xnList::Create()), nBagCount(0), pListTemp(xnList::Create()), pListRequest(xnList::Create()),
      byMenuFlag{}, pLvUpEquip(nullptr), pTransferPick(nullptr), byMakeKind(0), byMakeStart(0) {}

ItemCenter::~ItemCenter() {
    // Runs while pListItems still exists, because it empties that list item by item and tells the
    // windows about each item before deleting it.
    ClearItems();
    while (pListTemp->nCount > 0) delete static_cast<ItemObj*>(pListTemp->Delete(pListTemp->nCount - 1));
    pListItems->Free();
    pListTemp->Free();
    FreeRecordList<MallGoods>(mallGoods);
    FreeRecordList<ItemInfoRequest>(pListRequest);
}

// ---- packets

void ItemCenter::SetMallGoods(const unsigned char* payload, int length) {
    // The old goods go first, so a null payload or one under 4 bytes leaves an empty mall rather
    // than a stale one.
    ClearRecordList<MallGoods>(mallGoods);
    if (payload == nullptr || length < 4) return;
    PacketReader in(payload, size_t(length));
    uint32_t count = in.U32(0);
    // The count sent is capped by the whole records that fit behind the 4-byte head: a count of 10
    // with room for 3 records reads 3. The length check above keeps the subtraction from going
    // negative.
    const uint32_t fit = static_cast<uint32_t>(length - 4) / kMallGoodsSize;
    if (count > fit) count = fit;
    for (uint32_t i = 0; i < count; ++i) {
        auto* g = new MallGoods;
        // A raw copy, so MallGoods must keep the field layout of the record on the wire and may
        // not grow beyond kMallGoodsSize. The capped count keeps the read inside the payload.
        std::memcpy(g, in.Bytes(4 + i * kMallGoodsSize, kMallGoodsSize), sizeof(MallGoods));
        mallGoods->Add(g);
    }
}

// Adds the very records mallGoods holds, not copies, so the caller must not delete them.
void ItemCenter::GetMallItemByType(xnList* out, unsigned char page) const {
    if (out == nullptr) return;
    for (int i = 0; i < mallGoods->nCount; ++i) {
        auto* g = static_cast<MallGoods*>(mallGoods->pItems[i]);
        if (g->page == page) out->Add(g);
    }
}

// Returns 1 when the packet was taken, which includes a known command with too short a payload,
// and 0 for another group or an unknown command.
int ItemCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader in(packet);
    switch (packet->byCmd) {
    case CMD_TRANSFER:
        // The transfer tab keeps the chosen piece's index: a piece gone meanwhile selects nothing.
        if (pMainMenu && pMainMenu->pEquipTransferMenu) pTransferPick = pMainMenu->pEquipTransferMenu->GetChosen();
        // The same piece is kept in three places, here and in the star window's static pointer.
        // OnItemDeleted clears all three, so a further copy would need clearing there too.
        pLvUpEquip = pTransferPick;
        EquipStarMenu::sLvUpEquipObj = pLvUpEquip;
        _updateMenu();
        return 1;
    case CMD_ITEM_INFO: {
        const int32_t claimed = in.I32(0);
        const int32_t serial = in.I32(4);
        // Checked after both reads of the 8-byte head. It also protects the next subtraction,
        // which is unsigned and would wrap on a payload shorter than 8 bytes.
        if (in.IsShort() || claimed <= 0) return 1;
        // The data ends at the payload whatever length it claims.
        const size_t have = in.Size() - 8;
        // A claimed length of 500 in a payload of 108 bytes gives 100, the bytes really there.
        const size_t length = std::min(size_t(claimed), have);
        const uint8_t* data = in.Bytes(8, length);
        ItemObj* item = data ? CreateItemByData(reinterpret_cast<const char*>(data), int(length)) : nullptr;
        if (!item) return 1;
        // The temporary list takes ownership before the callback runs, so the callback gets an
        // item it may look at but must not delete.
        AddTempItem(item);
        _getItemInfoCallback(serial, item);
        return 1;
    }
    case CMD_BAG_SIZE: {
        const int32_t size = in.I32(0);
        if (in.IsShort()) return 1;
        nBagSize = size;
        _updateMenu();
        return 1;
    }
    case CMD_BAG_FULL:
        tip("\xB1\xB3\xB0\xFC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3\xA3\xA1");  // 背包空间不足！
        return 1;
    case CMD_MALL_GOODS:
        SetMallGoods(packet->data, int(in.Size()));
        // Only the two mall flags are raised, since new goods do not change the player's items;
        // _updateMenu would mark every window.
        byMenuFlag[MENU_MALL] = byMenuFlag[MENU_MALL_EX] = 1;
        return 1;
    case CMD_MAKE:
        byMakeStart = 1;
        if (pMainMenu && pMainMenu->pMakeSkillMenu) pMainMenu->pMakeSkillMenu->StartMake(pMainMenu->pMakeSkillMenu->pCurMake);
        return 1;
    case CMD_LEARN_MAKE: {
        const uint8_t kind = in.U8(0);
        if (in.IsShort()) return 1;
        // Stored before the window opens and even without a window, so the learned kind is not
        // lost when the interface is missing.
        byMakeKind = kind;
        if (pMainMenu && pMainMenu->pMakeSkillMenu) pMainMenu->pMakeSkillMenu->OpenMenu(kind);
        return 1;
    }
    default:
        return 0;
    }
}

// ---- per frame

void ItemCenter::Update() {
    // Walks backwards, so deleting entry i does not shift the entries still to be visited.
    for (int i = pListItems->nCount - 1; i >= 0; --i) {
        ItemObj* item = itemAt(pListItems, i);
        // A false result means the item is finished. It is still a valid object until the delete
        // below, which lets OnItemRemove close the tooltips that show it.
        if (item->Update()) continue;
        _updateMenu();
        OnItemRemove(item);
        pListItems->Delete(i);
        delete item;
    }
    if (pAmzData) {
        // Takes all waiting records of kind 1 in one frame. Removal runs before this, so an item
        // built here gets its first Update in the next frame.
        while (AmzDataBase* record = pAmzData->PopAmzData(1)) {
            if (ItemObj* item = ItemObj::Create(record)) {
                pListItems->Add(item);
                _updateMenu();
            }
        }
    }
    // Worked out anew each frame: 1 as soon as one worn piece in slots 0 to 8 has a count of 0.
    // Slot 9, which GetClothSkin treats as the costume, is left out.
    byRepair = 0;
    for (int slot = 0; slot < 9 && !byRepair; ++slot) {
        ItemObj* item = GetEquipBySlot(slot);
        if (item && item->GetVal(ItemObj::VAL_COUNT) == 0) byRepair = 1;
    }
}

// Unlinks each item before announcing and deleting it, so list queries made meanwhile no longer
// find it. The windows are marked once at the end, not per item.
void ItemCenter::ClearItems() {
    while (pListItems->nCount > 0) {
        ItemObj* item = itemAt(pListItems, 0);
        pListItems->Delete(0);
        OnItemRemove(item);
        delete item;
    }
    _updateMenu();
}

void ItemCenter::_updateMenu() {
    // The center's own flags are raised even when there is no main menu yet.
    for (uint8_t& flag : byMenuFlag) flag = 1;
    MainMenu* m = pMainMenu;
    if (!m) return;
    if (m->pBankMenu) {
        m->pBankMenu->byDirty = 1;
        // Nested windows have a dirty flag of their own; marking the parent alone would leave them
        // showing the old items.
        if (m->pBankMenu->pBankEx) m->pBankMenu->pBankEx->byDirty = 1;
    }
    if (m->pBagMenu) m->pBagMenu->byDirty = 1;
    if (m->pChatMenu && m->pChatMenu->pItemChoose) m->pChatMenu->pItemChoose->bDirty = true;
    if (m->pMailMenu) m->pMailMenu->byBoxDirty = m->pMailMenu->byWriteDirty = 1;
    if (m->pEquipStarMenu) m->pEquipStarMenu->byDirty = 1;
    if (m->pEquipBoreMenu) m->pEquipBoreMenu->byDirty = 1;
    if (m->pEquipInlayMenu) m->pEquipInlayMenu->byDirty = 1;
    if (m->pEquipEatMenu) m->pEquipEatMenu->byDirty = 1;
    if (m->pEquipTransferMenu) m->pEquipTransferMenu->byDirty = 1;
    if (m->pStoneComposeMenu) m->pStoneComposeMenu->byDirty = 1;
    if (m->pShopMenu) {
        m->pShopMenu->byDirty = 1;
        if (m->pShopMenu->pGoods) m->pShopMenu->pGoods->byDirty = 1;
    }
    if (m->pUserParamMenu) m->pUserParamMenu->byDirty = 1;
    if (m->pMallMenu) {
        m->pMallMenu->byDirty = 1;
        if (m->pMallMenu->pMallEx) m->pMallMenu->pMallEx->byDirty = 1;
    }
}

void ItemCenter::ShowItemTip(ItemObj* item, int mode) {
    if (!item || !item->pBase || !pMainMenu) return;
    // Type 2 is equipment, but slot 9 is shown in the plain item tooltip. The two tests below make
    // sure that a missing equipment tooltip does not fall back to the other one.
    const bool equip = item->pBase->type == 2 && item->pBase->slot != 9;
    if (equip && pMainMenu->pEquipInfoMenu)
        pMainMenu->pEquipInfoMenu->Open(item, mode);
    else if (!equip && pMainMenu->pItemInfoMenu)
        pMainMenu->pItemInfoMenu->Open(item, mode);
}

// Must be called while the item is still alive: it closes the open tooltips showing it and then
// has OnItemDeleted drop the kept pointers.
void ItemCenter::OnItemRemove(ItemObj* item) {
    if (!item || !pMainMenu) return;
    ItemInfoMenu* itemTip = pMainMenu->pItemInfoMenu;
    if (itemTip && itemTip->pItem == item && itemTip->pForm && itemTip->pForm->bOpened) itemTip->Close();
    EquipInfoMenu* equipTip = pMainMenu->pEquipInfoMenu;
    if (equipTip && equipTip->pItem == item && equipTip->pForm && equipTip->pForm->bOpened) equipTip->Close();
    // No window may keep the gone item for a later click or answer.
    OnItemDeleted(item);
}

// Compares addresses and does not read the item itself. Every pointer to an item that is kept
// across frames in this center has to be cleared here.
void ItemCenter::OnItemDeleted(ItemObj* item) {
    if (pLvUpEquip == item) pLvUpEquip = nullptr;
    if (pTransferPick == item) pTransferPick = nullptr;
    if (EquipStarMenu::sLvUpEquipObj == item) EquipStarMenu::sLvUpEquipObj = nullptr;
    // A tooltip never keeps pointing at a deleted item, even one closed meanwhile.
    if (pMainMenu && pMainMenu->pItemInfoMenu && pMainMenu->pItemInfoMenu->pItem == item) {
        if (pMainMenu->pItemInfoMenu->pForm && pMainMenu->pItemInfoMenu->pForm->bOpened) pMainMenu->pItemInfoMenu->Close();
        pMainMenu->pItemInfoMenu->pItem = nullptr;
    }
    if (pMainMenu && pMainMenu->pEquipInfoMenu && pMainMenu->pEquipInfoMenu->pItem == item) {
        if (pMainMenu->pEquipInfoMenu->pForm && pMainMenu->pEquipInfoMenu->pForm->bOpened) pMainMenu->pEquipInfoMenu->Close();
        pMainMenu->pEquipInfoMenu->pItem = nullptr;
    }
}

// ---- queries

void ItemCenter::GetItemInBagByPos(xnList* out) const { GetItemInBagBySlot(out, ItemObj::PLACE_BAG); }

void ItemCenter::GetItemInBankByPos(xnList* out) const { GetItemInBagBySlot(out, ItemObj::PLACE_BANK); }

// Matches one exact place, unlike the counting queries below, which take a mask of places. The
// result is sorted and added to out.
void ItemCenter::GetItemInBagBySlot(xnList* out, int place) const {
    if (!out) return;
    std::vector<ItemObj*> found;
    for (int i = 0; i < pListItems->nCount; ++i)
        if (itemAt(pListItems, i)->GetVal(ItemObj::VAL_PLACE) == place) found.push_back(itemAt(pListItems, i));
    appendSorted(out, found);
}

void ItemCenter::GetItemInBagByType(xnList* out, int type) const {
    if (!out) return;
    std::vector<ItemObj*> found;
    for (int i = 0; i < pListItems->nCount; ++i) {
        ItemObj* item = itemAt(pListItems, i);
        if (item->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG && item->pBase->type == type) found.push_back(item);
    }
    appendSorted(out, found);
}

// The filter sees the whole list, stored and worn items included, so it has to test the place
// itself when only the bag is wanted. user is handed through unchanged.
void ItemCenter::GetItemInBagByFilter(xnList* out, bool (*filter)(ItemObj*, void*), void* user) const {
    if (!out || !filter) return;
    std::vector<ItemObj*> found;
    for (int i = 0; i < pListItems->nCount; ++i)
        if (filter(itemAt(pListItems, i), user)) found.push_back(itemAt(pListItems, i));
    appendSorted(out, found);
}

// Unlike the sorted queries, this one clears out first and keeps arrival order.
void ItemCenter::GetItemsByKind(int kind, xnList* out) const {
    if (!out) return;
    out->Clear();
    for (int i = 0; i < pListItems->nCount; ++i) {
        ItemObj* item = itemAt(pListItems, i);
        if (item->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG && item->pBase->type == kind) out->Add(item);
    }
}

// Adds up stack counts, not entries: stacks of 20 and 5 give 25. The requests below pass mask 1,
// which means place 0 only.
int ItemCenter::GetItemCountByID(int id, int placeMask) const {
    int sum = 0;
    for (int i = 0; i < pListItems->nCount; ++i) {
        ItemObj* item = itemAt(pListItems, i);
        if (item->GetVal(ItemObj::VAL_BASE) == id && placeInMask(item->GetVal(ItemObj::VAL_PLACE), placeMask))
            sum += item->GetVal(ItemObj::VAL_COUNT);
    }
    return sum;
}

// With several matching stacks, the one that arrived first is returned, whatever its position.
ItemObj* ItemCenter::GetItemByTypeID(int id, int placeMask) const {
    for (int i = 0; i < pListItems->nCount; ++i) {
        ItemObj* item = itemAt(pListItems, i);
        if (item->GetVal(ItemObj::VAL_BASE) == id && placeInMask(item->GetVal(ItemObj::VAL_PLACE), placeMask))
            return item;
    }
    return nullptr;
}

// The index is what packets and delayed answers use to name an item. Null means it has gone, and
// callers must expect that.
ItemObj* ItemCenter::GetItemByIndex(int index) const {
    for (int i = 0; i < pListItems->nCount; ++i)
        if (itemAt(pListItems, i)->GetVal(ItemObj::VAL_INDEX) == index) return itemAt(pListItems, i);
    return nullptr;
}

// Ignores the place and does not clear out, so stored and worn copies are added as well.
void ItemCenter::GetItemByID(int id, std::list<ItemObj*>& out) const {
    for (int i = 0; i < pListItems->nCount; ++i)
        if (itemAt(pListItems, i)->GetVal(ItemObj::VAL_BASE) == id) out.push_back(itemAt(pListItems, i));
}

// A worn item's place is PLACE_EQUIP plus its slot, so slot numbers start at 0 and no separate
// list of worn items is needed.
ItemObj* ItemCenter::GetEquipBySlot(int slot) const {
    for (int i = 0; i < pListItems->nCount; ++i)
        if (itemAt(pListItems, i)->GetVal(ItemObj::VAL_PLACE) == slot + ItemObj::PLACE_EQUIP) return itemAt(pListItems, i);
    return nullptr;
}

bool ItemCenter::CheckEquip(ItemObj* item) const { return item && item->IsEquip(); }

// Counts occupied cells, not pieces, and refreshes nBagCount on the way, which is why it is not
// const.
int ItemCenter::GetBagCurCount() {
    int n = 0;
    for (int i = 0; i < pListItems->nCount; ++i)
        if (itemAt(pListItems, i)->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG) ++n;
    nBagCount = n;
    return n;
}

// Covers all ten slots, the costume slot 9 included. An empty slot counts for nothing.
int ItemCenter::GetEquipCountInGroup(int group) const {
    int n = 0;
    for (int slot = 0; slot < 10; ++slot) {
        ItemObj* item = GetEquipBySlot(slot);
        if (item && item->pBase->setId == group) ++n;
    }
    return n;
}

// A weapon skin above 1000 is used with 1 added for a female character, whose sex value is 0.
// Otherwise a default follows from the job: job 1 gives 2 + 0 + 2999 = 3001 for a male and 3002
// for a female. Without a character the result is 2999.
int ItemCenter::GetWeaponSkin() const {
    const int job = pChar ? pChar->job : 0;
    const int female = (pChar && pChar->sex == 0) ? 1 : 0;
    ItemObj* weapon = GetEquipBySlot(0);
    if (weapon && weapon->pBase->skin > 1000) return weapon->pBase->skin + female;
    return job * 2 + female + 2999;
}

// The costume in slot 9 hides the clothes in slot 1, and its skin is used as it is, without the
// female step. The default for job 1 is 2 + 0 + 999 = 1001 for a male and 1002 for a female.
int ItemCenter::GetClothSkin() const {
    const int job = pChar ? pChar->job : 0;
    const int female = (pChar && pChar->sex == 0) ? 1 : 0;
    ItemObj* costume = GetEquipBySlot(9);
    if (costume && costume->pBase->skin > 1000) return costume->pBase->skin;
    ItemObj* cloth = GetEquipBySlot(1);
    if (cloth && cloth->pBase->skin > 1000) return cloth->pBase->skin + female;
    return job * 2 + female + 999;
}

// ---- temporary items

ItemObj* ItemCenter::CreateItemByData(const char* data, int length) {
    // The data is a tag byte 1 with the item's record, kItemDataHead bytes together, followed by
    // extension records that each start with tag 2. The length test comes before the first byte is
    // read.
    if (!data || length < kItemDataHead || data[0] != 1) return nullptr;
    AmzDataBase* record = AmzDataManager::CreateAmzData(ItemObj::VAL_MAX, 1, data + 1);
    // Drops an older temporary item with the same server and index, so GetTempItem finds just the
    // new one. Pointers to the old item end here, even when building the new one then fails.
    RemoveTempItem(record->GetVal(ItemObj::VAL_SERVER), record->GetVal(ItemObj::VAL_INDEX));
    ItemObj* item = ItemObj::Create(record, true);
    if (!item) {
        // The record passes to the item only when Create succeeds; on failure it still belongs to
        // this method.
        delete record;
        return nullptr;
    }
    // Only whole extension records inside the data are read.
    for (int at = kItemDataHead; at + kExDataSize <= length && data[at] == 2; at += kExDataSize) {
        // Every extension record goes to slot 0, so with several of them the last accepted one
        // stays.
        AmzDataBase* ex = AmzDataManager::CreateAmzData(ItemObj::EX_MAX, 2, data + at + 1);
        // Fetched before SetExData replaces it. Whichever record ends up outside the item is
        // deleted: the old one when the new one is accepted, otherwise the new one.
        AmzDataBase* old = item->pExData[0];
        if (item->SetExData(0, ex))
            delete old;
        else
            delete ex;
    }
    return item;
}

// Hands the item to the temporary list, which deletes it in RemoveTempItem or in the destructor.
void ItemCenter::AddTempItem(ItemObj* item) {
    if (item) pListTemp->Add(item);
}

// Server and index together form the key, since the same index may occur on different servers.
ItemObj* ItemCenter::GetTempItem(int server, int index) const {
    for (int i = 0; i < pListTemp->nCount; ++i) {
        ItemObj* item = itemAt(pListTemp, i);
        if (item->GetVal(ItemObj::VAL_SERVER) == server && item->GetVal(ItemObj::VAL_INDEX) == index) return item;
    }
    return nullptr;
}

// Goes backwards and does not stop at the first match, so duplicates are removed too. The item is
// deleted at once, so the caller must not hold on to it.
void ItemCenter::RemoveTempItem(int server, int index) {
    for (int i = pListTemp->nCount - 1; i >= 0; --i) {
        ItemObj* item = itemAt(pListTemp, i);
        if (item->GetVal(ItemObj::VAL_SERVER) == server && item->GetVal(ItemObj::VAL_INDEX) == index) {
            pListTemp->Delete(i);
            delete item;
        }
    }
}

// Finds the waiting question by its serial and answers it once. An unknown serial is ignored, and
// the item then simply stays in the temporary list.
void ItemCenter::_getItemInfoCallback(int serial, ItemObj* item) {
    for (int i = 0; i < pListRequest->nCount; ++i) {
        auto* request = static_cast<ItemInfoRequest*>(pListRequest->pItems[i]);
        if (request->nSerial != serial) continue;
        // Unlinked before the callback, so a callback that asks for another item can change the
        // list without disturbing this entry. The return below ends the loop, whose index would no
        // longer be right.
        pListRequest->Delete(i);
        if (request->pfnCallback) request->pfnCallback(item);
        delete request;
        return;
    }
}

// Sends server, index and a fresh serial; the answer comes later as CMD_ITEM_INFO with that serial
// at offset 4. A null callback is allowed: the item then only lands in the temporary list.
void ItemCenter::GetItemInfoFormServer(int server, int index, void (*callback)(ItemObj*)) {
    const int32_t serial = s_infoSerial++;
    PacketWriter w(kGroup, CMD_ASK_INFO, 12);
    w.PutU32(0, uint32_t(server));
    w.PutU32(4, uint32_t(index));
    w.PutU32(8, uint32_t(serial));
    if (pfnSend) pfnSend(this, w.Packet());
    auto* request = new ItemInfoRequest;
    request->nSerial = serial;
    request->pfnCallback = callback;
    pListRequest->Add(request);
}

// ---- requests

void ItemCenter::_send(uint8_t cmd, const uint8_t* payload, uint16_t size) {
    PacketWriter w(kGroup, cmd, size);
    if (size) w.PutBytes(0, payload, size);
    if (pfnSend) pfnSend(this, w.Packet());
}

// Names the item by its index and reads it unchecked, so callers must have ruled out null.
void ItemCenter::_sendIndex(uint8_t cmd, ItemObj* item) {
    PacketWriter w(kGroup, cmd, 4);
    w.PutU32(0, uint32_t(item->GetVal(ItemObj::VAL_INDEX)));
    if (pfnSend) pfnSend(this, w.Packet());
}

void ItemCenter::_sendTwo(uint8_t cmd, int a, int b) {
    PacketWriter w(kGroup, cmd, 8);
    w.PutU32(0, uint32_t(a));
    w.PutU32(4, uint32_t(b));
    if (pfnSend) pfnSend(this, w.Packet());
}

void ItemCenter::_cakeAnswer(void* param, int answer) {
    if (answer != 1 || !pChar || !pChar->itemCenter) return;
    // The box holds the item's index: the item may have gone while the question was open.
    ItemCenter* center = pChar->itemCenter;
    // Sends directly instead of going back through UseItem, which would ask about the price again.
    if (ItemObj* item = center->GetItemByIndex(int(reinterpret_cast<intptr_t>(param)))) center->_sendIndex(CMD_USE, item);
}

void ItemCenter::_castDone(void* param) {
    if (!pChar || !pChar->itemCenter) return;
    ItemCenter* center = pChar->itemCenter;
    // Runs all checks of UseItem again, because state may have changed during the cast; false
    // keeps it from starting a second cast.
    if (ItemObj* item = center->GetItemByIndex(int(reinterpret_cast<intptr_t>(param)))) center->UseItem(item, false);
}

// Returns 1 when the packet was sent, but also when a price question or a cast was started and the
// packet is still to come. 0 means refused or, for the rename item, handled by a window alone. The
// checks go from cheap refusals to the question, then the cast, then the send.
int ItemCenter::UseItem(ItemObj* item, bool castFirst) {
    if (!pChar) return 0;
    if (pChar->bans[0] || pChar->bans[5]) {
        tip("\xB5\xB1\xC7\xB0\xD7\xB4\xCC\xAC\xB2\xBB\xC4\xDC\xCA\xB9\xD3\xC3\xCE\xEF\xC6\xB7");  // 当前状态不能使用物品
        return 0;
    }
    if (!item || !item->pBase || item->pBase->type == 0) return 0;
    ItemExBase* base = item->pBase;
    // Nothing is sent for this item: it opens the rename form, and that comes before the job, sex
    // and level checks.
    if (base->id == kRenameItem) {
        if (DForm* rename = form("rwgaiming")) rename->Open(1);
        closeBag();
        return 0;
    }
    if (base->useKind == 4 && pChar->stamina >= 50) {
        tip("\xCC\xE5\xC1\xA6\xD6\xB5\xD2\xD1\xC2\xFA\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xCA\xB9\xD3\xC3");  // 体力值已满，请稍后使用
        return 0;
    }
    // jobMask has one bit per job, so mask 5 admits jobs 0 and 2. The test against 32 comes first
    // because a shift by 32 or more is undefined.
    if (pChar->job >= 32 || !((base->jobMask >> pChar->job) & 1u)) {
        tip("\xD6\xB0\xD2\xB5\xB2\xBB\xB7\xFB\xBA\xCF");  // 职业不符合
        return 0;
    }
    // 0 fits everyone; otherwise the value is the character's sex plus 1, so 1 fits sex 0 and 2
    // fits sex 1.
    if (base->sex != 0 && base->sex != pChar->sex + 1) {
        tip("\xD0\xD4\xB1\xF0\xB2\xBB\xB7\xFB\xBA\xCF");  // 性别不符合
        return 0;
    }
    if (base->level > pChar->level) {
        tip("\xB5\xC8\xBC\xB6\xB2\xBB\xB7\xFB\xBA\xCF");  // 等级不符合
        return 0;
    }
    if (base->id == kCakeItem) {
        static const uint32_t kCakePrice[10] = {20000, 40000, 70000, 110000, 160000, 220000, 290000, 370000, 460000, 560000};
        // Flag 63 holds how many were opened; without a flag center it counts as 0. The first ten
        // skip the price question, the next ten have a rising price.
        const int opened = pChar->flagCenter ? pChar->flagCenter->GetFlag(63) : 0;
        if (opened >= 20) {
            tip("\xC3\xBF\xC8\xD5\xD6\xBB\xBF\xC9\xBF\xAA\xC6\xF4\x32\x30\xB8\xF6");  // 每日只可开启20个
            return 0;
        }
        if (opened >= 10) {
            // The two tests on opened keep the index within 0 to 9: 10 opened costs 20000, 19
            // opened costs 560000. The money must exceed the price, so exactly 20000 does not pay
            // for the first.
            const uint32_t price = kCakePrice[opened - 10];
            if (pChar->money > price) {
                char text[128];
                snprintf(text, sizeof text, "\xCA\xC7\xB7\xF1\xBB\xA8\xB7\xD1\x25\x64\xBF\xAA\xC6\xF4\xB5\xB0\xB8\xE2\xA3\xBF", int(price));  // 是否花费%d开启蛋糕？
                if (pfnAsk)
                    pfnAsk(text, &_cakeAnswer, reinterpret_cast<void*>(intptr_t(item->GetVal(ItemObj::VAL_INDEX))),
                           kAskTwoButtons);
                return 1;
            }
            tip("\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3\xA3\xA1");  // 金币不足！
            return 0;
        }
    }
    // Only the cast starts here; _castDone sends the item on its way by index. The country check
    // below therefore runs when the cast ends, not when it begins.
    if (castFirst && base->castTime != 0) {
        const char* text = "\xD5\xFD\xD4\xDA\xCA\xB9\xD3\xC3\xD6\xD0\xA3\xAE\xA3\xAE\xA3\xAE";  // 正在使用中．．．
        if (base->id == kHomeItem)
            text = "\xD5\xFD\xD4\xDA\xBB\xD8\xB3\xC7\xD6\xD0\xA3\xAE\xA3\xAE\xA3\xAE";  // 正在回城中．．．
        else if (base->id > 30020 && base->id <= 30050)
            text = "\xD5\xFD\xD4\xDA\xB4\xAB\xCB\xCD\xD6\xD0\xA3\xAE\xA3\xAE\xA3\xAE";  // 正在传送中．．．
        if (pMainMenu)
            pMainMenu->StartCast(base->castTime, text, &_castDone,
                                 reinterpret_cast<void*>(intptr_t(item->GetVal(ItemObj::VAL_INDEX))), false);
        return 1;
    }
    if (!JudgeChangeCountryItem(base->id)) return 0;
    _sendIndex(CMD_USE, item);
    if (base->id == kHomeItem) closeBag();
    return 1;
}

// Refuses without a tip, unlike the requests below that explain themselves.
int ItemCenter::DestroyItem(ItemObj* item) {
    if (!item || !item->pBase || !item->pBase->GetItemFlag(ITEM_FLAG_DESTROY)) return 0;
    _sendIndex(CMD_DESTROY, item);
    return 1;
}

int ItemCenter::SetItemBank(ItemObj* item) {
    if (!item || !item->pBase) return 0;
    if (!item->pBase->GetItemFlag(ITEM_FLAG_STORE)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xB4\xE6\xC8\xEB\xB2\xD6\xBF\xE2");  // 该物品无法存入仓库
        return 0;
    }
    _sendIndex(CMD_BANK, item);
    return 1;
}

// Checks material, highest level, the item's flag and then gold. Missing material is reported
// first, even for a piece that could not be raised anyway.
int ItemCenter::EquipStarUp(ItemObj* item) {
    if (!pChar) return 0;
    if (!item || !item->pBase || item->pBase->type != 2) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xC1\xB6\xD0\xC7");  // 该物品无法炼星
        return 0;
    }
    EquipStarConfig* stars = EquipStarConfig::GetInstance();
    const int material = stars ? stars->materialItem : 0;
    const int needed = stars ? stars->materialCount : 0;
    if (GetItemCountByID(material, 1) < needed) {
        if (pfnAsk)
            pfnAsk("\xC1\xB6\xD0\xC7\xCA\xAF\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xBB\xF2\xD5\xDF\xB2\xCE\xBC\xD3\xBB\xEE\xB6\xAF\xA1\xB0\xB8\xB1\xB1\xBE\xD0\xFC\xC9\xCD\xA1\xB1\xBB\xF1\xB5\xC3\xA1\xA3", &GoMallAndHuodongEvent, nullptr,  // 炼星石不足，可通过“商城”购买或者参加活动“副本悬赏”获得。
                   kAskMallActivity);
        return 0;
    }
    // Without a star table the needed count is 0 and the highest level is 0, so a piece at level 0
    // or above is turned away here, before stars is used below.
    if (item->GetStarLv() >= (stars ? stars->GetMaxLv() : 0)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xC1\xB6\xD0\xC7\xD2\xD1\xB5\xBD\xD7\xEE\xB4\xF3\xD6\xB5");  // 该物品炼星已到最大值
        return 0;
    }
    if (!item->pBase->GetItemFlag(ITEM_FLAG_STAR)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xC1\xB6\xD0\xC7");  // 该物品无法炼星
        return 0;
    }
    // The gold is that of the level to be reached: a piece at level 3 is checked against the entry
    // for level 4. When there is no such entry the gold check is skipped.
    EquipStarLv* next = stars->GetEquipStar(item->GetStarLv() + 1);
    if (next && pChar->money < uint32_t(next->gold)) {
        tip("\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3");  // 所需金币不足
        return 0;
    }
    _sendIndex(CMD_STAR, item);
    return 1;
}

int ItemCenter::EquipBore(ItemObj* item) {
    if (!pChar) return 0;
    if (!item || !item->pBase || item->pBase->type != 2) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xD7");  // 该物品无法打孔
        return 0;
    }
    // Each set bit is a bored socket, and the next one is the lowest clear bit: 0b0011 gives
    // socket 2. The bound of 32 keeps the shift defined when all bits are set.
    const uint32_t bored = uint32_t(item->GetExData(0, ItemObj::EX_BORED));
    int socket = 0;
    while (socket < 32 && ((bored >> socket) & 1u)) ++socket;
    // Sockets 0 to 3 can be bored. This test also keeps the index into the gold table below valid.
    if (socket > 3) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xD2\xD1\xB5\xBD\xD7\xEE\xB4\xF3\xBF\xD7\xCA\xFD");  // 该物品已到最大孔数
        return 0;
    }
    if (!item->pBase->GetItemFlag(ITEM_FLAG_BORE)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xD7");  // 该物品无法打孔
        return 0;
    }
    // Gold by socket; the stones needed are the socket number plus 1. Socket 2 thus takes 100000
    // gold and 3 stones, and the money has to exceed that amount.
    static const uint32_t kGold[4] = {10000, 50000, 100000, 200000};
    if (pChar->money <= kGold[socket]) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3");  // 该物品所需金币不足
        return 0;
    }
    if (GetItemCountByID(kBoreStone, 1) < socket + 1) {
        if (pfnAsk)
            pfnAsk("\xB4\xF2\xBF\xD7\xCA\xAF\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xBB\xF2\xD5\xDF\xA1\xB0\xB8\xB1\xB1\xBE\xA1\xB1\xCD\xA8\xB9\xD8\xBB\xF1\xB5\xC3\xA1\xA3", &GoMallAndFubenEvent, nullptr, kAskMallDungeon);  // 打孔石不足，可通过“商城”购买或者“副本”通关获得。
        return 0;
    }
    _sendIndex(CMD_BORE, item);
    return 1;
}

int ItemCenter::EquipInlay(ItemObj* equip, ItemObj* stone) {
    if (!equip || !stone || !equip->pBase || !stone->pBase || equip->pBase->type != 2 || stone->pBase->type != 5)
        return 0;
    // Looks for the first socket that is bored and holds no stone: with sockets 0 and 1 bored and
    // a stone in 0, it is socket 1. The number only decides whether there is room; the packet
    // carries just the two item indexes.
    const uint32_t bored = uint32_t(equip->GetExData(0, ItemObj::EX_BORED));
    int socket = 0;
    while (socket < ItemObj::SOCKETS && !(((bored >> socket) & 1u) && equip->GetStoneId(socket) == 0)) ++socket;
    if (socket >= ItemObj::SOCKETS) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xD2\xD1\xBE\xAD\xCE\xDE\xB7\xA8\xCF\xE2\xC7\xB6");  // 该物品已经无法镶嵌
        return 0;
    }
    if (!equip->pBase->GetItemFlag(ITEM_FLAG_INLAY)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xCF\xE2\xC7\xB6");  // 该物品无法镶嵌
        return 0;
    }
    _sendTwo(CMD_INLAY, equip->GetVal(ItemObj::VAL_INDEX), stone->GetVal(ItemObj::VAL_INDEX));
    return 1;
}

// The socket range is tested before GetStoneId is asked, and an empty socket is refused silently.
int ItemCenter::EquipRemoveStone(ItemObj* equip, int socket) {
    if (!equip || !equip->pBase || equip->pBase->type != 2 || socket < 0 || socket >= ItemObj::SOCKETS ||
        equip->GetStoneId(socket) == 0)
        return 0;
    // Five bytes: the item's index in four and the socket in one.
    PacketWriter w(kGroup, CMD_REMOVE_STONE, 5);
    w.PutU32(0, uint32_t(equip->GetVal(ItemObj::VAL_INDEX)));
    w.PutU8(4, uint8_t(socket));
    if (pfnSend) pfnSend(this, w.Packet());
    return 1;
}

// count is the number of stones to make, each taking two of stoneId and 10000 gold: 3 need 6
// stones and 30000 gold.
int ItemCenter::ComposeStone(int stoneId, int count) {
    if (!pChar) return 0;
    // Computed in 64 bits, because count times 10000 leaves the 32-bit range from 214749 on.
    if (int64_t(pChar->money) < int64_t(count) * 10000) {
        tip("\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3");  // 所需金币不足
        return 0;
    }
    if (count == 0 || GetItemCountByID(stoneId, 1) < count * 2) {
        if (pfnAsk)
            pfnAsk("\xB1\xA6\xCA\xAF\xCA\xFD\xC1\xBF\xB2\xBB\xD7\xE3\x2C\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xBB\xF2\xB2\xCE\xD3\xEB\xA1\xB0\xC8\xD5\xB3\xA3\xA1\xB1\xBB\xEE\xB6\xAF\xBB\xF1\xB5\xC3", &GoMallAndHuodongEvent, nullptr,  // 宝石数量不足,可通过“商城”购买或参与“日常”活动获得
                   kAskMallActivity);
        return 0;
    }
    // The effect and the tip appear together with sending, without waiting for the server's
    // answer.
    effect(28);
    tip("\x20\x20\x20\x20\x20\x20\x20\x20\xBA\xCF\xB3\xC9\xB1\xA6\xCA\xAF\xB3\xC9\xB9\xA6\xA3\xA1");  // 合成宝石成功！
    _sendTwo(CMD_COMPOSE, stoneId, count);
    return 1;
}

int ItemCenter::EquipEat(ItemObj* equip, ItemObj* food) {
    if (!equip || !food || !equip->pBase || !food->pBase) {
        tip("\xCE\xEF\xC6\xB7\xCA\xA7\xD0\xA7");  // 物品失效
        return 0;
    }
    // The piece used up must be equipment of a quality above 0; the piece improved may have any
    // quality.
    if (food->pBase->quality == 0 || equip->pBase->type != 2 || food->pBase->type != 2) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xBE\xAB\xC1\xB6");  // 该物品无法精炼
        return 0;
    }
    EquipEatConfig* eat = EquipEatConfig::GetInstance();
    // The level is the low byte of the absorb value, read as signed. A low byte of 4 makes the
    // next check look for level 5, and no entry for it means the piece is at its limit.
    const int level = static_cast<int8_t>(equip->GetExData(0, ItemObj::EX_ABSORB) & 0xFF);
    if (!eat || !eat->GetEquipEat(level + 1)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xD2\xD1\xBE\xAD\xBE\xAB\xC1\xB6\xB5\xBD\xD7\xEE\xB4\xF3\xD6\xB5");  // 该物品已经精炼到最大值
        return 0;
    }
    _sendTwo(CMD_EAT, equip->GetVal(ItemObj::VAL_INDEX), food->GetVal(ItemObj::VAL_INDEX));
    return 1;
}

namespace {
void openMall() {
    if (pMainMenu && pMainMenu->pMallMenu) pMainMenu->pMallMenu->Open();
}

void transferAnswer(void*, int answer) {
    if (answer != 0) openMall();
}
} // namespace

int ItemCenter::EquipTransfer(ItemObj* target, ItemObj* source) {
    if (!pChar || !target || !source || !target->pBase || !source->pBase || target->pBase->type != 2 ||
        source->pBase->type != 2)
        return 0;
    // The fee is 100000 gold, and that exact amount is enough.
    if (pChar->money <= 99999) {
        tip("\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3");  // 所需金币不足
        return 0;
    }
    // The number of stones depends on the source piece, not on the target.
    if (GetItemCountByID(kTransferStone, 1) < source->GetTransferCost()) {
        if (pfnAsk) pfnAsk("\xCE\xEF\xC6\xB7\xB2\xBB\xD7\xE3\xA3\xAC\xCA\xC7\xB7\xF1\xC7\xB0\xCD\xF9\xC9\xCC\xB3\xC7\xB9\xBA\xC2\xF2\xA3\xBF", &transferAnswer, nullptr, kAskTwoButtons);  // 物品不足，是否前往商城购买？
        return 0;
    }
    // Target first, then source: the order decides which piece is which. The server's CMD_TRANSFER
    // then refreshes the windows.
    _sendTwo(CMD_TRANSFER, target->GetVal(ItemObj::VAL_INDEX), source->GetVal(ItemObj::VAL_INDEX));
    return 1;
}

// Equipment takes a cell per piece, and so does an item missing from the table. Others are rounded
// up to whole stacks: 25 pieces at 10 a stack give 24 / 10 + 1 = 3 cells, 20 give 2. Room left in
// stacks already in the bag is not counted. A stack size of 0 is taken as 1 to avoid dividing by
// zero.
int ItemCenter::_freeCellsNeeded(int itemId, int count) const {
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* base = table ? table->GetItemBase(uint16_t(itemId)) : nullptr;
    if (!base) return count;
    if (base->type == 2) return count;
    const int stack = base->stack > 0 ? base->stack : 1;
    return (count - 1) / stack + 1;
}

// Mall type 6 is paid from bindRmb, all other types from rmb. Goods must be both in the mall list
// and in the item table.
int ItemCenter::BuyMallItem(unsigned char mallType, int itemId, int count) {
    if (!pChar) return 0;
    MallGoods* goods = MallConfig::FindGoods(mallGoods, mallType, itemId);
    ItemConfig* table = ItemConfig::GetInstance();
    if (!goods || !table || !table->GetItemBase(uint16_t(itemId))) {
        tip("\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3");  // 未知错误
        return 0;
    }
    // The product wraps at 32 bits as the server computes it, then divides signed.
    const uint32_t product = uint32_t(count) * goods->price * goods->discount;
    // The discount is a percentage: 2 pieces at 50 with discount 80 make 8000, so the price is 80.
    const uint32_t price = uint32_t(int32_t(product) / 100);
    if (mallType != 6 && pChar->rmb < price) {
        if (pfnAsk) pfnAsk("\xD7\xEA\xCA\xAF\xB2\xBB\xD7\xE3\xA3\xAC\xCA\xC7\xB7\xF1\xC7\xB0\xCD\xF9\xB3\xE4\xD6\xB5\x3F", &RechargeReturnEvent, nullptr, kAskRecharge);  // 钻石不足，是否前往充值?
        return 0;
    }
    if (mallType == 6 && pChar->bindRmb < price) {
        tip("\xB0\xF3\xD7\xEA\xB2\xBB\xD7\xE3");  // 绑钻不足
        return 0;
    }
    // Compares free cells with the cells needed, not with the number of pieces.
    if (nBagSize - GetBagCurCount() < _freeCellsNeeded(itemId, count)) {
        tip("\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3\xA3\xAC\xB9\xBA\xC2\xF2\xCA\xA7\xB0\xDC\xA3\xA1");  // 空间不足，购买失败！
        return 0;
    }
    tip("\x20\x20\x20\x20\x20\x20\x20\xB9\xBA\xC2\xF2\xB3\xC9\xB9\xA6\xA3\xA1");  // 购买成功！
    // Type at offset 0, item at 1, count at 5. The price is not sent; it is only compared here.
    PacketWriter w(kGroup, CMD_BUY_MALL, 9);
    w.PutU8(0, mallType);
    w.PutU32(1, uint32_t(itemId));
    w.PutU32(5, uint32_t(count));
    if (pfnSend) pfnSend(this, w.Packet());
    return 1;
}

int ItemCenter::BuyShopItem(int shopId, int itemId, int count) {
    if (!pChar) return 0;
    ItemConfig* table = ItemConfig::GetInstance();
    if (!table || !table->GetItemBase(uint16_t(itemId))) return 0;
    ShopConfig* shops = ShopConfig::GetInstance();
    ShopItemCfg* goods = shops ? shops->GetCfg(shopId, itemId) : nullptr;
    // The price checks need a shop entry. Currency 0 is paid with money and 1 with the war rank
    // score; other currencies are not checked here.
    if (goods) {
        // Multiplied in 64 bits, so a large count cannot wrap around and pass as cheap.
        const int64_t cost = int64_t(count) * goods->price;
        if (goods->currency == 0 && cost > int64_t(pChar->money)) {
            tip("\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3\xA3\xAC\xB9\xBA\xC2\xF2\xCA\xA7\xB0\xDC\xA3\xA1");  // 金币不足，购买失败！
            return 0;
        }
        const int64_t points = pChar->fortCenter ? pChar->fortCenter->GetWarRankScore(pChar->uin) : 0;
        if (goods->currency == 1 && cost > points) {
            tip("\xBB\xFD\xB7\xD6\xB2\xBB\xD7\xE3\xA3\xAC\xB9\xBA\xC2\xF2\xCA\xA7\xB0\xDC\xA3\xA1");  // 积分不足，购买失败！
            return 0;
        }
    }
    if (nBagSize - GetBagCurCount() < _freeCellsNeeded(itemId, count)) {
        tip("\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3\xA3\xAC\xB9\xBA\xC2\xF2\xCA\xA7\xB0\xDC\xA3\xA1");  // 空间不足，购买失败！
        return 0;
    }
    tip("\x20\x20\x20\x20\x20\x20\x20\xB9\xBA\xC2\xF2\xB3\xC9\xB9\xA6\xA3\xA1");  // 购买成功！
    PacketWriter w(kGroup, CMD_BUY_SHOP, 12);
    w.PutU32(0, uint32_t(shopId));
    w.PutU32(4, uint32_t(itemId));
    w.PutU32(8, uint32_t(count));
    if (pfnSend) pfnSend(this, w.Packet());
    return 1;
}

int ItemCenter::SellItem(ItemObj* item) {
    if (!item || !item->pBase) return 0;
    if (!item->pBase->GetItemFlag(ITEM_FLAG_SELL)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xB3\xF6\xCA\xDB");  // 该物品无法出售
        return 0;
    }
    // Selling needs this flag besides the sell flag, so an item that must not be destroyed cannot
    // be sold either.
    if (!item->pBase->GetItemFlag(ITEM_FLAG_DESTROY)) {
        tip("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xCF\xFA\xBB\xD9");  // 该物品无法销毁
        return 0;
    }
    _sendIndex(CMD_SELL, item);
    return 1;
}

// Only the mask is sent, with no list of items. A mask of 0 selects nothing and sends nothing.
int ItemCenter::FastSell(int qualityMask) {
    if (qualityMask == 0) return 0;
    PacketWriter w(kGroup, CMD_FAST_SELL, 4);
    w.PutU32(0, uint32_t(qualityMask));
    if (pfnSend) pfnSend(this, w.Packet());
    return 1;
}

int ItemCenter::SortBag() {
    const uint32_t now = xnGetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 it
    // is 512 ms. A sort is allowed again once exactly kSortIntervalMs has passed. The tick is
    // shared by all centers and survives ClearItems.
    if (s_sorted && uint32_t(now - s_sortTick) <= kSortIntervalMs - 1) {
        tip("\xC3\xBF\x36\x30\xC3\xEB\xB2\xC5\xC4\xDC\xD5\xFB\xC0\xED\xD2\xBB\xB4\xCE\xB1\xB3\xB0\xFC");  // 每60秒才能整理一次背包
        return 0;
    }
    s_sorted = true;
    s_sortTick = now;
    _send(CMD_SORT, nullptr, 0);
    return 1;
}

// Checks the materials and one free cell, then sends the recipe's id. The server's CMD_MAKE starts
// the game in the window, and MakeSkillResult reports how it ended. A recipe without a list of
// needs passes the material check.
int ItemCenter::UseMakeSkill(MakeSkillTag* recipe) {
    if (!recipe) return 0;
    for (int i = 0; recipe->pListNeed && i < recipe->pListNeed->nCount; ++i) {
        auto* need = static_cast<MakeSkillNeed*>(recipe->pListNeed->pItems[i]);
        if (GetItemCountByID(need->item, 1) < need->count) {
            tip("\xCB\xF9\xD0\xE8\xB2\xC4\xC1\xCF\xB2\xBB\xD7\xE3");  // 所需材料不足
            return 0;
        }
    }
    if (GetBagCurCount() >= nBagSize) {
        tip("\xB0\xFC\xB9\xFC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3");  // 包裹空间不足
        return 0;
    }
    PacketWriter w(kGroup, CMD_MAKE, 4);
    w.PutU32(0, uint32_t(recipe->id));
    if (pfnSend) pfnSend(this, w.Packet());
    return 1;
}

// The result is sent whether it is a success or not, and the form closes in both cases; only 1
// counts as success.
int ItemCenter::MakeSkillResult(unsigned char result) {
    if (result == 1)
        effect(264);
    else
        tip("\xC3\xBB\xD3\xD0\xBF\xC9\xCF\xFB\xB3\xFD\xB5\xC4\xCE\xEF\xCC\xE5\x2C\xD6\xC6\xD7\xF7\xCA\xA7\xB0\xDC");  // 没有可消除的物体,制作失败
    _send(CMD_MAKE_RESULT, &result, 1);
    closeForm("zhizuo3");
    return 1;
}

int ItemCenter::LearnMakeSkill(unsigned char kind) {
    if (!pChar) return 0;
    if (pChar->lifeSkill != 0) {
        tip("\xD2\xD1\xBE\xAD\xD1\xA7\xCF\xB0\xC1\xCB\xD2\xBB\xCF\xEE\xC9\xFA\xBB\xEE\xBC\xBC\xC4\xDC");  // 已经学习了一项生活技能
        return 0;
    }
    if (pChar->level <= 34) {
        tip("\xD0\xE8\xD2\xAA\xC8\xCB\xCE\xEF\xB5\xC8\xBC\xB6\xB4\xEF\xB5\xBD\x33\x35");  // 需要人物等级达到35
        return 0;
    }
    // Flag 32 sets the price: 0 costs 10000 gold, 1 costs 50000 gold, and from 2 on it is 50 rmb.
    // Without a flag center the first price applies.
    const int learned = pChar->flagCenter ? pChar->flagCenter->GetFlag(32) : 0;
    if ((learned == 0 && pChar->money <= 9999) || (learned == 1 && pChar->money <= 49999)) {
        tip("\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3");  // 金币不足
        return 0;
    }
    if (learned > 1 && pChar->rmb <= 49) {
        tip("\xD7\xEA\xCA\xAF\xB2\xBB\xD7\xE3");  // 钻石不足
        return 0;
    }
    tip("\xD1\xA7\xCF\xB0\xB3\xC9\xB9\xA6\xA3\xA1");  // 学习成功！
    effect(28);
    _send(CMD_LEARN_MAKE, &kind, 1);
    return 1;
}

// Returns 1 for every other item, so UseItem can call it without a test of its own. For the
// country item, marriage, mentoring, legion and team must all be ended; the first tie found gives
// the tip and stops the check.
int ItemCenter::JudgeChangeCountryItem(int itemId) {
    if (itemId != kCountryItem || !pChar) return 1;
    if (pChar->marryClient && pChar->marryClient->pListMarry->nCount != 0) {
        tip("\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xC0\xEB\xBB\xE9\xBA\xF3\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA\xA1\xA3");  // 您必须先离婚后才能转国。
        return 0;
    }
    if (pChar->mentoring && pChar->mentoring->pListRelation->nCount != 0) {
        tip("\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xCD\xD1\xC0\xEB\xCA\xA6\xCD\xBD\xB9\xD8\xCF\xB5\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA\xA1\xA3");  // 您必须先脱离师徒关系才能转国。
        return 0;
    }
    if (pChar->homeID != 0) {
        tip("\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xCD\xCB\xB3\xF6\xBE\xFC\xCD\xC5\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA");  // 您必须先退出军团才能转国
        return 0;
    }
    if (pChar->team.GetTeamCount() != 0) {
        tip("\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xCD\xCB\xB3\xF6\xB6\xD3\xCE\xE9\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA");  // 您必须先退出队伍才能转国
        return 0;
    }
    return 1;
}

// Answer 1 goes to the mall, and every other answer counts as the choice for the activity window.
void ItemCenter::GoMallAndHuodongEvent(void*, int answer) {
    if (answer == 1)
        openMall();
    else if (pMainMenu && pMainMenu->pActivityTab)
        pMainMenu->pActivityTab->Open(1, -1);
}

void ItemCenter::GoMallAndFubenEvent(void*, int answer) {
    if (answer == 1)
        openMall();
    else if (pMainMenu && pMainMenu->pMapCopyMenu)
        pMainMenu->pMapCopyMenu->OpenForm(nullptr);
}

void ItemCenter::RechargeReturnEvent(void*, int answer) {
    if (answer == 1 && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}

// Looks for the first NPC whose shop number satisfies fits and has the character walk there;
// returns 0 when none is found.
int ItemCenter::_goToShop(bool (*fits)(int shop, int wanted), int wanted) {
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    if (!npcs || !g_pMapCommand) return 0;
    // This map's NPCs first, then those of the player's capital.
    xnList* found = xnList::Create();
    if (g_pMapCenter) npcs->GetNpcListByMIndex(g_pMapCenter->mapIndex, found);
    // Country 2 uses map 201, everyone else 101, also when there is no character. If the player
    // already stands there its NPCs are listed twice, which does no harm because the first match
    // wins.
    npcs->GetNpcListByMIndex(pChar && pChar->country == 2 ? 201 : 101, found);
    PathObj* target = nullptr;
    for (int i = 0; i < found->nCount && !target; ++i) {
        auto* npc = static_cast<PathObj*>(found->pItems[i]);
        if (fits(npc->nShop, wanted)) target = npc;
    }
    // Frees the list only; the NPC entries belong to the table, which is why target can still be
    // used on the next line.
    found->Free();
    return target ? g_pMapCommand->CmdPathObj(target) : 0;
}

int ItemCenter::GoForFix() {
    // Shop numbers 0 to 999 are accepted for repairs; a negative number is not. The lambda
    // captures nothing, as it has to convert to a plain function pointer.
    return _goToShop([](int shop, int) { return shop >= 0 && shop <= 999; }, 0);
}

int ItemCenter::GoForBuy(int shopId) {
    return _goToShop([](int shop, int wanted) { return shop == wanted; }, shopId);
}
