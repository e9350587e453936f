#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The pet strengthening tab "cwqianghua".
class PetStrengthenMenu : public SlaveMenuObj {
public:
    PetStrengthenMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void Update();

    uint8_t byDirty;
};
