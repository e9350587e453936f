#include "windows/trade/FastEatMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

FastEatMenu::FastEatMenu()
    : pForm(FormLookup::Form("ksjl")) {
}

void FastEatMenu::Open() {
    if (pForm) pForm->Open(2);
}

void FastEatMenu::Close() {
    if (pForm) pForm->Close();
}
