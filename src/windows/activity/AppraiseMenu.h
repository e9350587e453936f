#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// The rating reward "pinglun", fourth tab of the activity tab group.
class AppraiseMenu final : public TabMenuObj {
public:
    AppraiseMenu();
    AppraiseMenu(const AppraiseMenu&) = delete;
    AppraiseMenu& operator=(const AppraiseMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
