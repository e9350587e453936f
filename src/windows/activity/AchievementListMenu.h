#pragma once

class DForm;

// The achievements of a group "chengjiu4", shown beside a category tab.
class AchievementListMenu {
public:
    AchievementListMenu();
    AchievementListMenu(const AchievementListMenu&) = delete;
    AchievementListMenu& operator=(const AchievementListMenu&) = delete;

    void Open(int nEffect);
    void Close();

    DForm* pForm;  // "chengjiu4", z-order 3
};
