#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class DComponent;

// The mount overview "zuoqi", first tab of the mount tab group.
class HorseMainMenu : public SlaveMenuObj {
public:
    HorseMainMenu();

    void Open(int nEffect) override;

};
