#pragma once

#include "ui/TabMenuCtrl.h"
#include "windows/activity/ActivityJoinMenu.h"

class DForm;

// The activity list "huodong", first tab of the activity tab group.
class ActivityMenu final : public TabMenuObj {
public:
    ActivityMenu();
    ActivityMenu(const ActivityMenu&) = delete;
    ActivityMenu& operator=(const ActivityMenu&) = delete;

    // Opens, then asks the activity center for today's list (203/10).
    void Open(int nEffect) override;
    void Update();

    int nSel;  // selected row
};
