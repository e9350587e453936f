#include "windows/social/MRequestMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

MRequestMenu::MRequestMenu() : pForm(FormLookup::Form("shitu3")), nSelect(0) {
    FormLookup::Comp(pForm, "ok");
    FormLookup::Comp(pForm, "no");
}

void MRequestMenu::Open() {
    if (pForm) pForm->Open(2);
}

void MRequestMenu::Close() {
    if (pForm) pForm->Close();
}

void MRequestMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
