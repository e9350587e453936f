#include "windows/hud/UserParamMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

UserParamMenu::UserParamMenu()
    : byDirty(1), pEquip{} {
    pForm = FormLookup::Form("information");
    for (int i = 0; i < 10; i++) pEquip[i] = FormLookup::Comp(pForm, szEquipComp[i]);
}

void UserParamMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void UserParamMenu::Close() {
    if (pForm) pForm->Close();
}

void UserParamMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
