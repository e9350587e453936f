#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The pet variation tab "cwbianyi" with up to four material pets.
class PetVariatMenu : public SlaveMenuObj {
public:
    PetVariatMenu();

    void Open(int nEffect) override;
    // A new pet picked in the carousel drops the chosen materials.
    void CFmEvent() override;
    bool CheckCanOpen() override;
    void Update();

    uint32_t dwMaterial[4];   // material pet ids, 0 = none
    int32_t nMaterialCnt;
    uint8_t byDirty;
};
