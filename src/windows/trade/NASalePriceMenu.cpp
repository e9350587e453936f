#include "windows/trade/NASalePriceMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

NASalePriceMenu::NASalePriceMenu()
    : pForm(FormLookup::Form("xuanjs")), nCount(0), nPrice(0), pItem(nullptr) {
}

void NASalePriceMenu::OpenForm(ItemObj* item) {
    if (!pForm || !item) return;
    pItem = item;
    nCount = nPrice = 0;
    pForm->Open(2);
}

void NASalePriceMenu::Close() {
    if (pForm) pForm->Close();
    pItem = nullptr;
}
