#pragma once
#include <cstdint>

// Turns touches on the map (already in map pixels) into walk orders: a tap walks there, a
// finger held down keeps steering the walk. One per map view, owned by it.
class MapEventCenter {
public:
    static constexpr int kMoveRange2 = 14400;      // 120 pixels, squared
    static constexpr uint32_t kMoveRepeatMs = 500;

    MapEventCenter();

    // 1 when the touch ordered a walk.
    int MapEventDown(int x, int y);
    void MapEventMove(int x, int y);
    void MapEventUp(int x, int y);
    void Update();
    // Folds the HUD's main button panel away as its switch button does, when it is open,
    // and shows the joystick again. True when the panel was open.
    static bool CollapseMainPanel();

    int32_t lastX, lastY;   // map point of the last walk order
    uint32_t lastTick;      // tick of the last walk order, 0 after a release
};
