#include "windows/hud/SlaveInfoMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

SlaveInfoMenu::SlaveInfoMenu()
    : pForm(FormLookup::Form("zb3")), nBaseId(0) {
}

void SlaveInfoMenu::OpenByID(int id) {
    if (!pForm) return;
    nBaseId = id;
    pForm->Open(1);
}
