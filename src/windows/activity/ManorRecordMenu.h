#pragma once

class DForm;

// The manor's visit records "zyjilu": who watered the player's plants and who stole what.
class ManorRecordMenu {
public:
    static constexpr int kMaxRecords = 200;

    ManorRecordMenu();
    ManorRecordMenu(const ManorRecordMenu&) = delete;
    ManorRecordMenu& operator=(const ManorRecordMenu&) = delete;

    // Rebuilds the records, the first at the bottom, and opens with no effect.
    void InitMenu();

    DForm* pForm;  // "zyjilu"
};
