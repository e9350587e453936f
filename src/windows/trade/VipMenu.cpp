#include "windows/trade/VipMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

VipMenu::VipMenu()
    : pForm(FormLookup::Form("VIP")), byOpenLv(0), byPageLv(1), byDirty(1) {
}

void VipMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(1);
}

void VipMenu::Close() {
    if (pForm) pForm->Close();
}

void VipMenu::Refresh() { byDirty = 1; }

void VipMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
