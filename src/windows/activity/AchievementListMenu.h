#pragma once

class DForm;
struct xnList;

// The achievements of a group or floor "chengjiu4", shown beside a category tab: completed
// ones first, each part by ascending points.
class AchievementListMenu {
public:
    static constexpr int kShownRows = 5;

    AchievementListMenu();
    ~AchievementListMenu();
    AchievementListMenu(const AchievementListMenu&) = delete;
    AchievementListMenu& operator=(const AchievementListMenu&) = delete;

    void Open(int nEffect);
    void Close();
    // The achievements of group nGroup (1-based within category nCategory), of all its
    // floors (nFloor -1) or of its nFloor-th; the shown choice again redraws nothing.
    void SetList(int nCategory, int nGroup, int nFloor);

    xnList* pList;  // AchieveObj*, not owned
    DForm* pForm;   // "chengjiu4", z-order 3
    int nCategory;
    int nGroup;
    int nFloor;
};
