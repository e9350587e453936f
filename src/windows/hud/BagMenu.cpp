/*
 * Shows the bag window: a paged item grid, the worn equipment, the character's look and the
 * currencies, and sells further slots. Clicks on the grid come through pFrame to ClickBagItem,
 * which shows an item's tip or starts a purchase with AskBuySlot; cb_BuyBagSlot takes the answer.
 * Update redraws items and equipment only when byDirty is set, but refreshes currencies and
 * cooldown shades on each call while the window is open. Page changes reach the single bag through
 * s_pBag.
 */
#include "windows/hud/BagMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/ItemGrid.h"
#include "windows/hud/MainMenu.h"

// The position in this table is the equipment slot number passed to GetEquipBySlot, so the order
// must not change.
const char* const szEquipComp[10] = {"zb4", "zb2", "zb3", "zb1", "zb10", "zb7", "zb6", "zb9", "zb8", "zb5"};

namespace {

constexpr int kGridX = 445, kGridY = 145, kGridW = 485, kGridH = 340;
constexpr int kGridGap = 55, kGridStep = 510;
constexpr uint8_t kItemGroup = 53, kBuySlotCmd = 22;
// An array and not a pointer, so that sizeof minus one gives the length of the name in
// ClickBagItem.
const char kLockSpr[] = "MB_SUO.png";

// The grid's page callback carries no user value; there is one bag.
BagMenu* s_pBag = nullptr;

ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }

void Tip(const char* text) {
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

void BagPageStep(int page) {
    if (s_pBag) s_pBag->PageStep(page);
}

// An item takes precedence over the lock picture. A cell with neither, an open empty slot, does
// nothing.
void ClickBagItem(int part, char* name, void* param) {
    BagMenu* bag = static_cast<BagMenu*>(param);
    if (!bag || !bag->pGrid || !bag->pGrid->IsCell(name)) return;
    DComponent* slot = bag->pFrame->GetFPComp(part, name);
    if (!slot) return;
    if (ItemObj* item = ItemOfDCom(slot)) {
        ItemCenter::ShowItemTip(item, 0);
        return;
    }
    if (slot->szSprName && strncmp(slot->szSprName, kLockSpr, sizeof kLockSpr - 1) == 0) bag->AskBuySlot();
}

void ClickBagEquip(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !ev->pComponent) return;
    if (ItemObj* item = ItemOfDCom(ev->pComponent)) ItemCenter::ShowItemTip(item, 0);
}

void ClickSortBag(InterfaceEvent* ev, void*) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && Items()) Items()->SortBag();
}

void cb_BuyBagSlot(void*, int answer) {
    if (answer != 1 || !pChar || !Items()) return;
    // The size may have changed while the question was open: the price is that of now.
    const int size = Items()->nBagSize;
    if (size >= BagMenu::kSlots) {
        Tip("\xb0\xfc\xb9\xfc\xd2\xd1\xbe\xad\xc0\xa9\xb3\xe4\xb5\xbd\xd7\xee\xb4\xf3");  // 包裹已经扩充到最大
        return;
    }
    // SlotPrice is at least 1, so the cast to unsigned cannot turn a negative price into a huge
    // one.
    if (pChar->rmb < uint32_t(BagMenu::SlotPrice(size))) {
        Tip("\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3");  // 钻石不足
        return;
    }
    // Only the request is sent; nBagSize is not changed here.
    pChar->SendCmd(kItemGroup, kBuySlotCmd);
}

}  // namespace

// Starts dirty so the first Update with the window open draws everything. pFrame is borrowed from
// the grid, and without one the bag has no page or item callbacks.
BagMenu::BagMenu() : byDirty(1), pEquip{}, nPage(0), pFrame(nullptr), pGrid(nullptr) {
    s_pBag = this;
    pForm = FormLookup::Form("bag");
    for (int i = 0; i < 10; i++)
        if ((pEquip[i] = FormLookup::Comp(pForm, szEquipComp[i]))) pEquip[i]->SetEvent(ClickBagEquip, this);
    if (DComponent* c = FormLookup::Comp(pForm, "zhengli")) c->SetEvent(ClickSortBag, this);
    static const char* const kParts[] = {"zuan", "jinbi", "money", "model", "model2", "zd", "p1", "p2", "p3", "p4", "p5"};
    for (const char* name : kParts) FormLookup::Comp(pForm, name);
    pGrid = new ItemGrid(pForm, "di3", "bag%d", kPageSlots, kPages, kGridX, kGridY, kGridW, kGridH, kGridGap, kGridStep);
    pFrame = pGrid->pFrame;
    if (!pFrame) return;
    pFrame->SetStepEvent(BagPageStep);
    pFrame->SetEventEx(ClickBagItem, this);
}

BagMenu::~BagMenu() {
    // Cleared only if it still points here, so destroying an older bag does not cut off a newer
    // one.
    if (s_pBag == this) s_pBag = nullptr;
    // The form keeps its grid; no part may call back into a bag that is gone.
    if (pForm && pForm->pFrame == pFrame && pFrame) {
        pFrame->SetEventEx(nullptr, nullptr);
        pFrame->SetStepEvent(nullptr);
    }
    delete pGrid;
}

// Marks the content dirty because Update does nothing while the window is closed, and changes may
// have gone undrawn.
void BagMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void BagMenu::Close() {
    if (pForm) pForm->Close();
}

