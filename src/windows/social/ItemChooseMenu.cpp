/*
 * Shows the player's bag page by page next to the worn equipment and hands a touched item to a
 * tooltip whose button carries out the choice. A caller configures the picker and then calls Open,
 * which marks it dirty; the next Update draws the currencies, the pages and the worn slots, and
 * Close drops the configuration. Swipes arrive through OnPageStep and fill pages by UpdatePage,
 * the same path Update takes. Items and amounts are read from pChar at drawing time, so bDirty
 * must be set after a change for it to show.
 */
#include "windows/social/ItemChooseMenu.h"

#include <cstdio>
#include <cstring>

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
#include "windows/hud/ItemGrid.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/UserParamMenu.h"

namespace {

// Worn slot 0 to 9 in the picker's components.
const char* const kEquipComp[ItemChooseMenu::kEquipSlots] = {"zb4", "zb2", "zb3", "zb1", "zb10",
                                                             "zb7", "zb6", "zb9", "zb8", "zb5"};
constexpr int kGridX = 445, kGridY = 145, kGridW = 485, kGridH = 340;
constexpr int kGridGap = 55, kGridStep = 510;

// The grid's paging callback carries no user value; there is one picker.
ItemChooseMenu* s_pPicker = nullptr;

// Equipment opens the equipment tooltip, anything else the item tooltip; with a choose
// callback the tooltip's button carries out the choice.
void OpenTip(ItemChooseMenu* picker, ItemObj* item) {
    if (!pMainMenu || !item || !item->pBase) return;
    const int mode = picker->GetTipMode();
    if (item->pBase->type == 2) {
        EquipInfoMenu* tip = pMainMenu->pEquipInfoMenu;
        if (!tip) return;
        tip->Open(item, mode);
        // The button sprites are read only together with a callback, which is why Close can leave
        // szBtnSpr as it is.
        if (picker->pfnChoose) {
            tip->SetCallBackEvent(picker->pfnChoose);
            tip->SetButtonSpr(picker->szBtnSpr[0], picker->szBtnSpr[1]);
        }
    } else {
        ItemInfoMenu* tip = pMainMenu->pItemInfoMenu;
        if (!tip) return;
        tip->Open(item, mode);
        if (picker->pfnChoose) {
            tip->SetCallBackEvent(picker->pfnChoose);
            tip->SetButtonSpr(picker->szBtnSpr[0], picker->szBtnSpr[1]);
        }
    }
}

// The frame reports the page and the touched slot's name; its item is the slot's tag.
void ClickBagSlot(int page, char* name, void* param) {
    ItemChooseMenu* picker = static_cast<ItemChooseMenu*>(param);
    if (!picker || !picker->pGrid || !picker->pGrid->IsCell(name) || !picker->pGrid->pFrame) return;
    DComponent* slot = picker->pGrid->pFrame->GetFPComp(page, name);
    if (slot) OpenTip(picker, ItemOfDCom(slot));
}

// A worn item is only shown, in the chat's mode.
void ClickWornSlot(InterfaceEvent* ev, void* param) {
    ItemChooseMenu* picker = static_cast<ItemChooseMenu*>(param);
    // Once SetType has given the picker a purpose, worn slots stop answering taps; Update can also
    // disable them through bLockEquip.
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !picker || !ev->pComponent || picker->nType != -1) return;
    ItemObj* item = ItemOfDCom(ev->pComponent);
    if (item && pMainMenu && pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Open(item, 7);
}

void ClickCloseButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<ItemChooseMenu*>(param)->Close();
}

// s_pPicker is set by the constructor and cleared by the destructor, so a step reported outside
// that lifetime is ignored. StepTo receives UpdatePage as a callback that fills the pages it asks
// for, with or without dots.
void OnPageStep(int page) {
    ItemChooseMenu* picker = s_pPicker;
    if (!picker || !picker->pGrid || page >= ItemChooseMenu::kPages) return;
    picker->pGrid->StepTo(page, picker->nPage, [picker](int p, bool dots) { picker->UpdatePage(p, dots); });
}

}  // namespace

// Without the form the constructor stops early: pGrid and the worn slots stay null, and the other
// methods test for that before drawing.
ItemChooseMenu::ItemChooseMenu()
    : bDirty(false),
      pForm(FormLookup::Form("xuanbag")),
      pEquip{},
      nPage(0),
      bLockEquip(false),
      pfnFilter(nullptr),
      pfnChoose(nullptr),
      pFilterContext(nullptr),
      nType(-1),
      szBtnSpr{},
      bCompact(false),
      pGrid(nullptr) {
    s_pPicker = this;
    if (!pForm) return;
    pForm->byZOrder = FORM_ZORDER_CHAT_TIP;
    for (int i = 0; i < kEquipSlots; i++)
        if ((pEquip[i] = FormLookup::Comp(pForm, kEquipComp[i]))) pEquip[i]->SetEvent(ClickWornSlot, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "close")) cp->SetEvent(ClickCloseButton, this);
    pGrid = new ItemGrid(pForm, "di3", "bag%d", kSlots, kPages, kGridX, kGridY, kGridW, kGridH, kGridGap, kGridStep);
    CCtrlFrame* frame = pGrid->pFrame;
    if (!frame) return;
    frame->SetStepEvent(OnPageStep);
    frame->SetEventEx(ClickBagSlot, this);
}

