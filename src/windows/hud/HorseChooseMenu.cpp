/*
 * Wires the picker's row clicks and its "ok" button to RowClick and ClickOk, with the menu itself
 * as the user value; when the form is missing, the constructor returns before wiring anything.
 */
#include "windows/hud/HorseChooseMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

HorseChooseMenu::HorseChooseMenu() : RecordChooseMenu("xuanzq", false) {
    if (!pForm) return;
    if (pForm->pFrame) pForm->pFrame->SetEventEx(CFmHorseChooseEvent, this);
    if (DComponent* ok = pForm->GetComponent("ok")) ok->SetEvent(ClickHorseChooseOKButton, this);
}

void CFmHorseChooseEvent(int row, char*, void* param) {
    if (param) static_cast<HorseChooseMenu*>(param)->RowClick(row);
}

void ClickHorseChooseOKButton(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<HorseChooseMenu*>(param)->ClickOk();
}
