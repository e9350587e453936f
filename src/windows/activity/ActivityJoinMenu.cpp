#include "windows/activity/ActivityJoinMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

ActivityJoinMenu::ActivityJoinMenu() : nSel(0), pForm(FormLookup::Form("huodong2")) {
    FormLookup::Comp(pForm, "go");
    FormLookup::Comp(pForm, "down");
}

void ActivityJoinMenu::OpenFrom() {
    if (pForm) pForm->Open(1);
}

void ActivityJoinMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}

void ActivityJoinMenu::CloseForm() {
    if (pForm) pForm->Close();
}
