#include "windows/activity/MCAwardMenu.h"

#include <cstdio>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

MCAwardMenu::MCAwardMenu()
    : pForm(FormLookup::Form("fuben2")), wCopyID(0), byRating(0), wCardItem{}, nOpened(0), bItemArrived(false) {
    for (int i = 0; i < kCards; i++)
        for (const char* part : {"g%d", "a%d", "d%d", "n%d"}) {
            char name[8];
            std::snprintf(name, sizeof name, part, i + 1);
            FormLookup::Comp(pForm, name);
        }
    for (const char* c : {"ok", "close", "quan"}) FormLookup::Comp(pForm, c);
    if (DComponent* time = FormLookup::Comp(pForm, "time")) {
        time->nFontSize = 22;
        time->SetSprColor(0, 222, 0);
    }
}

void MCAwardMenu::CloseForm() {
    if (pForm) pForm->Close();
}

void MCAwardMenu::OpenForm(unsigned short copyId, unsigned char rating) {
    wCopyID = copyId;
    byRating = rating;
    for (uint16_t& item : wCardItem) item = 0;
    nOpened = 0;
    bItemArrived = false;
    if (pForm) pForm->Open(1);
}

void MCAwardMenu::SetCardItem(unsigned long item) {
    if (nOpened >= kCards) return;
    wCardItem[nOpened++] = uint16_t(item);
    bItemArrived = true;
}

void MCAwardMenu::SetCardItems(unsigned long* items, int count) {
    for (int i = 0; items && i < count && nOpened < kCards; i++) wCardItem[nOpened++] = uint16_t(items[i]);
    bItemArrived = true;
}

void MCAwardMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
