#pragma once
#include <cstdint>

class DForm;

// The friend chooser "youjianhy" of the write-mail form.
class FriendChooseMenu {
public:
    FriendChooseMenu();
    FriendChooseMenu(const FriendChooseMenu&) = delete;
    FriendChooseMenu& operator=(const FriendChooseMenu&) = delete;

    void Open();
    void Update();
    void Select(int nRow);

    uint8_t byDirty;
    int32_t nSelect;  // -1 none
    DForm* pForm;     // "youjianhy", z-order 150
};
