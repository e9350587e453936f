#pragma once
#include <cstdint>

class DForm;

// The help topics "bangzhu": one row per topic of the help table, the selected one marked;
// the answers of the selected topic show beside it in FaqHelpMenuEx.
class FaqHelpMenu {
public:
    FaqHelpMenu();
    FaqHelpMenu(const FaqHelpMenu&) = delete;
    FaqHelpMenu& operator=(const FaqHelpMenu&) = delete;

    void Open();
    // Closes both help windows and goes back to the first topic.
    void Close();
    void Update();

    DForm* pForm;      // "bangzhu"
    bool bRefresh;     // fill the topic list at the next frame
    int32_t nSelect;   // selected topic
};

// A topic row was touched.
void ClickFaqListEvent(int nRow, char* szName);
