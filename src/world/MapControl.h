#pragma once
#include <cstdint>

// The map control: the map the player is on, when it last changed, the frame-rate watch of
// the crowd rule, the map music. One instance, g_pMapCenter.
class MapControl {
public:
    static constexpr uint32_t kCrowdSlowFrames = 19;      // above this the crowd rule engages
    static constexpr uint32_t kCrowdResetMs = 120000;

    MapControl();
    ~MapControl();
    MapControl(const MapControl&) = delete;
    MapControl& operator=(const MapControl&) = delete;

    void EnterMap(int nInstanceID, int nMapIndex);
    void Update();

    uint32_t dwMapChangeTick;  // tick of the last map change (creation before any)
    int nMapIndex;             // base map index of the last map entry
    uint32_t dwSlowFrameCnt;   // frames slower than 100 ms in a row (see GameScene)
    bool bCrowdRule;           // fewer map objects drawn while the client is slow
    uint32_t dwCrowdTick;      // when the crowd rule engaged
    int nInstanceID;
    unsigned nWeatherSound;    // engine id of the looping weather effect, 0 = none
};

extern MapControl* g_pMapCenter;
