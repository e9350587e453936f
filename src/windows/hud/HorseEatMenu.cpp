#include "windows/hud/HorseEatMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

HorseEatMenu::HorseEatMenu()
    : SlaveMenuObj("zqtuanshi", 1), dwMaterial{}, nMaterialCnt(0), byDirty(1) {
}

void HorseEatMenu::Open(int effect) {
    if (!pForm) return;
    CFmEvent();
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void HorseEatMenu::CFmEvent() {
    for (uint32_t& id : dwMaterial) id = 0;
    nMaterialCnt = 0;
    byDirty = 1;
}

void HorseEatMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

bool HorseEatMenu::CheckCanOpen() {
    // "等级达到45级开启吞噬功能"
    return gfun_LevelGate(45, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "45\xbc\xb6\xbf\xaa\xc6\xf4\xcd\xcc\xca\xc9\xb9\xa6\xc4\xdc");
}
