#include "windows/trade/EquipStarMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

ItemObj* EquipStarMenu::sLvUpEquipObj = nullptr;

EquipStarMenu::EquipStarMenu()
    : byDirty(1), pFormHelp(FormLookup::Form("lianxing2")) {
    pForm = FormLookup::Form("lianxing");
}

void EquipStarMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void EquipStarMenu::SetEquipItem(ItemObj* piece) {
    sLvUpEquipObj = piece;
    byDirty = 1;
}

void EquipStarMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
