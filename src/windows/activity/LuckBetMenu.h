#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The betting machine "kuangshiji" and its double-up form "kuodashouyi", opened by the
// server (window id 1005).
class LuckBetMenu {
public:
    static constexpr int kCells = 24;
    static constexpr int kKinds = 8;
    static constexpr int kMaxBet = 999;

    LuckBetMenu();
    LuckBetMenu(const LuckBetMenu&) = delete;
    LuckBetMenu& operator=(const LuckBetMenu&) = delete;

    void OpenForm();
    void Update();
    // A bet of one ore kind (0 to 7), kept within 0 to 999.
    void SetBetVal(unsigned char byKind, int nBet);
    // 50/69: the cell the machine stops on and the win.
    void GetResult(unsigned char byCell, int nWin);
    // 50/71: the double-up number and the new win.
    void GetResultEx(unsigned char byNumber, int nWin);

    DForm* pForm;    // "kuangshiji"
    DForm* pFormEx;  // "kuodashouyi"
    int32_t nBet[kKinds];
    uint8_t byCurrency;    // 1 gold, 0 diamonds
    uint32_t dwSpinStart;  // 0 = not spinning
    uint8_t bySpinPhase;   // 0 running, 1 slowing, 2 stopped
    uint8_t byTarget;      // 1 to 24, 0 not known yet
    uint8_t byCurCell;     // 1 to 24
    int32_t nTotalBet;
    int32_t nWin;
    uint8_t byGuess;   // 0 none, 1 low, 2 high
    uint8_t byNumber;  // last double-up number
};
