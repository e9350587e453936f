#include "windows/social/MarryListMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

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
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MarryListMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
