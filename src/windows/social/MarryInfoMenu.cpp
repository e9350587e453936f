#include "windows/social/MarryInfoMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

MarryInfoMenu::MarryInfoMenu() : byDirty(1) { pForm = FormLookup::Form("jiehun2"); }

void MarryInfoMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MarryInfoMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
