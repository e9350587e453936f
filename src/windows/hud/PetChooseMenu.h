#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct xnList;

// The pet picker "xuancw" of the pet tabs (evolution and variation materials).
class PetChooseMenu {
public:
    PetChooseMenu();
    ~PetChooseMenu();
    PetChooseMenu(const PetChooseMenu&) = delete;
    PetChooseMenu& operator=(const PetChooseMenu&) = delete;

    // Offers the candidates for up to nMax choices; the result goes to pfn with pUser.
    void Open(uint32_t dwExcludeId, int nMaxChoose, void (*pfn)(xnList*, void*), void* pUser);
    // Ticks or unticks a candidate record, within the maximum.
    void AddRlt(void* pRecord);
    void Close();

    DForm* pForm;   // "xuancw"
    uint32_t dwExclude;   // the pet being worked on, never offered
    xnList* pListChoose;  // chosen records, not owned, in ticking order
    xnList* pListAll;     // candidate records, not owned
    void* pParam;
    int32_t nMax;
    void (*pfnResult)(xnList* pChosen, void* pParam);
};
