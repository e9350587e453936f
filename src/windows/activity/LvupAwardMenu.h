#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Level-up gifts "jiangli3", third tab of the award tab group.
class LvupAwardMenu final : public TabMenuObj {
public:
    LvupAwardMenu();
    LvupAwardMenu(const LvupAwardMenu&) = delete;
    LvupAwardMenu& operator=(const LvupAwardMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
