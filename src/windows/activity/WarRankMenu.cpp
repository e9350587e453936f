#include "windows/activity/WarRankMenu.h"

#include <cstdio>

#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

WarRankMenu::WarRankMenu() : pForm(FormLookup::Form("jjc")), nSelect(0), byDirty(0), szLastName{}, pSel{} {
    for (int i = 0; pForm && i < kSlots; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "x%d", i + 1);
        pSel[i] = FormLookup::Comp(pForm, name);
    }
    for (const char* c : {"kaishi", "duihuan", "goumai", "ph", "jl"}) FormLookup::Comp(pForm, c);
}

void WarRankMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    Select(0);
    if (pChar) {
        pChar->SendCmd(50, 119);
        pChar->SendCmd(50, 78);
    }
    pForm->Open(1);
}

void WarRankMenu::Close() {
    if (pForm) pForm->Close();
}

void WarRankMenu::Select(int slot) {
    byDirty = 1;
    nSelect = slot;
    for (int i = 0; i < kSlots; i++)
        if (pSel[i]) pSel[i]->SetViewSpr(i == slot ? "BT_JJC_XUAN.png" : "");
}

void WarRankMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
