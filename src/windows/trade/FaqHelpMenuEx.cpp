#include "windows/trade/FaqHelpMenuEx.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FaqHelpMenuEx::FaqHelpMenuEx()
    : pForm(FormLookup::Form("bangzhu2")), byDirty(0), nTopic(0) {
    if (pForm) pForm->byZOrder = 3;
}

void FaqHelpMenuEx::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(2);
}

void FaqHelpMenuEx::Close() {
    if (pForm) pForm->Close();
}

void FaqHelpMenuEx::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
