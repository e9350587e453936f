#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Guild information "juntuan1", first tab of the guild tab group.
class FamilyInfoMenu final : public TabMenuObj {
public:
    FamilyInfoMenu();
    FamilyInfoMenu(const FamilyInfoMenu&) = delete;
    FamilyInfoMenu& operator=(const FamilyInfoMenu&) = delete;

    // Asks for the guild information (51/7) and opens.
    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;
};
