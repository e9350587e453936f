#include "windows/social/FamilySkillMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FamilySkillMenu::FamilySkillMenu() : byDirty(1) { pForm = FormLookup::Form("juntuan3"); }

void FamilySkillMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilySkillMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
