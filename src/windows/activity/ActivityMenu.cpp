#include "windows/activity/ActivityMenu.h"

#include "state/GameActivityCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

ActivityMenu::ActivityMenu() : nSel(0) {
    pForm = FormLookup::Form("huodong");
    FormLookup::Comp(pForm, "go");
    FormLookup::Comp(pForm, "down");
}

void ActivityMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    if (pChar && pChar->activityCenter) pChar->activityCenter->RequestForInfo();
}

void ActivityMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
