#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The pet skill tab "cwskill" with its book list "cwskil2".
class PetSkillMenu : public SlaveMenuObj {
public:
    PetSkillMenu();

    void Open(int nEffect) override;
    void Close() override;
    void Update();

    int32_t nSelBook;
    DForm* pFormBook;   // "cwskil2"
    uint8_t byDirty;
};
