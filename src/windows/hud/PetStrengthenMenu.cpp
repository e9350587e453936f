#include "windows/hud/PetStrengthenMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

PetStrengthenMenu::PetStrengthenMenu()
    : SlaveMenuObj("cwqianghua", 0), byDirty(1) {
}

void PetStrengthenMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void PetStrengthenMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

bool PetStrengthenMenu::CheckCanOpen() {
    // "等级达到20级开启强化功能"
    return gfun_LevelGate(20, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "20\xbc\xb6\xbf\xaa\xc6\xf4\xc7\xbf\xbb\xaf\xb9\xa6\xc4\xdc");
}
