/*
 * Runs the shop as two forms: the player's bag in "shop" and, in "shop2", either the shop's goods
 * or items taken from the item center. ShopMenu owns ShopMenuEx, opens and closes it with itself
 * and calls its Update. Opening or switching sets a dirty flag and the next Update draws; turning
 * a page draws at once. Repair is separate: AskRepairAll asks with the current cost, and the
 * answer callback works the cost out again before it sends the request.
 */
#include "windows/hud/ShopMenu.h"

#include <cstdint>
#include <cstdio>

#include "core/CSoundCenter.h"
#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/FastSellMenu.h"
#include "windows/hud/ItemGrid.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

// Goods beyond this number have no cell and are not shown.
constexpr int kMaxGoods = ShopMenuEx::kPages * ShopMenuEx::kPageCells;

// The grids' page callbacks carry no user value; there is one shop.
ShopMenu* s_pShop = nullptr;

ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }

void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

void ShopBagPageStep(int page) {
    if (s_pShop) s_pShop->PageStep(page);
}

void ShopGoodsPageStep(int page) {
    if (s_pShop) s_pShop->pGoods->PageStep(page);
}

// Clicks on parts that are not cells are filtered out by name, and a cell without an item opens
// nothing.
void ShopBagFrmClick(int part, char* name, void* param) {
    ShopMenu* shop = static_cast<ShopMenu*>(param);
    if (!shop || !shop->pGrid || !shop->pGrid->IsCell(name)) return;
    DComponent* cell = shop->pGrid->pFrame->GetFPComp(part, name);
    if (ItemObj* item = ItemOfDCom(cell)) ItemCenter::ShowItemTip(item, 5);
}

void ShopGoodsFrmClick(int part, char* name, void* param) {
    ShopMenuEx* side = static_cast<ShopMenuEx*>(param);
    if (!side || !side->pGrid || !side->pGrid->IsCell(name) || !pMainMenu) return;
    DComponent* cell = side->pGrid->pFrame->GetFPComp(part, name);
    void* tag = cell ? cell->GetTag() : nullptr;
    if (!tag) return;
    // The mode tells what the tag points to: an item here, a ShopItemCfg below. UpdatePage sets
    // the tags to suit, so a change to one side needs the same change in the other.
    if (!side->byGoodsMode) {
        if (ItemObj* item = ItemOfDCom(cell)) ItemCenter::ShowItemTip(item, 5);
        return;
    }
    ShopItemCfg* goods = static_cast<ShopItemCfg*>(tag);
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* base = table ? table->GetItemBase(uint16_t(goods->itemId)) : nullptr;
    if (!base) return;
    // The shop id travels as a number in pointer form, not as an address.
    void* shop = reinterpret_cast<void*>(intptr_t(goods->shopId));
    DForm* tip = nullptr;
    const char* priceComp = nullptr;
    // Type 2 opens the equipment tooltip, other types the item tooltip. Their price components
    // have different names, so form and name are chosen together.
    if (base->type == 2 && pMainMenu->pEquipInfoMenu) {
        pMainMenu->pEquipInfoMenu->Open(base, 5, shop);
        tip = pMainMenu->pEquipInfoMenu->pForm;
        priceComp = "moneyC15";
    } else if (pMainMenu->pItemInfoMenu) {
        pMainMenu->pItemInfoMenu->Open(base, 5, shop);
        tip = pMainMenu->pItemInfoMenu->pForm;
        priceComp = "money";
    }
    // The tooltip leaves its own price line alone for shop goods: the goods price is shown.
    if (DComponent* price = FormLookup::Comp(tip, priceComp)) {
        // Written after the tooltip has been opened, so that filling the tooltip cannot replace
        // this price.
        price->SetCaptionEx("%d", 0, goods->price);
        price->SetSprColor(255, 255, 255);
    }
    if (DComponent* m = FormLookup::Comp(tip, "m")) m->SetVisible(true);
}

