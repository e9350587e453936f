#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The VIP levels and gifts, "VIP".
class VipMenu {
public:
    VipMenu();
    VipMenu(const VipMenu&) = delete;
    VipMenu& operator=(const VipMenu&) = delete;

    void Open();
    void Close();
    // Redraw on the next frame.
    void Refresh();
    void Update();

    DForm* pForm;   // "VIP"
    uint8_t byOpenLv;
    uint8_t byPageLv;
    uint8_t byDirty;
};
