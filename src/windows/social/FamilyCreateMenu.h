#pragma once
#include <cstdint>

class DForm;

// The guild creation dialog "juntuan7": a name and one of two creation options.
class FamilyCreateMenu {
public:
    static constexpr int kNameMax = 13;   // bytes of GBK

    FamilyCreateMenu();
    FamilyCreateMenu(const FamilyCreateMenu&) = delete;
    FamilyCreateMenu& operator=(const FamilyCreateMenu&) = delete;

    void Open();
    // "g1" shows option 0, "g2" option 1.
    void Refresh();
    // "ok": a name of 1 to 13 bytes goes out with the option (51/0) and the dialog closes.
    void Create();

    uint8_t byOption;  // 0 or 1, kept between openings
    DForm* pForm;      // "juntuan7"
};
