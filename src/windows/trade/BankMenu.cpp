/*
 * Shows the bag and the warehouse in two forms opened together, each drawing its items through an
 * ItemGrid with pages. BankMenu owns the warehouse side and drives it, passing Open, Close and
 * Update on. Page callbacks reach the menu through s_pBank, item clicks through the parameter
 * given at binding. Each side redraws in Update when its byDirty is set, while a page step hands
 * the drawing function to the grid's StepTo.
 */
#include "windows/trade/BankMenu.h"

#include "windows/hud/DComDisplay.h"

#include "core/xnList.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/ItemGrid.h"

namespace {

// The grids' page callbacks carry no user value; there is one warehouse.
BankMenu* s_pBank = nullptr;

ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }

void BankBagPageStep(int page) {
    if (s_pBank) s_pBank->PageStep(page);
}

void BankPageStep(int page) {
    if (s_pBank) s_pBank->pBankEx->PageStep(page);
}

// Both sides: the tooltip of the clicked item in warehouse mode, which moves it.
void ClickGridItem(ItemGrid* grid, int part, char* name) {
    // Clicks whose name the grid does not take for a cell are dropped, and so are cells that hold
    // no item.
    if (!grid || !grid->IsCell(name)) return;
    DComponent* cell = grid->pFrame->GetFPComp(part, name);
    if (ItemObj* item = ItemOfDCom(cell)) ItemCenter::ShowItemTip(item, 1);
}

void ClickBankBagItem(int part, char* name, void* param) {
    if (param) ClickGridItem(static_cast<BankMenu*>(param)->pGrid, part, name);
}

void ClickBankItem(int part, char* name, void* param) {
    if (param) ClickGridItem(static_cast<BankMenuEx*>(param)->pGrid, part, name);
}

void ClickBankSortBag(InterfaceEvent* ev, void*) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && Items()) Items()->SortBag();
}

// Both callbacks would outlive the menu they lead to, so they are taken off before the grid is
// deleted. The frame is touched only if the form still holds it.
void Unbind(ItemGrid* grid, DForm* form) {
    if (grid->pFrame && form && form->pFrame == grid->pFrame) {
        grid->pFrame->SetEventEx(nullptr, nullptr);
        grid->pFrame->SetStepEvent(nullptr);
    }
}

}  // namespace

BankMenuEx::BankMenuEx() : byDirty(1), pForm(FormLookup::Form("cangku2")), nPage(0), pGrid(nullptr) {
    pGrid = new ItemGrid(pForm, "di4", "ck%d", kPageCells, kPages, 40, 150, 362, 338, 5, 367);
    if (!pGrid->pFrame) return;
    pGrid->pFrame->SetStepEvent(BankPageStep);
    pGrid->pFrame->SetEventEx(ClickBankItem, this);
}

BankMenuEx::~BankMenuEx() {
    Unbind(pGrid, pForm);
    delete pGrid;
}

void BankMenuEx::Open() {
    if (pForm) pForm->Open(1);
}

void BankMenuEx::Close() {
    if (pForm) pForm->Close();
}

void BankMenuEx::UpdatePage(int page) {
    ItemCenter* items = Items();
    if (!items) return;
    xnList* list = xnList::Create();
    items->GetItemInBankByPos(list);
    pGrid->DrawPage(page, list, -1);
    list->Free();
    // The dots of the warehouse pages sit on the bag form, hence the other form name.
    ItemGrid::Dots(FormLookup::Form("cangku"), "cp%d", page, kPages);
}

void BankMenuEx::PageStep(int page) {
    pGrid->StepTo(page, nPage, [this](int p, bool) { UpdatePage(p); });
}

void BankMenuEx::Update() {
    if (!byDirty) return;
    byDirty = 0;
    UpdatePage(nPage > 0 ? nPage : 0);
}

BankMenu::BankMenu()
    : byDirty(1), pForm(FormLookup::Form("cangku")), nPage(0), pBankEx(new BankMenuEx()), pGrid(nullptr) {
    // The warehouse side was built before this line; a page callback up to here finds null and
    // does nothing.
    s_pBank = this;
    pGrid = new ItemGrid(pForm, "di3", "bag%d", kPageCells, kPages, 470, 145, 460, 340, 5, 460);
    if (pGrid->pFrame) {
        pGrid->pFrame->SetStepEvent(BankBagPageStep);
        pGrid->pFrame->SetEventEx(ClickBankBagItem, this);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "zhengli")) c->SetEvent(ClickBankSortBag, this);
    static const char* const kParts[] = {"zuan", "jinbi", "money", "p1", "p2", "p3", "p4", "p5",
                                         "cp1", "cp2", "cp3", "cp4", "cp5"};
    for (const char* name : kParts) FormLookup::Comp(pForm, name);
}

BankMenu::~BankMenu() {
    // Cleared first, so a page callback during the teardown does nothing; a newer menu that has
    // registered itself is left in place.
    if (s_pBank == this) s_pBank = nullptr;
    Unbind(pGrid, pForm);
    delete pGrid;
    delete pBankEx;
}

void BankMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pBankEx->byDirty = 1;
    pForm->Open(1);
    pBankEx->Open();
}

void BankMenu::Close() {
    pBankEx->Close();
    if (pForm) pForm->Close();
}

void BankMenu::UpdatePage(int page) {
    ItemCenter* items = Items();
    if (!items) return;
    pGrid->DrawBagPage(page, items, -1);
    ItemGrid::Dots(pForm, "p%d", page, kPages);
}

void BankMenu::PageStep(int page) {
    pGrid->StepTo(page, nPage, [this](int p, bool) { UpdatePage(p); });
}

void BankMenu::Update() {
    // The bag form leads: if it was closed on its own, the warehouse form follows.
    if (pForm && !pForm->bOpened && pBankEx->pForm && pBankEx->pForm->bOpened) pBankEx->Close();
    // Returning here keeps both dirty flags set until the two forms are open.
    if (!pForm || !pForm->bOpened || !pBankEx->pForm || !pBankEx->pForm->bOpened) return;
    if (byDirty) {
        byDirty = 0;
        UpdatePage(nPage > 0 ? nPage : 0);
    }
    // The three balances are written at every update with both forms open, so a change of them
    // needs no dirty flag.
    if (pChar) {
        if (DComponent* c = pForm->GetComponent("zuan")) c->SetCaptionEx("%u", 1, pChar->rmb);
        if (DComponent* c = pForm->GetComponent("jinbi")) c->SetCaptionEx("%u", 1, pChar->money);
        if (DComponent* c = pForm->GetComponent("money")) c->SetCaptionEx("%u", 1, pChar->bindRmb);
    }
    pBankEx->Update();
}
