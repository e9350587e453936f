#pragma once
#include <cstdint>

class DForm;
struct HomeMember;

// The guild's applicants "juntuan8": accepting or refusing the selected one.
class FamilyJoinMenu {
public:
    FamilyJoinMenu();
    FamilyJoinMenu(const FamilyJoinMenu&) = delete;
    FamilyJoinMenu& operator=(const FamilyJoinMenu&) = delete;

    // Asks for the applicant list (51/5) and opens.
    void Open(int nEffect);
    void Select(int nRow);
    void Update();
    // The applicant the selected row carries, null when none (or the list moved on).
    HomeMember* GetSelectApplicant();
    // 51/2 with 1 (accept) or 0 (refuse) and the selected applicant's id.
    void Answer(uint16_t wAccept);

    bool bDirty;
    int32_t nSelect;     // -1 none
    DForm* pForm;        // "juntuan8"
    uint32_t dwSeenCnt;  // the guild center's redraw mark last drawn

private:
    void _redraw();
};
