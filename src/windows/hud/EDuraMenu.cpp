#include "windows/hud/EDuraMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

EDuraMenu::EDuraMenu()
    : pForm(FormLookup::Form("xiuli2")), pFormFix(FormLookup::Form("xiuli")), byDirty(1) {
}

void EDuraMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(1);
}

void EDuraMenu::Close() {
    if (pForm) pForm->Close();
    if (pFormFix) pFormFix->Close();
}

void EDuraMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
