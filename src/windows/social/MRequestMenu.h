/*
 * Declares the mentoring request window, which keeps its form and the index of the selected row.
 */
#pragma once
#include <cstdint>

class DForm;

// Mentoring requests "shitu3".
class MRequestMenu {
public:
    MRequestMenu();
    MRequestMenu(const MRequestMenu&) = delete;
    MRequestMenu& operator=(const MRequestMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;  // "shitu3"
    int32_t nSelect;
};
