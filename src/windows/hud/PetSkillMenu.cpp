#include "windows/hud/PetSkillMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

PetSkillMenu::PetSkillMenu()
    : SlaveMenuObj("cwskill", 0), nSelBook(0), pFormBook(FormLookup::Form("cwskil2")), byDirty(1) {
}

void PetSkillMenu::Open(int effect) {
    if (!pForm) return;
    nSelBook = 0;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void PetSkillMenu::Close() {
    if (pForm) pForm->Close();
    if (pFormBook) pFormBook->Close();
}

void PetSkillMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
