/*
 * Shows the bag's skill books in a paged frame and sends the learn request for the chosen one.
 * FillBooks rebuilds pListBook from the item center, SelectedBook finds the choice again in the
 * fresh list, and Update draws the cells from the result. The choice is held as an item index
 * together with a position, so Open and the cell click set both. A click on a cell past the last
 * book asks a question that can lead to the mall.
 */
#include "windows/hud/PetSkillMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/xnList.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/SlaveCCenter.h"
#include "state/SlavePacket.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/MallMenu.h"

namespace {

constexpr int kBookKind = 4;
constexpr int kPages = PetSkillMenu::BOOK_CELLS / PetSkillMenu::BOOKS_PER_PAGE;
constexpr int kBookMode = 10;

}  // namespace

PetSkillMenu::PetSkillMenu()
    : SlaveMenuObj("cwskill", 0), nSelBook(0), pFormBook(FormLookup::Form("cwskil2")), pListBook(xnList::Create()),
      byDirty(1), nSelBookItem(0) {
    if (!pForm) return;
    if (DComponent* learn = FormLookup::Comp(pForm, "xuexi")) learn->SetEvent(ClickPetLearnButton, this);
    DComponent* page = FormLookup::Comp(pFormBook, "qq");
    if (!page) return;
    std::vector<DComponent*> cells;
    char name[8];
    for (const char* prefix : {"s", "sk"})
        for (int i = 1; i <= BOOKS_PER_PAGE; ++i) {
            // A page is made of up to twenty parts, s1 to s10 and sk1 to sk10, and a component
            // that is not found is left out.
            std::snprintf(name, sizeof name, "%s%d", prefix, i);
            if (DComponent* c = FormLookup::Comp(pFormBook, name)) cells.push_back(c);
        }
    CCtrlFrame* frame = new CCtrlFrame(page->nX, page->nY, page->nW, page->nH);
    // The form's earlier frame goes before its pointer is overwritten, or it would leak. Deleting
    // a null pointer does nothing.
    delete pFormBook->pFrame;
    pFormBook->pFrame = frame;
    frame->InitFParts(page, cells.data(), int(cells.size()));
    frame->nPageSize = page->nW;
    frame->SetFPCnt(kPages, true, false);
    frame->SetEventEx(CFPetSkillClick, this);
}

PetSkillMenu::~PetSkillMenu() { pListBook->Free(); }

void PetSkillMenu::Open(int effect) {
    if (!pForm) return;
    pForm->Open(uint8_t(effect));
    if (pFormBook) pFormBook->Open(1);
    // Position 0 with item index 0 means that nothing was chosen yet, so the first book counts as
    // the choice.
    nSelBook = 0;
    nSelBookItem = 0;
    byDirty = 1;
}

void PetSkillMenu::Close() {
    if (pFormBook) pFormBook->Close();
    if (pForm) pForm->Close();
}

void PetSkillMenu::FillBooks() {
    pListBook->Clear();
    if (pChar && pChar->itemCenter) pChar->itemCenter->GetItemsByKind(kBookKind, pListBook);
}

ItemObj* PetSkillMenu::SelectedBook() {
    FillBooks();
    for (int i = 0; i < pListBook->nCount; ++i) {
        ItemObj* book = static_cast<ItemObj*>(pListBook->pItems[i]);
        // A chosen item index decides alone, and the position counts only while that index is 0.
        // If the chosen book stood at 3 and the book at 1 leaves the bag, the match is found at 2
        // and nSelBook follows it.
        if (nSelBookItem ? book->GetVal(ItemObj::VAL_INDEX) == nSelBookItem : i == nSelBook) {
            nSelBook = i;
            return book;
        }
    }
    // No cell has position -1, so Update draws no choice mark once the chosen book is gone.
    if (nSelBookItem) nSelBook = -1;
    return nullptr;
}

void PetSkillMenu::Update() {
    if (!pFormBook || !pFormBook->bOpened || !pFormBook->pFrame) return;
    // Called for what it leaves behind: the refilled pListBook and the corrected nSelBook that the
    // loop below reads.
    SelectedBook();
    CCtrlFrame* frame = pFormBook->pFrame;
    char name[8];
    for (int i = 0; i < BOOK_CELLS; ++i) {
        // Cell 23 is component "sk4" on page 2, since 23 / 10 = 2 and 23 % 10 + 1 = 4.
        std::snprintf(name, sizeof name, "sk%d", i % BOOKS_PER_PAGE + 1);
        DComponent* cell = frame->GetFPComp(i / BOOKS_PER_PAGE, name);
        if (!cell) continue;
        if (i < pListBook->nCount) {
            // The quality frame and the choice mark share tag 1: the chosen book's mark replaces
            // its frame, and the redraw gives the mark back to the frame once another is chosen.
            SetItemToDCom(cell, static_cast<ItemObj*>(pListBook->pItems[i]));
            if (i == nSelBook) cell->SetAddSprByTag("MB_XZ1.png", -15, -15, 1, 100, 0, 10);
        } else {
            // An empty cell has to lose all that a book may have left there, including the picture
            // under tag 1.
            cell->SetEffect(0, 1);
            cell->SetViewSpr("");
            cell->SetCaption("", 1);
            cell->SetAddSprByTag("", -15, -15, 1, 100, 0, 10);
        }
    }
}

void CFPetSkillClick(int part, char* name, void* param) {
    auto* tab = static_cast<PetSkillMenu*>(param);
    // Lets the "sk" cells through and drops the plain "s" ones. A name without a number gives 0
    // from atoi and fails the range check below.
    if (!tab || !name || std::strncmp(name, "sk", 2) != 0) return;
    const int n = std::atoi(name + 2);
    if (n < 1 || n > PetSkillMenu::BOOKS_PER_PAGE) return;
    // Reverses the split made in Update: part 2 and "sk4" give 2 * 10 + 4 - 1 = 23.
    const int index = part * PetSkillMenu::BOOKS_PER_PAGE + n - 1;
    // Refilled here so that the index is tested against the bag at the moment of the click.
    tab->FillBooks();
    if (index >= tab->pListBook->nCount) {
        if (pMainMenu) pMainMenu->PopAskMsgBox(SlavePacket::kBookMissing, PetGoMallEvent2, tab, 5);
        return;
    }
    tab->nSelBook = index;
    tab->nSelBookItem = static_cast<ItemObj*>(tab->pListBook->pItems[index])->GetVal(ItemObj::VAL_INDEX);
    if (pMainMenu && pMainMenu->pItemInfoMenu)
        pMainMenu->pItemInfoMenu->Open(static_cast<ItemObj*>(tab->pListBook->pItems[index]), kBookMode);
}

void ClickPetLearnButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    auto* tab = static_cast<PetSkillMenu*>(param);
    ItemObj* book = tab->SelectedBook();
    // When SelectedBook finds nothing, the request carries index 0 and does not fall back to
    // another book.
    const int index = book ? book->GetVal(ItemObj::VAL_INDEX) : 0;
    if (pChar && pChar->slaveCenter) pChar->slaveCenter->RequestLearnSkill(tab->Selected(), index);
}

void PetGoMallEvent2(void*, int answer) {
    if (!pMainMenu) return;
    if (answer == 1) {
        if (pMainMenu->pMallMenu) pMainMenu->pMallMenu->Open();
    } else if (pMainMenu->pActivityTab) {
        pMainMenu->pActivityTab->Open(0, -1);
    }
}
