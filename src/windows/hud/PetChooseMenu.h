#pragma once

#include "windows/hud/RecordChooseMenu.h"

// The pet picker "xuancw" of the pet tabs (evolution and variation materials).
class PetChooseMenu : public RecordChooseMenu {
public:
    PetChooseMenu();
};
