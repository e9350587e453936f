#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Guild members "juntuan2", second tab of the guild tab group.
class FamilyMemberMenu final : public TabMenuObj {
public:
    FamilyMemberMenu();
    FamilyMemberMenu(const FamilyMemberMenu&) = delete;
    FamilyMemberMenu& operator=(const FamilyMemberMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
