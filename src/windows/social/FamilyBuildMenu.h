#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Guild buildings "juntuan4", fourth tab of the guild tab group.
class FamilyBuildMenu final : public TabMenuObj {
public:
    FamilyBuildMenu();
    FamilyBuildMenu(const FamilyBuildMenu&) = delete;
    FamilyBuildMenu& operator=(const FamilyBuildMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
