#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct xnList;

// The mount picker "xuanzq" of the devouring tab.
class HorseChooseMenu {
public:
    HorseChooseMenu();
    ~HorseChooseMenu();
    HorseChooseMenu(const HorseChooseMenu&) = delete;
    HorseChooseMenu& operator=(const HorseChooseMenu&) = delete;

    // Offers the candidates for up to nMax choices; the result goes to pfn with pUser.
    void Open(uint32_t dwExcludeId, int nMaxChoose, void (*pfn)(xnList*, void*), void* pUser);
    // Ticks or unticks a candidate record, within the maximum.
    void AddRlt(void* pRecord);
    void Close();

    DForm* pForm;   // "xuanzq"
    uint32_t dwExclude;   // the mount being worked on, never offered
    xnList* pListChoose;  // chosen records, not owned, in ticking order
    xnList* pListAll;     // candidate records, not owned
    void* pParam;
    int32_t nMax;
    void (*pfnResult)(xnList* pChosen, void* pParam);
};
