#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
struct xnList;

// "dc" (completed of all the table's achievements) and "dian" (points) on an achievement form.
void ShowAchievementTotals(DForm* pForm);

// An achievement category "chengjiu1" or "chengjiu2", a tab of the achievement tab group:
// the category's groups as rows, one group unfolded into its floors, beside the list of the
// chosen group's or floor's achievements.
class AchievementMenu final : public TabMenuObj {
public:
    static constexpr int kShownRows = 7;

    explicit AchievementMenu(unsigned char byCategory);
    ~AchievementMenu() override;
    AchievementMenu(const AchievementMenu&) = delete;
    AchievementMenu& operator=(const AchievementMenu&) = delete;

    // Folds back to group 1 with no floor, opens the form and the list beside it.
    void Open(int nEffect) override;
    void Close() override;
    // Unfolds group nGroup (1-based) and selects floor nFloor within it (1-based, -1 none);
    // unless forced, the same choice again only refreshes the list.
    void SetList(int nGroup, int nFloor, bool bForce);
    // A click on a row part: "b1" opens a group, any other part selects a floor.
    void ClickRow(int nRow, const char* szName);

    uint8_t byCategory;
    int32_t nGroup;      // unfolded group, 1-based, -1 none
    int32_t nFloor;      // selected floor within it, 1-based, -1 none
    int32_t nFloorRows;  // floor rows shown under the unfolded group
    xnList* pRowList;    // AchieveGroup* then AchieveFloor* rows, not owned
};
