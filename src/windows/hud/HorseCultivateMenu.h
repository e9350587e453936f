#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The mount cultivation tab "zqpeiyang".
class HorseCultivateMenu : public SlaveMenuObj {
public:
    HorseCultivateMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void Update();

    uint8_t byDirty;
};
