#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// The guild list "juntuan6", tab 3 of the social tab group.
class FamilyListMenu final : public TabMenuObj {
public:
    FamilyListMenu();
    FamilyListMenu(const FamilyListMenu&) = delete;
    FamilyListMenu& operator=(const FamilyListMenu&) = delete;

    // Without a guild: asks for the guild list (51/6) and opens. With one the guild's own
    // tab group stands in its place.
    void Open(int nEffect) override;
    void Select(int nRow);
    void Update();

    uint8_t byDirty;
    int32_t nSelect;
};
