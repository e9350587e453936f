#include "windows/hud/ChangePNameMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

ChangePNameMenu::ChangePNameMenu()
    : nPet(0), byDirty(1) {
    pForm = FormLookup::Form("cwgaiming");
}

void ChangePNameMenu::Open(int pet) {
    if (!pForm || pet <= 0) return;
    nPet = pet;
    byDirty = 1;
    pForm->Open(2);
}

void ChangePNameMenu::Close() {
    if (pForm) pForm->Close();
}

void ChangePNameMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
