#include "windows/hud/HorseFeedMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

HorseFeedMenu::HorseFeedMenu()
    : SlaveMenuObj("zqweiyang", 1), byFood(0), byDirty(1) {
}

void HorseFeedMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void HorseFeedMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
