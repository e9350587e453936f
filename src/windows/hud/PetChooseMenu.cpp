#include "windows/hud/PetChooseMenu.h"

PetChooseMenu::PetChooseMenu() : RecordChooseMenu("xuancw") {}
