#pragma once
#include <cstdint>

class CCtrlCheck;
class DForm;
class DComponent;

// The quick refine dialog "ksjl" of the refining tab: every bag piece of the ticked
// qualities (1, 2, 3) is absorbed into the selected piece at once.
class FastEatMenu {
public:
    static constexpr int kBoxes = 3;

    FastEatMenu();
    ~FastEatMenu();
    FastEatMenu(const FastEatMenu&) = delete;
    FastEatMenu& operator=(const FastEatMenu&) = delete;

    void Open();
    void Close();
    // "ok": one absorption request per admitted bag piece of a ticked quality, then closes.
    void ClickOk();

    DForm* pForm;   // "ksjl"
    CCtrlCheck* pCheck[kBoxes];  // "g1" to "g3": qualities 1 to 3; owned
};
