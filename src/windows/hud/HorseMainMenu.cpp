#include "windows/hud/HorseMainMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

HorseMainMenu::HorseMainMenu()
    : SlaveMenuObj("zuoqi", 1) {
}

void HorseMainMenu::Open(int effect) {
    if (pForm) pForm->Open(uint8_t(effect));
}
