#include "windows/social/WarMessageMenu.h"

#include <cstdio>
#include <cstdlib>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

WarMessageMenu::WarMessageMenu()
    : pForm(FormLookup::Form("gonggao1")), pLine{}, pBack{}, dwExpire{}, szPending(nullptr), dwGapTick(0) {
    for (int i = 0; i < kLines; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "gonggao%d", i + 1);
        pLine[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "di%d", i + 1);
        pBack[i] = FormLookup::Comp(pForm, name);
        if (pLine[i]) {
            pLine[i]->SetCaption("", 1);
            pLine[i]->SetVisible(false);
            pLine[i]->SetSprColor(255, 192, 0);
        }
        if (pBack[i]) pBack[i]->SetVisible(false);
    }
}

WarMessageMenu::~WarMessageMenu() { std::free(szPending); }

void WarMessageMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
