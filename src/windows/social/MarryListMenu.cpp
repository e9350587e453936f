#include "windows/social/MarryListMenu.h"

#include "core/xnList.h"
#include "state/MarryClient.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MainMenu.h"

MarryListMenu::MarryListMenu() : byDirty(1), nSelect(0) {
    pForm = FormLookup::Form("jiehun1");
    DComponent* row = FormLookup::Comp(pForm, "n1");
    static const char* const kRow[] = {"xz", "x1", "name", "job", "lv", "org", "gender"};
    if (row) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, 6 * row->nH, "n1", kRow, 7))
            list->nPageSize = row->nH;
    }
    for (const char* c : {"st", "qx", "sl"}) FormLookup::Comp(pForm, c);
}

void MarryListMenu::Open(int nEffect) {
    MarryClient* marry = pChar ? pChar->marryClient : nullptr;
    if (marry && marry->pListMarry->nCount > 0) {
        if (pMainMenu && pMainMenu->pMarryTab) pMainMenu->pMarryTab->Open(nEffect, 0);
        return;
    }
    byDirty = 1;
    if (marry) marry->GetRequestList();
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MarryListMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
