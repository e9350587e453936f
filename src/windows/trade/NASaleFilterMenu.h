#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The drop-down "jishou3" of the market's kind, job and level filters.
class NASaleFilterMenu {
public:
    NASaleFilterMenu();
    NASaleFilterMenu(const NASaleFilterMenu&) = delete;
    NASaleFilterMenu& operator=(const NASaleFilterMenu&) = delete;

    void OpenForm(int nFilter, int x, int y);

    DForm* pForm;   // "jishou3"
    int32_t nType;   // 0 kind, 1 job, 2 level band; -1 none
};
