#pragma once
#include <cstdint>

class DForm;

// The guild's applicants "juntuan8".
class FamilyJoinMenu {
public:
    FamilyJoinMenu();
    FamilyJoinMenu(const FamilyJoinMenu&) = delete;
    FamilyJoinMenu& operator=(const FamilyJoinMenu&) = delete;

    // Asks for the applicant list (51/5) and opens.
    void Open(int nEffect);
    void Select(int nRow);
    void Update();

    bool bDirty;
    int32_t nSelect;  // -1 none
    DForm* pForm;     // "juntuan8"
};
