#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;

// The six diamond packs: price in whole units of the local currency, diamonds as text.
extern const int RechargeRmb[6];
extern const char* const RechargeZuan[6];

// The order id of a payment asked now: "IOSAPP200-<server line>-<player id>-<seconds>".
void MakeRechargeOrder(char* out, int size);
// A pack's row: asks the host's payment screen to pay for it.
void RqGoPayEvent(int nRow, char* szComp, void* pWindow);

// The recharge packs "chongzhi", paid through the host.
class RechargeMenu {
public:
    static constexpr int kPacks = 6;
    static constexpr int kPayPlatform35 = 35;

    RechargeMenu();
    ~RechargeMenu();
    RechargeMenu(const RechargeMenu&) = delete;
    RechargeMenu& operator=(const RechargeMenu&) = delete;

    void OpenForm(int nEffect);
    void Close();
    void Update();

    DForm* pForm;   // "chongzhi"
    uint8_t byDirty;
    CCtrlFrame* pFrame;  // the pack rows, owned by the form
};
