#pragma once
#include <cstdint>

class DForm;

// The dream-realm ladder. So far what the map control needs of it: its stage strip, opened
// after a dream-realm stage and closed after any other map.
class GreenModeMenu {
public:
    GreenModeMenu();
    GreenModeMenu(const GreenModeMenu&) = delete;
    GreenModeMenu& operator=(const GreenModeMenu&) = delete;

    void OpenForm(uint8_t byEffect);
    void CloseForm();

    DForm* pForm;   // "meng", null when the interface lacks it
};
