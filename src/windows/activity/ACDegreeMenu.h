#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;

// Activity points "huoyue" with its tip "huoyuetip", second tab of the activity tab group.
class ACDegreeMenu final : public TabMenuObj {
public:
    ACDegreeMenu();
    ACDegreeMenu(const ACDegreeMenu&) = delete;
    ACDegreeMenu& operator=(const ACDegreeMenu&) = delete;

    void Update();
    void CloseTip();

    DForm* pFormTip;  // "huoyuetip"
    int32_t nTipNoX;  // x of the tip's "no" as the form gives it
    int32_t nTipTask;
};