ItemChooseMenu::~ItemChooseMenu() {
    if (s_pPicker == this) s_pPicker = nullptr;
    delete pGrid;
}

void ItemChooseMenu::SetType(int type) { nType = type; }

void ItemChooseMenu::SetFilter(FilterFn filter, void* context) {
    pfnFilter = filter;
    pFilterContext = context;
}

void ItemChooseMenu::SetLockEquip(bool lock) { bLockEquip = lock; }

void ItemChooseMenu::SetChooseCallback(ChooseFn callback) { pfnChoose = callback; }

void ItemChooseMenu::SetButtonSpr(const char* spr1, const char* spr2) {
    szBtnSpr[0] = spr1;
    szBtnSpr[1] = spr2;
}

void ItemChooseMenu::Open() {
    if (!pForm) return;
    // The page number and the frame's horizontal offsets go back to zero together; otherwise the
    // frame could stand on one page while Update fills another.
    nPage = 0;
    if (pForm->pFrame) pForm->pFrame->nGoX = pForm->pFrame->nMoveX = 0;
    bDirty = true;
    pForm->Open(2);
}

void ItemChooseMenu::Close() {
    nType = -1;
    pfnChoose = nullptr;
    pfnFilter = nullptr;
    pFilterContext = nullptr;
    bLockEquip = false;
    bCompact = false;
    if (pForm) pForm->Close();
}

// k counts from 1 while the grid's cells count from 0: slot 20 of a page is cell 19.
DComponent* ItemChooseMenu::GetSlot(int page, int k) { return pGrid ? pGrid->Cell(page, k - 1) : nullptr; }

void ItemChooseMenu::Update() {
    // A dirty flag raised while the form is closed is kept, since it is cleared only past this
    // test.
    if (!pForm || !pForm->bOpened || !bDirty) return;
    bDirty = false;
    UserParamMenu::DrawModel(pForm);
    if (pChar) {
        if (DComponent* cp = FormLookup::Comp(pForm, "zuan")) cp->SetCaptionEx("%u", 1, pChar->rmb);
        if (DComponent* cp = FormLookup::Comp(pForm, "jinbi")) cp->SetCaptionEx("%u", 1, pChar->money);
        if (DComponent* cp = FormLookup::Comp(pForm, "money")) cp->SetCaptionEx("%u", 1, pChar->bindRmb);
        if (DComponent* cp = FormLookup::Comp(pForm, "zd")) cp->SetCaptionEx("%d", 1, pChar->GetScore());
    }
    // The next page is filled too, ready for the swipe.
    if (nPage == 0) UpdatePage(1, false);
    // The current page goes last with dots true, so the dots mark it and not the page prepared
    // ahead.
    UpdatePage(nPage, true);
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    for (int slot = 0; slot < kEquipSlots; slot++) {
        SetItemToDCom(pEquip[slot], items ? items->GetEquipBySlot(slot) : nullptr);
        if (pEquip[slot]) pEquip[slot]->SetEnable(!bLockEquip);
    }
}

void ItemChooseMenu::UpdatePage(int page, bool dots) {
    if (!pGrid || page < 0 || page >= kPages) return;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    // The page is first drawn without items, from the bag's size alone; the items are laid over it
    // below, so with no player a page without items remains.
    pGrid->DrawPage(page, nullptr, items ? items->nBagSize : 0);
    if (items) {
        xnList* list = xnList::Create();
        if (pfnFilter)
            items->GetItemInBagByFilter(list, pfnFilter, pFilterContext);
        else
            items->GetItemInBagByPos(list);
        const int first = page * kSlots;
        for (int i = 0; i < list->nCount; i++) {
            ItemObj* item = static_cast<ItemObj*>(list->pItems[i]);
            // In compact mode the place is the rank in the list, else the item's own position.
            // Admitted items at positions 3, 17 and 42 take places 0, 1 and 2, all on page 0, when
            // packed; unpacked, 42 falls on page 2, which covers 40 to 59.
            const int place = bCompact ? i : item->GetVal(ItemObj::VAL_POS);
            if (place >= first && place < first + kSlots) SetItemToDCom(pGrid->CellAt(place), item);
        }
        list->Free();
    }
    if (dots) ItemGrid::Dots(pForm, "p%d", page, kPages);
}
