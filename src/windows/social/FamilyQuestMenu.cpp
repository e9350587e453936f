#include "windows/social/FamilyQuestMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FamilyQuestMenu::FamilyQuestMenu() : byDirty(1) { pForm = FormLookup::Form("juntuan5"); }

void FamilyQuestMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyQuestMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
