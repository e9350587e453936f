#include "windows/activity/LvupAwardMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

LvupAwardMenu::LvupAwardMenu() : byDirty(1) { pForm = FormLookup::Form("jiangli3"); }

void LvupAwardMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void LvupAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
