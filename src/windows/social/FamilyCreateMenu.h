#pragma once
#include <cstdint>

class DForm;

// The guild creation dialog "juntuan7".
class FamilyCreateMenu {
public:
    FamilyCreateMenu();
    FamilyCreateMenu(const FamilyCreateMenu&) = delete;
    FamilyCreateMenu& operator=(const FamilyCreateMenu&) = delete;

    void Open();
    // "g1" shows option 0, "g2" option 1.
    void Refresh();

    uint8_t byOption;  // 0 or 1, kept between openings
    DForm* pForm;      // "juntuan7"
};
