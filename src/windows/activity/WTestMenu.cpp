#include "windows/activity/WTestMenu.h"

#include <cstdio>

#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

WTestMenu::WTestMenu() : pForm(FormLookup::Form("dati")), pRadio(nullptr) {
    DComponent* answers[4];
    int found = 0;
    for (int i = 0; i < 4; i++) {
        char name[4];
        std::snprintf(name, sizeof name, "k%d", i + 1);
        if ((answers[found] = FormLookup::Comp(pForm, name))) ++found;
    }
    if (found == 4) {
        pRadio = new CCtrlRadio(answers, 4);
        pRadio->SetSel(-1);
    }
    FormLookup::Comp(pForm, "close");
}

WTestMenu::~WTestMenu() { delete pRadio; }

void WTestMenu::Open() {
    if (pForm) pForm->Open(1);
}

void WTestMenu::Close() {
    if (pForm) pForm->Close();
}

void WTestMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
