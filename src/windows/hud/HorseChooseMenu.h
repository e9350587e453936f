#pragma once

#include "windows/hud/RecordChooseMenu.h"

// The mount picker "xuanzq" of the devouring tab.
class HorseChooseMenu : public RecordChooseMenu {
public:
    HorseChooseMenu();
};
