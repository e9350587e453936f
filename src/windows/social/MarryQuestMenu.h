#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Couple quest "jiehun4", third tab of the marriage tab group.
class MarryQuestMenu final : public TabMenuObj {
public:
    MarryQuestMenu();
    MarryQuestMenu(const MarryQuestMenu&) = delete;
    MarryQuestMenu& operator=(const MarryQuestMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
