#pragma once
#include <string>
#include <vector>

#include "ui/TabMenuCtrl.h"
#include "windows/activity/ActivityJoinMenu.h"

class CCtrlFrame;
class DForm;
struct GameActivity;
struct xnList;

// The activity list "huodong", first tab of the activity tab group.
class ActivityMenu final : public TabMenuObj {
public:
    ActivityMenu();
    ActivityMenu(const ActivityMenu&) = delete;
    ActivityMenu& operator=(const ActivityMenu&) = delete;

    // Opens, then asks the activity center for today's list (203/10).
    void Open(int nEffect) override;
    // Rebuilds the rows after every list answer (open or not); while open, the selection,
    // the counters and the description follow every frame.
    void Update();
    // Selects the row of the activity and scrolls it to the second place from the top.
    void SetFramStepByActID(int nActID);

    // Where the activity drawn on `row` stands in today's list now; -1 when it left it.
    int ShownIndex(int nRow) const;

    int nSel;  // selected row

private:
    std::vector<int> m_shownIds;  // the activity of each drawn row
};

// "无", "%d级以上", "%d级以下" or "%d级~%d级" by the activity's level bounds.
std::string ActivityLevelText(int nLvMin, int nLvMax);
// "每天hh:mm到hh:mm" for seven days, else "每" with the day names and the times.
std::string ActivityScheduleText(const GameActivity* pActivity);
// "name" or "name(counter/maximum)"; `copyCounter`: an activity of action 6 counts entries.
std::string ActivityNameText(const GameActivity* pActivity, bool bCopyCounter);
// The row frame of both activity lists over the template "zi"; null without it.
CCtrlFrame* ActivityAttachRows(DForm* pForm, void (*pfnEvent)(int, char*, void*), void* pUser);
// Fills the rows from a list of activities.
void ActivityFillRows(CCtrlFrame* pFrame, xnList* pList, bool bCopyCounter);
// The highlight on the selected row only and its description in "ms".
void ActivityShowSelection(DForm* pForm, xnList* pList, int nSel);
// The ids of a list's activities in its order: what rows filled from it show.
std::vector<int> ActivityIds(xnList* pList);
// Where the activity of that id stands in a list now; -1 when it left it.
int ActivityIndexOf(xnList* pList, int nId);
