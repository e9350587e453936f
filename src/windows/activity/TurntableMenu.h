#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The lucky wheel "zhuanzhuanle" with its cumulative rewards "leijicishu" and the prize
// pop-ups "zzlhuode" (one spin) and "zzlhuode2" (ten spins).
class TurntableMenu {
public:
    static constexpr int kCells = 8;
    static constexpr int kTen = 10;
    static constexpr uint8_t kSpinAction = 20;  // the form model's wheel-spin action

    TurntableMenu();
    TurntableMenu(const TurntableMenu&) = delete;
    TurntableMenu& operator=(const TurntableMenu&) = delete;

    // Diamonds of a ten-spin after that many of the day's free spins.
    static int TenPrice(int nFreeUsed);

    void Open(int nEffect);
    // Turns the pointer towards cell 1 to 8; other values are ignored.
    void ActionStart(unsigned char byCell);
    void Update();
    void OpenGet();
    void CloseGet();
    void OpenGetTen(unsigned char* pResults, int nCount);
    void CloseGetTen();
    void ReFreshGiftTen();

    DForm* pForm;                // "zhuanzhuanle"
    DForm* pFormTotal;           // "leijicishu"
    DForm* pFormGet;             // "zzlhuode"
    DComponent* pPointer;        // "zhizhen"
    DForm* pFormGetTen;          // "zzlhuode2"
    DComponent* pTenIcon[kTen];  // "sk1".."sk10"
    DComponent* pTenText[kTen];  // "s1".."s10"
    uint8_t byTen;               // set by the wheel center when a ten-spin result arrives
    uint8_t byDirty;

private:
    void _enableSpin(bool bEnable);
    void _showSingle(uint8_t byCell);
    void _drawGifts(int nTotal, int nClaimed);
};
