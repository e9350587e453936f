#include "windows/hud/UserTitleMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

UserTitleMenu::UserTitleMenu()
    : byDirty(1), pEquip{} {
    pForm = FormLookup::Form("chenghao");
    for (int i = 0; i < 10; i++) pEquip[i] = FormLookup::Comp(pForm, szEquipComp[i]);
}

void UserTitleMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void UserTitleMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
