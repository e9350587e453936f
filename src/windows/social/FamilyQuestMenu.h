#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Guild quest "juntuan5", fifth tab of the guild tab group.
class FamilyQuestMenu final : public TabMenuObj {
public:
    FamilyQuestMenu();
    FamilyQuestMenu(const FamilyQuestMenu&) = delete;
    FamilyQuestMenu& operator=(const FamilyQuestMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