// The user value works as a flag: "page1" passes 1 for the goods, "page2" passes null for the
// other list.
void ClickShopPageBtn(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && s_pShop) s_pShop->pGoods->Switch(param != nullptr);
}

void ClickFastSellBtn(InterfaceEvent* ev, void*) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && pMainMenu && pMainMenu->pFastSellMenu) pMainMenu->pFastSellMenu->Open();
}

void ClickRepairAllBtn(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<ShopMenu*>(param)->AskRepairAll();
}

// Any answer but 1 does nothing. The money is not reduced here; this only sends the request.
void fun_cbFixEquip(void*, int answer) {
    if (answer != 1 || !pChar) return;
    // The cost of now: the worn pieces may have changed while the question was open.
    const int cost = GetFixNeedGold();
    // Nothing is left to repair. This also makes the cost positive, so the unsigned comparison
    // with the money below is correct.
    if (cost <= 0) return;
    if (pChar->money < uint32_t(cost)) {
        Tip("\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3");  // 金币不足
        return;
    }
    if (g_pSoundCenter) g_pSoundCenter->PlayerEffect("Sound/hammer", false);
    pChar->SendCmd(ItemCenter::kGroup, ItemCenter::CMD_FIX_GOLD);
}

}  // namespace

// Adds up the durability missing on the ten worn slots and multiplies it by the gold per point.
// Pieces lacking 30 and 10 beside one that is 5 above its maximum give 40 points, not 35. Empty
// slots and items without a base entry count as nothing.
int GetFixNeedGold() {
    ItemCenter* items = Items();
    if (!items) return 0;
    long long missing = 0;
    for (int slot = 0; slot < 10; slot++) {
        ItemObj* item = items->GetEquipBySlot(slot);
        if (!item || !item->pBase) continue;
        // A piece above its maximum never lowers the others' cost.
        const int lack = item->pBase->durability - item->GetVal(ItemObj::VAL_COUNT);
        if (lack > 0) missing += lack;
    }
    const long long gold = missing * ItemCenter::kFixGoldPerPoint;
    // The sum is kept in 64 bits and capped here, so a huge cost cannot turn negative in the int.
    return gold > 0x7fffffff ? 0x7fffffff : int(gold);
}

// Shop id -1 means no shop yet: UpdatePage draws nothing until Open has set one.
ShopMenuEx::ShopMenuEx()
    : byDirty(1), pForm(FormLookup::Form("shop2")), dwPage(0), nShopId(-1), byGoodsMode(1), pGrid(nullptr) {
    pGrid = new ItemGrid(pForm, "di4", "ck%d", kPageCells, kPages, 40, 139, 362, 338, 5, 367);
    if (!pGrid->pFrame) return;
    pGrid->pFrame->SetStepEvent(ShopGoodsPageStep);
    pGrid->pFrame->SetEventEx(ShopGoodsFrmClick, this);
}

ShopMenuEx::~ShopMenuEx() {
    // The frame's callbacks lead back to this object, so they are taken off before it goes,
    // provided the form still uses this grid's frame.
    if (pGrid->pFrame && pForm && pForm->pFrame == pGrid->pFrame) {
        pGrid->pFrame->SetEventEx(nullptr, nullptr);
        pGrid->pFrame->SetStepEvent(nullptr);
    }
    delete pGrid;
}

// Only marks the view for drawing. The page and the mode stay as they were left the last time.
void ShopMenuEx::Open(int shop) {
    if (!pForm) return;
    pForm->Open(1);
    nShopId = shop;
    byDirty = 1;
}

void ShopMenuEx::Close() {
    if (pForm) pForm->Close();
}

void ShopMenuEx::Switch(bool goods) {
    byGoodsMode = goods ? 1 : 0;
    // The new list starts at its first page; the page reached in the goods need not exist in the
    // other mode, which has one page.
    dwPage = 0;
    byDirty = 1;
}

