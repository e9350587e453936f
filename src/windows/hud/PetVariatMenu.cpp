#include "windows/hud/PetVariatMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

PetVariatMenu::PetVariatMenu()
    : SlaveMenuObj("cwbianyi", 0), dwMaterial{}, nMaterialCnt(0), byDirty(1) {
}

void PetVariatMenu::Open(int effect) {
    if (!pForm) return;
    CFmEvent();
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void PetVariatMenu::CFmEvent() {
    for (uint32_t& id : dwMaterial) id = 0;
    nMaterialCnt = 0;
    byDirty = 1;
}

void PetVariatMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

bool PetVariatMenu::CheckCanOpen() {
    // "等级达到40级开启变异功能"
    return gfun_LevelGate(40, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "40\xbc\xb6\xbf\xaa\xc6\xf4\xb1\xe4\xd2\xec\xb9\xa6\xc4\xdc");
}
