#include "windows/hud/PetMainMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

PetMainMenu::PetMainMenu()
    : SlaveMenuObj("chongwu", 0) {
}

void PetMainMenu::Open(int effect) {
    if (pForm) pForm->Open(uint8_t(effect));
}
