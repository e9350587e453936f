#include "windows/social/MapCopyMenu.h"

#include "ui/DForm.h"
#include "ui/DInterface.h"

MapCopyMenu::MapCopyMenu() : pForm(pMainInterface ? pMainInterface->GetDForm("fuben") : nullptr) {}

void MapCopyMenu::CloseForm() {
    if (pForm) pForm->Close();
}
