#include "windows/hud/FastSellMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FastSellMenu::FastSellMenu()
    : byDirty(1) {
    pForm = FormLookup::Form("KSCS");
}

void FastSellMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(1);
}

void FastSellMenu::Close() {
    if (pForm) pForm->Close();
}

void FastSellMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
