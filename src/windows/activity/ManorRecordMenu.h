#pragma once

class DForm;

// The manor's visit records "zyjilu".
class ManorRecordMenu {
public:
    ManorRecordMenu();
    ManorRecordMenu(const ManorRecordMenu&) = delete;
    ManorRecordMenu& operator=(const ManorRecordMenu&) = delete;

    // Rebuilds the records and opens with no effect.
    void InitMenu();

    DForm* pForm;  // "zyjilu"
};
