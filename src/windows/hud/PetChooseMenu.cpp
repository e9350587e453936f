/*
 * Ties the form "xuancw" to the picker logic of RecordChooseMenu: a click on a row of the frame
 * goes to RowClick and a click on "ok" to ClickOk, with this object as the user value.
 */
#include "windows/hud/PetChooseMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

PetChooseMenu::PetChooseMenu() : RecordChooseMenu("xuancw", true) {
    if (!pForm) return;
    if (pForm->pFrame) pForm->pFrame->SetEventEx(CFmPetChooseEvent, this);
    if (DComponent* ok = pForm->GetComponent("ok")) ok->SetEvent(ClickPetChooseOKButton, this);
}

void CFmPetChooseEvent(int row, char*, void* param) {
    if (param) static_cast<PetChooseMenu*>(param)->RowClick(row);
}

void ClickPetChooseOKButton(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<PetChooseMenu*>(param)->ClickOk();
}
