#pragma once
#include <cstdint>

class DForm;

// The dream-realm ladder "meng", six stages a page, with its stage popup "meng2"; the map
// control opens the ladder after a dream-realm stage and closes it after any other map.
class GreenModeMenu {
public:
    static constexpr int kOpenLevel = 36;
    static constexpr unsigned short kStageFlag = 23;  // stages cleared
    static constexpr int kStageTimes = 100;           // a counter from here marks the stage done
    static constexpr int kStageBase = 1000;           // stage n is dungeon 1000 + n
    static constexpr int kLastStage = 0xffff - kStageBase;
    static constexpr int kPerPage = 6;
    static constexpr int kPageStep = 915;
    static constexpr int kScrollDelayMs = 500;
    static constexpr uint8_t kCmdSweep = 95, kCmdEnter = 96;

    GreenModeMenu();
    GreenModeMenu(const GreenModeMenu&) = delete;
    GreenModeMenu& operator=(const GreenModeMenu&) = delete;

    void OpenForm(uint8_t byEffect);
    void CloseForm();
    void Update();
    // A cleared stage can be taken again today (from level 36).
    bool CheckShine() const;
    // The popup of stage n (from 1).
    void OpenStart(int nStage);
    // Enter (50/96) and sweep (50/95) stage n.
    void StartMCopy(int nStage);
    void OverMCopy(int nStage);
    // Sends an enter or sweep request for a stage dungeon id.
    static void SendStage(uint8_t byCmd, int nCopyId);

    DForm* pForm;       // "meng", null when the interface lacks it
    DForm* pFormStage;  // "meng2"
    uint8_t byDirty;
    int32_t nShowProgress;   // stages reached at the last redraw
    uint32_t dwPageTick;     // when the strip grew a page
    uint8_t byPendingScroll;

private:
    void _showSlot(int nPage, int nSlot, bool bShow);
    void _revealNewest(int nReached);
};
