#include "windows/activity/ACDegreeMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

ACDegreeMenu::ACDegreeMenu() : pFormTip(FormLookup::Form("huoyuetip")), nTipNoX(0), nTipTask(0) {
    pForm = FormLookup::Form("huoyue");
    for (const char* c : {"lq", "dt", "hyd", "xz1", "xz2", "xz3", "xz4"}) FormLookup::Comp(pForm, c);
    for (const char* c : {"txt", "go"}) FormLookup::Comp(pFormTip, c);
    if (DComponent* no = FormLookup::Comp(pFormTip, "no")) nTipNoX = no->nX;
}

void ACDegreeMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}

void ACDegreeMenu::CloseTip() {
    if (pFormTip) pFormTip->Close();
}
