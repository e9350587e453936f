#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Seekers of a partner "jiehun1", tab 1 of the social tab group; a player with any marriage
// record sees the couple tab group instead.
class MarryListMenu final : public TabMenuObj {
public:
    static constexpr int kRows = 6;

    MarryListMenu();
    MarryListMenu(const MarryListMenu&) = delete;
    MarryListMenu& operator=(const MarryListMenu&) = delete;

    void Open(int nEffect) override;
    void Close() override;
    // While open: the rows when the seeker list changed, every frame the search buttons and
    // the selection mark.
    void Update();
    // "sl": private chat with the selected seeker, never with the player.
    void TalkToSelected();

    int32_t nSelect;  // -1 none
};
