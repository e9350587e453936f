#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;

// The drop-down "jishou3" of the market's kind, job and level filters.
class NASaleFilterMenu {
public:
    NASaleFilterMenu();
    NASaleFilterMenu(const NASaleFilterMenu&) = delete;
    NASaleFilterMenu& operator=(const NASaleFilterMenu&) = delete;

    // Opens under a filter button at (x, y) with the rows of that filter type.
    void OpenForm(int nFilter, int x, int y);
    // A row was touched: a caption row sets the market's filter; the drop-down closes.
    void ClickRow(int nRow, const char* szPart);

    DForm* pForm;   // "jishou3"
    int32_t nType;   // 0 kind, 1 job, 2 level band; -1 none
    CCtrlFrame* pFrame;
};
