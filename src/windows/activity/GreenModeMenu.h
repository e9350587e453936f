#pragma once
#include <cstdint>

class DForm;

// The dream-realm ladder "meng" with its stage popup "meng2"; the map control opens the
// ladder after a dream-realm stage and closes it after any other map.
class GreenModeMenu {
public:
    GreenModeMenu();
    GreenModeMenu(const GreenModeMenu&) = delete;
    GreenModeMenu& operator=(const GreenModeMenu&) = delete;

    void OpenForm(uint8_t byEffect);
    void CloseForm();
    void Update();
    // A cleared stage can be taken again today (from level 36).
    bool CheckShine() const;

    static constexpr int kOpenLevel = 36;
    static constexpr unsigned short kStageFlag = 23;  // stages cleared
    static constexpr int kStageTimes = 100;

    DForm* pForm;       // "meng", null when the interface lacks it
    DForm* pFormStage;  // "meng2"
    uint8_t byDirty;
};
