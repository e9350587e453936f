#pragma once

#include "windows/activity/WarRankMenu.h"

class DForm;

// The arena's top ten "jjc2".
class WarRankMenuEx {
public:
    static constexpr int kRows = 10;

    WarRankMenuEx();
    WarRankMenuEx(const WarRankMenuEx&) = delete;
    WarRankMenuEx& operator=(const WarRankMenuEx&) = delete;

    void Open();
    void Close();
    // Redraws the ten rows from the fortress center's top-ten list, open or not.
    void Reflesh();
    // A row's player view: at once when cached, else when the server answers.
    void ViewRow(int nRow);

    DForm* pForm;  // "jjc2"
    WarRankSlot rows[kRows];
};
