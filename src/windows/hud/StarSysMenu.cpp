#include "windows/hud/StarSysMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

StarSysMenu::StarSysMenu()
    : pForm(FormLookup::Form("xingchen")), pSelect(nullptr), nPage(-1), wStarLv(0), byDirty(1) {
}

void StarSysMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(2);
}

void StarSysMenu::Close() {
    if (pForm) pForm->Close();
}

void StarSysMenu::SetStarLv(unsigned char star) {
    wStarLv = star;
    byDirty = 1;
}

void StarSysMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