void ShopMenuEx::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    if (pGrid->pFrame) pGrid->pFrame->SetFPCnt(byGoodsMode ? kPages : 1, true, false);
    // On the first page the following page is filled as well, so it has content when the player
    // starts to turn. It leaves the dots alone, as they belong to the current page.
    if (dwPage == 0) UpdatePage(1, false);
    UpdatePage(int(dwPage), true);
}

// Draws one page in the current mode. An unknown shop or a page outside the grid draws nothing,
// and outside goods mode any page number is taken as 0.
void ShopMenuEx::UpdatePage(int page, bool dots) {
    ShopConfig* shops = ShopConfig::GetInstance();
    ShopInfoCfg* shop = shops && nShopId >= 0 ? shops->GetCfg(nShopId) : nullptr;
    if (!shop) return;
    if (!byGoodsMode) page = 0;
    if (page < 0 || page >= pGrid->nPages) return;
    // The page's cells are emptied first; otherwise a shorter list would leave entries of the
    // former one in the cells behind it.
    for (int k = 0; k < kPageCells; k++) SetItemToDCom(pGrid->Cell(page, k), 0);
    if (byGoodsMode) {
        xnList* goods = shop->pListGoods;
        // With 20 cells to a page, page 1 would show goods 20 to 39, and good 23 would land in
        // cell 3.
        for (int i = page * kPageCells; i < (page + 1) * kPageCells && i < goods->nCount && i < kMaxGoods; i++) {
            ShopItemCfg* g = static_cast<ShopItemCfg*>(goods->pItems[i]);
            DComponent* cell = pGrid->Cell(page, i % kPageCells);
            SetItemToDCom(cell, g->itemId);
            // Set after the cell has been filled, because ShopGoodsFrmClick expects the goods
            // entry as the tag in this mode.
            if (cell) cell->SetTag(g);
        }
    } else if (ItemCenter* items = Items()) {
        // A temporary list, freed below. No more than one page of it is shown.
        xnList* sold = xnList::Create();
        items->GetItemInBagBySlot(sold, 2);
        for (int i = 0; i < sold->nCount && i < kPageCells; i++)
            SetItemToDCom(pGrid->Cell(0, i), static_cast<ItemObj*>(sold->pItems[i]));
        sold->Free();
    }
    // The dots for this grid are on the "shop" form, not on this class's own form.
    if (dots) ItemGrid::Dots(FormLookup::Form("shop"), "cp%d", page, kPages);
}

// Draws the new page and then its neighbours, so a turn either way finds them filled. Page 2 draws
// 2, 1 and 3; page 4 draws 4 and 3. A negative page or the current one is ignored.
void ShopMenuEx::PageStep(int page) {
    if (page < 0 || uint32_t(page) == dwPage) return;
    dwPage = uint32_t(page);
    UpdatePage(page, true);
    if (page > 0) UpdatePage(page - 1, false);
    if (page <= 3) UpdatePage(page + 1, false);
}

ShopMenu::ShopMenu()
    : byDirty(1), pForm(FormLookup::Form("shop")), pGoods(new ShopMenuEx()), nPage(0), pGrid(nullptr) {
    // The goods side already exists here, so a page callback that finds s_pShop set can also use
    // pGoods.
    s_pShop = this;
    pGrid = new ItemGrid(pForm, "di3", "bag%d", kPageCells, kPages, 445, 145, 485, 340, 55, 510);
    if (pGrid->pFrame) {
        pGrid->pFrame->SetStepEvent(ShopBagPageStep);
        pGrid->pFrame->SetEventEx(ShopBagFrmClick, this);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "page1")) c->SetEvent(ClickShopPageBtn, reinterpret_cast<void*>(1));
    if (DComponent* c = FormLookup::Comp(pForm, "page2")) c->SetEvent(ClickShopPageBtn, nullptr);
    if (DComponent* c = FormLookup::Comp(pForm, "kscs")) c->SetEvent(ClickFastSellBtn, this);
    if (DComponent* c = FormLookup::Comp(pForm, "xiuli")) c->SetEvent(ClickRepairAllBtn, this);
    static const char* const kParts[] = {"zuan", "jinbiC2", "jinbi", "moneyC3", "p1", "p2", "p3", "p4", "p5",
                                         "cp1", "cp2", "cp3", "cp4", "cp5"};
    for (const char* name : kParts) FormLookup::Comp(pForm, name);
}

