#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The pet evolution tab "cwjinhua".
class PetExchangeMenu : public SlaveMenuObj {
public:
    PetExchangeMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void Update();

    uint8_t byDirty;
};
