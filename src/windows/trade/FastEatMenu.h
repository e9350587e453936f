#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The quick refine dialog "ksjl" of the refining tab.
class FastEatMenu {
public:
    FastEatMenu();
    FastEatMenu(const FastEatMenu&) = delete;
    FastEatMenu& operator=(const FastEatMenu&) = delete;

    void Open();
    void Close();

    DForm* pForm;   // "ksjl"
};
