#pragma once

class DForm;

// The invitation list "huodong2" of activities that have just started.
class ActivityJoinMenu {
public:
    ActivityJoinMenu();
    ActivityJoinMenu(const ActivityJoinMenu&) = delete;
    ActivityJoinMenu& operator=(const ActivityJoinMenu&) = delete;

    // Opens with no effect; the selection stays.
    void OpenFrom();
    void Update();
    void CloseForm();

    int nSel;
    DForm* pForm;  // "huodong2", null when the interface lacks it
};
