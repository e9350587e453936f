#include "windows/hud/SelObjHandleMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

SelObjHandleMenu::SelObjHandleMenu()
    : pForm(FormLookup::Form("mubiao")) {
}

void SelObjHandleMenu::Open() {
    if (pForm) pForm->Open(2);
}
