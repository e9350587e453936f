#include "windows/activity/GreenModeMenu.h"

#include "ui/DForm.h"
#include "ui/DInterface.h"

GreenModeMenu::GreenModeMenu() : pForm(pMainInterface ? pMainInterface->GetDForm("meng") : nullptr) {}

void GreenModeMenu::OpenForm(uint8_t effect) {
    if (pForm) pForm->Open(effect);
}

void GreenModeMenu::CloseForm() {
    if (pForm) pForm->Close();
}
