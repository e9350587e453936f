#include "windows/social/MarrySkillMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

MarrySkillMenu::MarrySkillMenu() : byDirty(1) { pForm = FormLookup::Form("jiehun3"); }

void MarrySkillMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MarrySkillMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
