#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The cast bar (form "dutiao"): a timed progress bar with a text or the time, and an end
// callback called once when the time is up.
class CastMenu {
public:
    typedef void (*EndFn)(void* pParam);
    static constexpr int kZOrder = 13;
    static constexpr uint32_t kStopGuardMs = 300;

    CastMenu();
    CastMenu(const CastMenu&) = delete;
    CastMenu& operator=(const CastMenu&) = delete;

    // Per frame: opens the bar while a cast runs, draws its progress and ends it.
    void Update();

    DComponent* pBar;     // "dj"
    uint32_t dwStartTick; // 0 = no cast running
    void* pParam;
    uint32_t dwTime;      // duration in ms
    char szText[32];
    DForm* pForm;
    uint8_t bModal;
    EndFn pfnCallback;
};
