#include "windows/social/FamilyMemberMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FamilyMemberMenu::FamilyMemberMenu() : byDirty(1) { pForm = FormLookup::Form("juntuan2"); }

void FamilyMemberMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyMemberMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
