/*
 * Lists the help topics and marks the chosen one, while a second menu, FaqHelpMenuEx, shows the
 * pages of that topic. Opening the form or clicking a row only records the state and sets
 * bRefresh; the next Update fills the list and opens the pages menu. Closing this menu closes the
 * other one too.
 */
#include "windows/trade/FaqHelpMenu.h"

#include "core/xnList.h"
#include "data/FaqHelpCfg.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/FaqHelpMenuEx.h"

namespace {

void ChickCloseEvent(InterfaceEvent* event, void* param) {
    if (!event || event->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<FaqHelpMenu*>(param)->Close();
}

// The pages menu is fetched anew on each use, and callers must handle null.
FaqHelpMenuEx* Pages() { return pMainMenu ? pMainMenu->pFaqHelpMenuEx : nullptr; }

}  // namespace

FaqHelpMenu::FaqHelpMenu() : pForm(FormLookup::Form("bangzhu")), bRefresh(false), nSelect(0) {
    static const char* const kRow[] = {"s1", "xuan"};
    if (DComponent* row = FormLookup::Comp(pForm, "s2")) {
        // The form's own "s2" component supplies position and row size. The height is six and a
        // half rows: with nH 40 that is 240 + 20 = 260.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, 6 * row->nH + row->nH / 2, "s2", kRow, 2)) {
            list->nSpace = 5;
            list->nPageSize = row->nH;
            list->SetEvent(ClickFaqListEvent);
        }
    }
    if (DComponent* close = FormLookup::Comp(pForm, "close")) close->SetEvent(ChickCloseEvent, this);
}

void FaqHelpMenu::Open() {
    if (!pForm) return;
    pForm->Open(1);
    bRefresh = true;
}

void FaqHelpMenu::Close() {
    if (pForm) pForm->Close();
    if (FaqHelpMenuEx* pages = Pages()) pages->Close();
    // The next opening therefore marks the first topic again.
    nSelect = 0;
}

void FaqHelpMenu::Update() {
    if (!pForm || !pForm->bOpened || !bRefresh) return;
    bRefresh = false;
    FaqHelpCfg* table = FaqHelpCfg::GetInstance();
    // A missing table counts as zero topics, so the loop never touches table when it is null.
    const int topics = table && table->pList ? table->pList->nCount : 0;
    if (CCtrlFrame* list = pForm->pFrame) {
        list->SetFPCnt(topics, false, false);
        for (int i = 0; i < topics; i++) {
            FaqHelpObj* topic = table->GetPage(i);
            list->SetFPCompCaption(i, "s1", topic ? topic->name.c_str() : "", 1);
            if (DComponent* mark = list->GetFPComp(i, "xuan")) mark->SetVisible(i == nSelect);
        }
    }
    if (FaqHelpMenuEx* pages = Pages()) pages->Open();
}

// The row goes to both menus, nSelect for the mark and nTopic for the pages. Nothing is drawn
// here: the next Update moves the mark and reopens the pages menu, which by then has the new
// topic.
void ClickFaqListEvent(int row, char*) {
    if (row < 0 || !pMainMenu) return;
    if (FaqHelpMenu* topics = pMainMenu->pFaqHelpMenu) {
        topics->nSelect = row;
        topics->bRefresh = true;
    }
    if (FaqHelpMenuEx* pages = Pages()) pages->nTopic = row;
}