ShopMenu::~ShopMenu() {
    // Cleared only if it still names this object, so a shop built later keeps its callbacks.
    if (s_pShop == this) s_pShop = nullptr;
    if (pGrid->pFrame && pForm && pForm->pFrame == pGrid->pFrame) {
        pGrid->pFrame->SetEventEx(nullptr, nullptr);
        pGrid->pFrame->SetStepEvent(nullptr);
    }
    delete pGrid;
    delete pGoods;
}

void ShopMenu::Open(int shop) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(1);
    pGoods->Open(shop);
}

void ShopMenu::Close() {
    pGoods->Close();
    if (pForm) pForm->Close();
}

void ShopMenu::AskRepairAll() {
    const int cost = GetFixNeedGold();
    if (cost == 0) {
        Tip("\xc4\xe3\xcf\xd6\xd4\xda\xb5\xc4\xd7\xb0\xb1\xb8\xce\xde\xd0\xe8\xd0\xde\xc0\xed");  // 你现在的装备无需修理
        return;
    }
    char text[96];
    snprintf(text, sizeof text, "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1%d\xbd\xf0\xb1\xd2\xd0\xde\xc0\xed\xc9\xed\xc9\xcf\xb5\xc4\xd7\xb0\xb1\xb8\xa3\xbf", cost);  // 是否花费%d金币修理身上的装备？
    // The callback ignores the cost passed along; the number in the question is just what the
    // player was shown.
    if (pMainMenu) pMainMenu->PopAskMsgBox(text, fun_cbFixEquip, reinterpret_cast<void*>(intptr_t(cost)), 1);
}

void ShopMenu::UpdatePage(int page, bool dots) {
    ItemCenter* items = Items();
    if (!items) return;
    pGrid->DrawBagPage(page, items, items->nBagSize);
    if (dots) ItemGrid::Dots(pForm, "p%d", page, kPages);
}

void ShopMenu::PageStep(int page) {
    pGrid->StepTo(page, nPage, [this](int p, bool dots) { UpdatePage(p, dots); });
}

void ShopMenu::Update() {
    // If "shop" was closed by something other than Close, the goods form would stay behind alone,
    // so it is closed here.
    if (pForm && !pForm->bOpened && pGoods->pForm && pGoods->pForm->bOpened) pGoods->Close();
    if (!pForm || !pForm->bOpened || !pGoods->pForm || !pGoods->pForm->bOpened) return;
    if (pChar) {
        // The balances are rewritten on each call while both forms are open, so they follow a
        // purchase without the dirty flag.
        if (DComponent* c = pForm->GetComponent("zuan")) c->SetCaptionEx("%u", 1, pChar->rmb);
        if (DComponent* c = pForm->GetComponent("jinbiC2")) c->SetCaptionEx("%u", 1, pChar->money);
        if (DComponent* c = pForm->GetComponent("moneyC3")) c->SetCaptionEx("%u", 1, pChar->bindRmb);
    }
    if (byDirty) {
        // From here on the bag is redrawn only after something sets the flag again; page turns go
        // through PageStep instead.
        byDirty = 0;
        if (nPage == 0) UpdatePage(1, false);
        UpdatePage(nPage, true);
        if (pChar)
            if (DComponent* c = pForm->GetComponent("jinbi")) c->SetCaptionEx("%u", 1, pChar->money);
    }
    // Comes last and is reached only with both forms open; the goods side has its own dirty flag
    // and may draw when the bag does not.
    pGoods->Update();
}
