/*
 * Binds its form at construction, then refills it on each Update while it is open.
 */
#pragma once

class DForm;

// The quiz ranking "datibang".
class WTestRankMenu {
public:
    WTestRankMenu();
    WTestRankMenu(const WTestRankMenu&) = delete;
    WTestRankMenu& operator=(const WTestRankMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;  // "datibang"
};
