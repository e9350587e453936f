#include "windows/trade/EquipTransferMenu.h"

#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"

EquipTransferMenu::EquipTransferMenu()
    : byDirty(1), nPage(0), pChosen(nullptr) {
    pForm = FormLookup::Form("zhuanyi");
}

void EquipTransferMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

bool EquipTransferMenu::CheckCanOpen() {
    // "等级达到30级开启转移功能"
    return gfun_LevelGate(30, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "30\xbc\xb6\xbf\xaa\xc6\xf4\xd7\xaa\xd2\xc6\xb9\xa6\xc4\xdc");
}

void EquipTransferMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
