#include "windows/activity/ActivityMenu.h"

#include "ui/DForm.h"
#include "ui/DInterface.h"

ActivityMenu::ActivityMenu() : nSel(0) { pForm = pMainInterface ? pMainInterface->GetDForm("huodong") : nullptr; }

ActivityJoinMenu::ActivityJoinMenu()
    : nSel(0), pForm(pMainInterface ? pMainInterface->GetDForm("huodong2") : nullptr) {}

void ActivityJoinMenu::CloseForm() {
    if (pForm) pForm->Close();
}
