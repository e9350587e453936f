#pragma once
#include <cstdint>

class DForm;
struct xnList;

// The picker of pet or mount records that the pet and mount tabs offer their materials
// with: the chosen records in ticking order, up to a maximum, handed to a result callback.
class RecordChooseMenu {
public:
    explicit RecordChooseMenu(const char* szForm);
    ~RecordChooseMenu();
    RecordChooseMenu(const RecordChooseMenu&) = delete;
    RecordChooseMenu& operator=(const RecordChooseMenu&) = delete;

    // Offers the candidates for up to nMax choices; the result goes to pfn with pUser.
    void Open(uint32_t dwExcludeId, int nMaxChoose, void (*pfn)(xnList*, void*), void* pUser);
    // Ticks or unticks a candidate record, within the maximum.
    void AddRlt(void* pRecord);
    void Close();

    DForm* pForm;
    uint32_t dwExclude;   // the record being worked on, never offered
    xnList* pListChoose;  // chosen records, not owned, in ticking order
    xnList* pListAll;     // candidate records, not owned
    void* pParam;
    int32_t nMax;
    void (*pfnResult)(xnList* pChosen, void* pParam);
};
