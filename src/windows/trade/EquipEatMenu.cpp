#include "windows/trade/EquipEatMenu.h"

#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"

EquipEatMenu::EquipEatMenu()
    : byDirty(1), nPage(0), pFastEat(new FastEatMenu()) {
    pForm = FormLookup::Form("jinglian");
}

EquipEatMenu::~EquipEatMenu() {
    delete pFastEat;
}

void EquipEatMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

bool EquipEatMenu::CheckCanOpen() {
    // "等级达到29级开启精炼功能"
    return gfun_LevelGate(29, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "29\xbc\xb6\xbf\xaa\xc6\xf4\xbe\xab\xc1\xb6\xb9\xa6\xc4\xdc");
}

void EquipEatMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
