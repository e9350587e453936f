#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The star window "xingchen": pages of ten stars from the player's star level.
class StarSysMenu {
public:
    StarSysMenu();
    StarSysMenu(const StarSysMenu&) = delete;
    StarSysMenu& operator=(const StarSysMenu&) = delete;

    void Open();
    void Close();
    // The player's star level changed (stat change 10).
    void SetStarLv(unsigned char byStar);
    void Update();

    DForm* pForm;   // "xingchen"
    DComponent* pSelect;
    int32_t nPage;
    uint16_t wStarLv;   // the star level last set
    uint8_t byDirty;
};
