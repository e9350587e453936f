#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The recharge packs "chongzhi", paid through the host.
class RechargeMenu {
public:
    RechargeMenu();
    RechargeMenu(const RechargeMenu&) = delete;
    RechargeMenu& operator=(const RechargeMenu&) = delete;

    void OpenForm(int nEffect);
    void Close();
    void Update();

    DForm* pForm;   // "chongzhi"
    uint8_t byDirty;
};
