#include "windows/trade/EquipInlayMenu.h"

#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipStarMenu.h"

EquipInlayMenu::EquipInlayMenu()
    : byDirty(1), nPage(0), pFormHelp(FormLookup::Form("baoshi2")) {
    pForm = FormLookup::Form("xiangqian");
}

void EquipInlayMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

bool EquipInlayMenu::CheckCanOpen() {
    // "等级达到25级开启镶嵌功能"
    return gfun_LevelGate(25, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "25\xbc\xb6\xbf\xaa\xc6\xf4\xcf\xe2\xc7\xb6\xb9\xa6\xc4\xdc");
}

void EquipInlayMenu::SetEquipItem(ItemObj* piece) {
    EquipStarMenu::sLvUpEquipObj = piece;
    byDirty = 1;
}

void EquipInlayMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
