#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlRadio;

// The betting machine "kuangshiji" and its double-up form "kuodashouyi", opened by the
// server (window id 1005): bets of gold or diamonds on eight ore kinds, a highlight that runs
// round a ring of 24 cells and stops on the server's cell, and a low-or-high guess that may
// change a win before it is collected. The server draws and pays; the window only asks.
class LuckBetMenu {
public:
    static constexpr int kCells = 24;
    static constexpr int kKinds = 8;
    static constexpr int kMaxBet = 999;
    static constexpr int kWinDigits = 8;
    static constexpr int kMostWin = 99999999;
    static constexpr uint32_t kHoldMs = 500;       // a held bet button starts repeating
    static constexpr uint32_t kGuessWaitMs = 3000;  // a guess goes out after the last press
    static constexpr uint32_t kRunMs = 2200;       // the ring runs at least this long
    static constexpr uint32_t kSlowMs = 1000;      // and slows at least this long
    static constexpr int kSlowCells = 17;          // the slowing starts this many cells before the target
    static constexpr uint8_t kGroup = 50;
    static constexpr uint8_t CMD_START = 68, CMD_GUESS = 70, CMD_COLLECT = 72;

    LuckBetMenu();
    ~LuckBetMenu();
    LuckBetMenu(const LuckBetMenu&) = delete;
    LuckBetMenu& operator=(const LuckBetMenu&) = delete;

    // 50/67 with window 1005: bets cleared, the highlight on a random cell.
    void OpenForm();
    // Every frame while the machine is open: balance, held bets, the guess, the ring.
    void Update();
    // Sends the bets (50/68) when there are some and the balance covers them.
    void RqStart();
    // Bet of ore kind 0 to 7: at most 999, and the total at most the balance.
    void SetBetVal(unsigned char byKind, int nBet);
    // 50/69: the cell the ring stops on and the win.
    void GetResult(unsigned char byCell, int nWin);
    // 50/71: the double-up number and the new win.
    void GetResultEx(unsigned char byNumber, int nWin);
    // The win's digits, and the guess buttons while there is a win.
    void SetExBetView(int nWin);
    // The tap handlers' actions.
    void PressBet(int nKind, uint8_t byEvent);
    void Guess(uint8_t byGuess);
    void Collect();

    DForm* pForm;    // "kuangshiji"
    DForm* pFormEx;  // "kuodashouyi"
    DComponent* pCell[kCells];
    DComponent* pBetDigit[kKinds * 3];  // per kind hundreds, tens, units
    DComponent* pWinDigit[kWinDigits];  // "x1" ten-millions .. "x8" units
    int32_t nBet[kKinds];
    CCtrlRadio* pRadio;  // "g1" diamonds, "g2" gold
    DComponent* pTu;
    DComponent* pNum;
    uint32_t dwHoldStart;  // 0 = no bet button held
    uint8_t byHeld;        // ore kind held, 0 to 7
    uint8_t byCurrency;    // 1 gold, 0 diamonds
    uint32_t dwSpinStart;  // 0 = not spinning; restarted when the ring slows
    uint8_t bySpinPhase;   // 0 running, 1 slowing, 2 stopped
    uint8_t byTarget;      // 1 to 24, 0 not known yet
    uint8_t byCurCell;     // 1 to 24
    int32_t nTotalBet;
    int32_t nWin;
    uint8_t byGuess;       // 0 none, 1 low, 2 high
    uint32_t dwGuessTick;  // 0 = no guess waiting to go out
    uint32_t dwLastStep;   // the ring's last step, 0 before the first frame
    int (*pfnRand)();      // the random source of the start cell and the flicker

private:
    int _balance() const;
    void _setHighlight(bool bOn);
    void _stopSpin();
    void _enableStart(bool bEnable);
    void _showNumber(int nNumber);
    void _play(const char* szSound);
};
