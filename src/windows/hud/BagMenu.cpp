#include "windows/hud/BagMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

const char* const szEquipComp[10] = {"zb4", "zb2", "zb3", "zb1", "zb10", "zb7", "zb6", "zb9", "zb8", "zb5"};

BagMenu::BagMenu()
    : byDirty(1), pEquip{}, nPage(0) {
    pForm = FormLookup::Form("bag");
    for (int i = 0; i < 10; i++) pEquip[i] = FormLookup::Comp(pForm, szEquipComp[i]);
}

void BagMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void BagMenu::Close() {
    if (pForm) pForm->Close();
}

void BagMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
