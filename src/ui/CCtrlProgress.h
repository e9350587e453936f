#pragma once
#include <cstdint>

class DComponent;

// An animated count-up over a PROGRESS component. A rise past the maximum rolls over: the
// bar fills to the old maximum, restarts at 0 and goes on under the new maximum.
class CCtrlProgress {
public:
    explicit CCtrlProgress(DComponent* pComp);
    ~CCtrlProgress();
    CCtrlProgress(const CCtrlProgress&) = delete;
    CCtrlProgress& operator=(const CCtrlProgress&) = delete;

    // ms -1 picks the duration by the rise; 0 only stores the state.
    void SetProgress(int nNewValue, int nNewMax, int nMs);
    void AddProgress(int nRise, int nMaxAfter, int nMs);
    // Per frame, from the owning window.
    void Update();

    DComponent* pComp;
    int32_t nSoundID;
    int32_t nValue;
    int32_t nMax;
    int32_t nAdd;
    int32_t nNewMax;
    uint32_t nStart;
    int32_t nTime;
    bool bNoLabel;

private:
    void _Show(int nShown);
    void _StopSound();
};