// The price in diamonds of the next slot at the given size, one more per slot: 40 costs 1, 50
// costs 11, 58 costs 19, and from 59 on it stays at 20.
int BagMenu::SlotPrice(int size) {
    if (size > 58) return 20;
    // A size below the first buyable slot still costs one diamond, never a negative price.
    return size - 39 < 1 ? 1 : size - 39;
}

// Asks with the price of the current size; cb_BuyBagSlot works it out again when the answer comes.
void BagMenu::AskBuySlot() {
    ItemCenter* items = Items();
    if (!items || !pMainMenu) return;
    if (items->nBagSize >= kSlots) {
        Tip("\xb0\xfc\xb9\xfc\xd2\xd1\xbe\xad\xc0\xa9\xb3\xe4\xb5\xbd\xd7\xee\xb4\xf3");  // 包裹已经扩充到最大
        return;
    }
    char text[96];
    snprintf(text, sizeof text, "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1%d\xd7\xea\xca\xaf\xc0\xb4\xbf\xaa\xc6\xf4\xd2\xbb\xb8\xf6\xb0\xfc\xb9\xfc\xb8\xf1\xd7\xd3?", SlotPrice(items->nBagSize));  // 是否花费%d钻石来开启一个包裹格子?
    pMainMenu->PopAskMsgBox(text, cb_BuyBagSlot, nullptr, 1);
}

DComponent* BagMenu::GetSlot(int pos) { return pGrid ? pGrid->CellAt(pos) : nullptr; }

// Redraws a single page; the page dots are moved only when dots is set.
void BagMenu::UpdatePage(int page, bool dots) {
    ItemCenter* items = Items();
    if (!pGrid || !items) return;
    pGrid->DrawBagPage(page, items, items->nBagSize);
    if (dots) ItemGrid::Dots(pForm, "p%d", page, kPages);
}

// Reached from the frame's step callback, which is attached only once the grid exists; hence no
// test of pGrid.
void BagMenu::PageStep(int page) {
    pGrid->StepTo(page, nPage, [this](int p, bool dots) { UpdatePage(p, dots); });
}

void BagMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    ItemCenter* items = Items();
    if (pChar) {
        if (DComponent* c = pForm->GetComponent("zuan")) c->SetCaptionEx("%u", 1, pChar->rmb);
        if (DComponent* c = pForm->GetComponent("jinbi")) c->SetCaptionEx("%u", 1, pChar->money);
        if (DComponent* c = pForm->GetComponent("money")) c->SetCaptionEx("%u", 1, pChar->bindRmb);
    }
    // The flag stays set until both the character and its items exist, so an early call does not
    // lose the redraw.
    if (byDirty && pChar && items) {
        byDirty = 0;
        // For job 2 the two model components swap roles, so weapon and body are chosen here and
        // used alike below.
        const bool job2 = pChar->job == 2;
        DComponent* weapon = pForm->GetComponent(job2 ? "model2" : "model");
        DComponent* body = pForm->GetComponent(job2 ? "model" : "model2");
        const int bodySkin = items->GetClothSkin();
        if (weapon) {
            // With a body skin above 1500 the weapon component is hidden and its skin is not set.
            weapon->SetVisible(bodySkin <= 1500);
            if (bodySkin <= 1500) SetWeaponToDCom(weapon, items->GetWeaponSkin(), "stand", 5);
        }
        SetCharToDCom(body, bodySkin, "stand", 5);
        if (DComponent* c = pForm->GetComponent("zd")) c->SetCaptionEx("%d", 1, pChar->GetScore());
        xnList* list = xnList::Create();
        items->GetItemInBagByPos(list);
        // All pages are drawn from one list, so turning a page later shows current items.
        for (int page = 0; pGrid && page < kPages; page++) pGrid->DrawPage(page, list, items->nBagSize);
        list->Free();
        // Open slots show an empty cooldown shade until a cooldown runs.
        for (int pos = 0; pos < kSlots && pos < items->nBagSize; pos++)
            if (DComponent* slot = GetSlot(pos)) slot->SetProgress(0, 100, nullptr);
        for (int slot = 0; slot < 10; slot++) SetItemToDCom(pEquip[slot], items->GetEquipBySlot(slot));
    }
    // Runs on each call, dirty or not, because the time left changes without any item changing.
    if (!items || !pChar || !pChar->flagCenter) return;
    xnList* list = xnList::Create();
    items->GetItemInBagByPos(list);
    const uint32_t now = xnGetTickCount();
    for (int i = 0; i < list->nCount; i++) {
        ItemObj* item = static_cast<ItemObj*>(list->pItems[i]);
        const ItemExBase* base = item->pBase;
        if (!base->cooldownGroup || !base->cooldown) continue;
        auto it = pChar->flagCenter->mapCoolDown.find(base->cooldownGroup);
        // Cooldowns are kept per group, so items sharing a group are shaded together.
        if (it == pChar->flagCenter->mapCoolDown.end() || it->second == 0) continue;
        DComponent* slot = GetSlot(item->GetVal(ItemObj::VAL_POS));
        if (!slot) continue;
        // Tick arithmetic wraps: the difference read signed is the time left.
        int32_t left = int32_t(uint32_t(it->second) - now);
        // An entry that has run out stays in the map: an end at 5000 with now at 5300 gives -300,
        // drawn as 0, which clears the shade.
        if (left < 0) left = 0;
        slot->SetProgress(left, base->cooldown, "");
        slot->SetCaptionEx("%d", 2, item->GetVal(ItemObj::VAL_COUNT));
    }
    list->Free();
}
