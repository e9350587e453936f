#include "windows/trade/EquipBoreMenu.h"

#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipStarMenu.h"

EquipBoreMenu::EquipBoreMenu()
    : byDirty(1) {
    pForm = FormLookup::Form("dakong");
}

void EquipBoreMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

bool EquipBoreMenu::CheckCanOpen() {
    // "等级达到25级开启打孔功能"
    return gfun_LevelGate(25, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "25\xbc\xb6\xbf\xaa\xc6\xf4\xb4\xf2\xbf\xd7\xb9\xa6\xc4\xdc");
}

void EquipBoreMenu::SetEquipItem(ItemObj* piece) {
    EquipStarMenu::sLvUpEquipObj = piece;
    byDirty = 1;
}

void EquipBoreMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
