#include "windows/trade/RechargeMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

RechargeMenu::RechargeMenu()
    : pForm(FormLookup::Form("chongzhi")), byDirty(1) {
}

void RechargeMenu::OpenForm(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void RechargeMenu::Close() {
    if (pForm) pForm->Close();
}

void RechargeMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
