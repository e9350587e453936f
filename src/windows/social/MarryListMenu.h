#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Seekers of a partner "jiehun1", tab 1 of the social tab group.
class MarryListMenu final : public TabMenuObj {
public:
    MarryListMenu();
    MarryListMenu(const MarryListMenu&) = delete;
    MarryListMenu& operator=(const MarryListMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;
    int32_t nSelect;
};
