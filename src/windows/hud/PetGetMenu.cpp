#include "windows/hud/PetGetMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

PetGetMenu::PetGetMenu()
    : byDirty(1) {
    pForm = FormLookup::Form("cwchoujiang");
}

void PetGetMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(2);
}

void PetGetMenu::Close() {
    if (pForm) pForm->Close();
}

void PetGetMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
