#include "windows/hud/PetExchangeMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

PetExchangeMenu::PetExchangeMenu()
    : SlaveMenuObj("cwjinhua", 0), byDirty(1) {
}

void PetExchangeMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void PetExchangeMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

bool PetExchangeMenu::CheckCanOpen() {
    // "等级达到30级开启进化功能"
    return gfun_LevelGate(30, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "30\xbc\xb6\xbf\xaa\xc6\xf4\xbd\xf8\xbb\xaf\xb9\xa6\xc4\xdc");
}
