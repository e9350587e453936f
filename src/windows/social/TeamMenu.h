#pragma once
#include <cstdint>

#include "state/TeamTable.h"

class DForm;

// The team panel "zudui" on the left of the play HUD over the player record's five member
// slots (its team table keeps the slots, the selected row and the redraw flag).
class TeamMenu {
public:
    static constexpr int kSlots = TeamTable::kSlots;
    static constexpr int kRows = 4;

    TeamMenu();
    TeamMenu(const TeamMenu&) = delete;
    TeamMenu& operator=(const TeamMenu&) = delete;

    void Open(int nEffect);
    void Close();
    void Update();
    // A second press on the selected row clears the selection.
    void Select(int nRow);

    int GetTeamCount() const;
    // Slots with a member id that joined; 0 when the player is in no team.
    int GetTeamedCount() const;
    unsigned GetLeadID() const;
    int GetMyTeamState() const;
    // The member shown in the selected row: rows list the joined members other than the player.
    unsigned GetSelectMemberID() const;
    int GetSelectMemberPos() const;
    int IsTeamMember(unsigned long dwUin) const;
    const _TeamNet* GetStudentInfo() const;

    DForm* pForm;  // "zudui"

private:
    int _slotOfRow(int nRow) const;
};
