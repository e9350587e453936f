#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Online gifts "jiangli1", first tab of the award tab group.
class OnlineAwardMenu final : public TabMenuObj {
public:
    OnlineAwardMenu();
    OnlineAwardMenu(const OnlineAwardMenu&) = delete;
    OnlineAwardMenu& operator=(const OnlineAwardMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
