#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The mount feeding tab "zqweiyang": two foods, 20002 and 20003.
class HorseFeedMenu : public SlaveMenuObj {
public:
    HorseFeedMenu();

    void Open(int nEffect) override;
    void Update();

    uint8_t byFood;   // 0 = item 20002, 1 = item 20003
    uint8_t byDirty;
};
