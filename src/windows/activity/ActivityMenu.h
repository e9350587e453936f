#pragma once

#include "ui/TabMenuCtrl.h"

class DForm;

// The activity list, first tab of the activity tab group. So far its form and selection.
class ActivityMenu : public TabMenuObj {
public:
    ActivityMenu();

    int nSel;   // selected row
};

// The invitation list of activities that have just started. So far its form and selection.
class ActivityJoinMenu {
public:
    ActivityJoinMenu();
    ActivityJoinMenu(const ActivityJoinMenu&) = delete;
    ActivityJoinMenu& operator=(const ActivityJoinMenu&) = delete;

    void CloseForm();

    int nSel;
    DForm* pForm;   // "huodong2", null when the interface lacks it
};
