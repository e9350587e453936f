#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Monthly sign-in "jiangli2", second tab of the award tab group.
class MounthAwardMenu final : public TabMenuObj {
public:
    MounthAwardMenu();
    MounthAwardMenu(const MounthAwardMenu&) = delete;
    MounthAwardMenu& operator=(const MounthAwardMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
