#include "windows/hud/ShowPetGetMenu.h"

#include "core/xnList.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include <cstdio>

ShowPetGetMenu::ShowPetGetMenu()
    : pListResult(xnList::Create()), pForm(FormLookup::Form("cwhuode")) {
    for (int i = 0; i < 10; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "sk%d", i + 1);
        pIcon[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "s%d", i + 1);
        pName[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "gezi%d", i + 1);
        pCell[i] = FormLookup::Comp(pForm, name);
    }
}

ShowPetGetMenu::~ShowPetGetMenu() {
    pListResult->Free();
}

void ShowPetGetMenu::ReFreshMenu() {
    while (pListResult->nCount > 0) pListResult->Delete(0);
    for (int i = 0; i < 10; i++) {
        if (pIcon[i]) pIcon[i]->SetViewSpr("");
        if (pName[i]) pName[i]->SetCaption("", 1);
    }
}

void ShowPetGetMenu::Open() {
    if (pForm) pForm->Open(2);
}
