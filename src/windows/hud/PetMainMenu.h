#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The pet overview "chongwu", first tab of the pet tab group.
class PetMainMenu : public SlaveMenuObj {
public:
    PetMainMenu();

    void Open(int nEffect) override;

};
