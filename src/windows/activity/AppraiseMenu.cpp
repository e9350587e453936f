#include "windows/activity/AppraiseMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

AppraiseMenu::AppraiseMenu() : byDirty(1) { pForm = FormLookup::Form("pinglun"); }

void AppraiseMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void AppraiseMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
