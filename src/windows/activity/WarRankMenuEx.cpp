#include "windows/activity/WarRankMenuEx.h"

#include <cstdio>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

WarRankMenuEx::WarRankMenuEx() : pForm(FormLookup::Form("jjc2")) {
    for (int r = 0; r < kRows; r++) {
        char name[8];
        std::snprintf(name, sizeof name, "x%d", r);
        FormLookup::Comp(pForm, name);
    }
}

void WarRankMenuEx::Open() {
    if (pForm) pForm->Open(1);
}

void WarRankMenuEx::Close() {
    if (pForm && pForm->bOpened) pForm->Close();
}

void WarRankMenuEx::Reflesh() {}
