/*
 * Lists the bag pieces that can take part in a transfer with the selected piece, and shows the
 * stones and gold it costs. Open marks the tab dirty and the next Update redraws everything;
 * paging redraws only the pages around the new one. Tapping a candidate opens its tooltip and
 * records its item index, which GetChosen later turns back into an item. The selected piece itself
 * is shared through EquipStarMenu and only read here.
 */
#include "windows/trade/EquipTransferMenu.h"

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipStarMenu.h"

namespace {

EquipTransferMenu* s_transfer = nullptr;  // the grid's paging callback has no user value

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// The choice is kept as an index and not as a pointer, so nothing dangles if the item leaves the
// bag later. A tap on an empty slot returns early and keeps the previous choice.
void ClickTransferBagItem(int page, char* slot, void* param) {
    auto* menu = static_cast<EquipTransferMenu*>(param);
    if (!menu || !pMainMenu || !pMainMenu->pEquipInfoMenu) return;
    ItemObj* item = gfun_EnhanceSlotItem(menu->pFrame, page, slot);
    if (!item) return;
    pMainMenu->pEquipInfoMenu->Open(item, 3);
    menu->nChosenIndex = item->GetVal(ItemObj::VAL_INDEX);
}

void TransferBagPageStep(int page) {
    if (s_transfer) s_transfer->PageStep(page);
}

void ClickTransferStoneIcon(InterfaceEvent* ev, void*) {
    if (!isClick(ev) || !pChar || !pChar->itemCenter || !pMainMenu || !pMainMenu->pItemInfoMenu) return;
    if (ItemObj* stone = pChar->itemCenter->GetItemByTypeID(ItemCenter::kTransferStone, 1))
        pMainMenu->pItemInfoMenu->Open(stone, 6);
}

} // namespace

// Without a selected piece nothing qualifies, so the grid is empty. The null tests come first
// because the slot comparison reads pBase of both items.
bool fun_cbTransferItemCheck(ItemObj* item, void*) {
    ItemObj* piece = EquipStarMenu::sLvUpEquipObj;
    return piece && piece->pBase && item && item->pBase && item != piece &&
           item->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG && item->pBase->type == 2 &&
           item->pBase->slot == piece->pBase->slot;
}

EquipTransferMenu::EquipTransferMenu()
    : byDirty(1), nPage(0), nChosenIndex(0), pFrame(nullptr) {
    s_transfer = this;
    pForm = FormLookup::Form("zhuanyi");
    if (!pForm) return;
    if (DComponent* c = FormLookup::Comp(pForm, "icon")) c->SetEvent(ClickEnhanceEquipIcon, this);
    if (DComponent* c = FormLookup::Comp(pForm, "icon2")) c->SetEvent(ClickTransferStoneIcon, this);
    if (DComponent* c = FormLookup::Comp(pForm, "huan")) c->SetEvent(ClickChangeEquip, this);
    pFrame = gfun_AttachEnhanceGrid(pForm, ClickTransferBagItem, this, TransferBagPageStep);
}

EquipTransferMenu::~EquipTransferMenu() {
    // The pointer is reset only by the menu it names, so destroying an older menu does not cut off
    // a newer one.
    if (s_transfer == this) s_transfer = nullptr;
}

// Looks the item up anew on each call, so callers must expect null and should not hold on to the
// result. Index 0 is reserved for no choice and never reaches the lookup.
ItemObj* EquipTransferMenu::GetChosen() const {
    if (nChosenIndex == 0 || !pChar || !pChar->itemCenter) return nullptr;
    return pChar->itemCenter->GetItemByIndex(nChosenIndex);
}

void EquipTransferMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

// The digits "30" stand in a literal of their own, since they would otherwise be read as part of
// the hex escape before them.
bool EquipTransferMenu::CheckCanOpen() {
    // "等级达到30级开启转移功能"
    return gfun_LevelGate(30, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "30\xbc\xb6\xbf\xaa\xc6\xf4\xd7\xaa\xd2\xc6\xb9\xa6\xc4\xdc");  // 等级达到30级开启转移功能
}

void EquipTransferMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    ItemObj* piece = EquipStarMenu::sLvUpEquipObj;
    SetItemToDCom(FormLookup::Comp(pForm, "icon"), piece);
    SetItemNameToDCom(FormLookup::Comp(pForm, "name"), piece);
    SetBagItemToDComByID(FormLookup::Comp(pForm, "icon2"), ItemCenter::kTransferStone, 1);
    ItemConfig* table = ItemConfig::GetInstance();
    // The caption joins the stone's name and the number needed, as in "name*3"; with no piece
    // selected the number is 0. If the item table lacks the stone, the caption is left as it was.
    if (ItemExBase* stone = table ? table->GetItemBase(uint16_t(ItemCenter::kTransferStone)) : nullptr)
        if (DComponent* c = FormLookup::Comp(pForm, "clname"))
            c->SetCaptionEx("%s*%d", 0, stone->name.c_str(), piece ? piece->GetTransferCost() : 0);
    // The gold is a fixed amount and does not depend on the piece.
    if (DComponent* c = FormLookup::Comp(pForm, "money")) c->SetCaptionEx("%d", 0, kGold);
    if (nPage == 0) UpdatePage(1);
    UpdatePage(nPage);
}

// Filtering runs again for each page drawn, against the selection at that moment, and the
// temporary list is freed once its items are in the slots.
void EquipTransferMenu::UpdatePage(int page) {
    xnList* candidates = xnList::Create();
    if (pChar && pChar->itemCenter) pChar->itemCenter->GetItemInBagByFilter(candidates, fun_cbTransferItemCheck, nullptr);
    gfun_DrawEnhancePage(pFrame, page, candidates);
    candidates->Free();
}

// A repeated report of the page already shown ends here without redrawing. Moving to the last
// page, 4, redraws pages 3 and 4.
void EquipTransferMenu::PageStep(int page) {
    int first = 0, last = 0;
    if (!gfun_EnhancePageStep(nPage, page, &first, &last)) return;
    for (int p = first; p <= last; ++p) UpdatePage(p);
}
