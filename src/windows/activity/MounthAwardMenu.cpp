#include "windows/activity/MounthAwardMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

MounthAwardMenu::MounthAwardMenu() : byDirty(1) { pForm = FormLookup::Form("jiangli2"); }

void MounthAwardMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MounthAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
