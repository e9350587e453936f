#include "windows/activity/MCAwardMenu.h"

#include "ui/DForm.h"
#include "ui/DInterface.h"

MCAwardMenu::MCAwardMenu() : pForm(pMainInterface ? pMainInterface->GetDForm("fuben2") : nullptr) {}

void MCAwardMenu::CloseForm() {
    if (pForm) pForm->Close();
}
