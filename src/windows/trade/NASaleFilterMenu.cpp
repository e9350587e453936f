#include "windows/trade/NASaleFilterMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

NASaleFilterMenu::NASaleFilterMenu()
    : pForm(FormLookup::Form("jishou3")), nType(-1) {
}

void NASaleFilterMenu::OpenForm(int type, int x, int y) {
    if (!pForm) return;
    nType = type;
    pForm->SetPos(x, y, 0);
    pForm->Open(1);
}
