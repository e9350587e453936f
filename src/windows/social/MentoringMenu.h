#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;

// Mentoring, tab 2 of the social tab group: the teacher list "shitu1" while the player has
// no relation, else the relation panel "shitu2"; the help "shitu4" and the NPC panel "shitu5".
class MentoringMenu final : public TabMenuObj {
public:
    MentoringMenu();
    MentoringMenu(const MentoringMenu&) = delete;
    MentoringMenu& operator=(const MentoringMenu&) = delete;

    // Copies the tab group's page and close bindings of the teacher list onto the relation
    // panel, so both panels act as one tab.
    void InitTabEvent(int n);
    void Open(int nEffect) override;
    void Close() override;
    bool CheckCanOpen() override;
    void OpenTip();
    void CloseTip();
    // Redraws the open panel's rows when the mentoring client's lists changed, its buttons
    // every frame.
    void Update();

    DForm* pFormRelation;  // "shitu2"
    DForm* pFormTeacher;   // "shitu1"
    int32_t nSelTeacher;
    int32_t nSelRelation;
    DForm* pFormTip;  // "shitu4"
    DForm* pFormNpc;  // "shitu5"

private:
    void _updateTeachers();
    void _updateRelations();
};
