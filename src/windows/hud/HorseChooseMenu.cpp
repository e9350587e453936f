#include "windows/hud/HorseChooseMenu.h"

HorseChooseMenu::HorseChooseMenu() : RecordChooseMenu("xuanzq") {}
