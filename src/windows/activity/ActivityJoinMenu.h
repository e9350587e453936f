#pragma once
#include <vector>

class DForm;

// The invitation list "huodong2" of activities that have just started.
class ActivityJoinMenu {
public:
    ActivityJoinMenu();
    ActivityJoinMenu(const ActivityJoinMenu&) = delete;
    ActivityJoinMenu& operator=(const ActivityJoinMenu&) = delete;

    // Opens with no effect; the selection stays.
    void OpenFrom();
    // Draws the rows again once a new list of started activities came.
    void Update();
    void CloseForm();
    // Where the activity drawn on `row` stands in the started list now; -1 when it left it.
    int ShownIndex(int nRow) const;

    int nSel;
    DForm* pForm;  // "huodong2", null when the interface lacks it

private:
    void _fill();

    std::vector<int> m_shownIds;  // the activity of each drawn row
};
