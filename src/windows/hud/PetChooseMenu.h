#pragma once

#include "windows/hud/RecordChooseMenu.h"

struct InterfaceEvent;

// The pet picker "xuancw" of the variation tab: resting pets only.
class PetChooseMenu : public RecordChooseMenu {
public:
    PetChooseMenu();
};

void CFmPetChooseEvent(int nRow, char* szName, void* pParam);
void ClickPetChooseOKButton(InterfaceEvent* pEvent, void* pParam);
