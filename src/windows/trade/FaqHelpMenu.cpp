#include "windows/trade/FaqHelpMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FaqHelpMenu::FaqHelpMenu()
    : pForm(FormLookup::Form("bangzhu")), byDirty(0), nSel(0) {
}

void FaqHelpMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(2);
}

void FaqHelpMenu::Close() {
    if (pForm) pForm->Close();
}

void FaqHelpMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
