#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The mount devouring tab "zqtuanshi" with up to four material mounts.
class HorseEatMenu : public SlaveMenuObj {
public:
    HorseEatMenu();

    void Open(int nEffect) override;
    void CFmEvent() override;
    bool CheckCanOpen() override;
    void Update();

    uint32_t dwMaterial[4];
    int32_t nMaterialCnt;
    uint8_t byDirty;
};
