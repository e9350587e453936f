#include "windows/activity/OnlineAwardMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

OnlineAwardMenu::OnlineAwardMenu() : byDirty(1) { pForm = FormLookup::Form("jiangli1"); }

void OnlineAwardMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void OnlineAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
