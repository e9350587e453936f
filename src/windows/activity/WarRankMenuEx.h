#pragma once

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

    DForm* pForm;  // "jjc2"
};
