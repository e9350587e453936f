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

    // Redraws when the activity-points center reports new data, open or not.
    void Update();
    void OpenTip(int nTask);
    void OpenAwardTip(int nLevel);
    void CloseTip();
    // The tip's "go": fires the destination button of the task the tip shows.
    void Go();

    DForm* pFormTip;  // "huoyuetip"
    int32_t nTipNoX;  // x of the tip's "no" as the form gives it
    int32_t nTipTask;

private:
    void _tipButtons(bool bGo);
};
