#include "windows/activity/LoginAwardMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

LoginAwardMenu::LoginAwardMenu() : byDirty(1) { pForm = FormLookup::Form("jiangli7"); }

void LoginAwardMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void LoginAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
