#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Couple information "jiehun2", first tab of the marriage tab group.
class MarryInfoMenu final : public TabMenuObj {
public:
    MarryInfoMenu();
    MarryInfoMenu(const MarryInfoMenu&) = delete;
    MarryInfoMenu& operator=(const MarryInfoMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
