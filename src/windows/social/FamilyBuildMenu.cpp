#include "windows/social/FamilyBuildMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FamilyBuildMenu::FamilyBuildMenu() : byDirty(1) { pForm = FormLookup::Form("juntuan4"); }

void FamilyBuildMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyBuildMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
