#include "windows/hud/HorseCultivateMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

HorseCultivateMenu::HorseCultivateMenu()
    : SlaveMenuObj("zqpeiyang", 1), byDirty(1) {
}

void HorseCultivateMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void HorseCultivateMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

bool HorseCultivateMenu::CheckCanOpen() {
    // "等级达到35级开启培养功能"
    return gfun_LevelGate(35, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "35\xbc\xb6\xbf\xaa\xc6\xf4\xc5\xe0\xd1\xf8\xb9\xa6\xc4\xdc");
}
