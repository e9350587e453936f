#pragma once
#include <cstdint>

class DForm;
struct xnList;

// The picker of pets (or mounts) that the variation and devour tabs choose their materials
// with: the candidates and the chosen ones in ticking order, up to a maximum, handed to a
// result callback. Both lists hold ids (uintptr_t in the list's slots), never records: the
// centers may drop or re-sort records while the picker is open.
class RecordChooseMenu {
public:
    RecordChooseMenu(const char* szForm, bool bPet);
    ~RecordChooseMenu();
    RecordChooseMenu(const RecordChooseMenu&) = delete;
    RecordChooseMenu& operator=(const RecordChooseMenu&) = delete;

    // Offers every pet (mount) but the excluded one and the fighting (worn) one.
    void Open(int nExcludeId, void (*pfn)(xnList* pChosenIds, void* pParam), void* pUser, int nMax);
    // Ticks or unticks a pet (mount) record, within the maximum.
    void AddRlt(void* pRecord);
    void ReFresh();
    void Close();
    // A row's click and "ok".
    void RowClick(int nRow);
    void ClickOk();

    DForm* pForm;
    uint32_t dwExclude;   // the record being worked on, never offered
    xnList* pListChoose;  // chosen ids, in ticking order
    xnList* pListAll;     // candidate ids, in the center's order
    void* pParam;
    int32_t nMax;
    void (*pfnResult)(xnList* pChosenIds, void* pParam);
    bool bPet;

private:
    bool _chosen(uint32_t id) const;
    void _prune();
};

// The ids of a picker's list.
uint32_t gfun_ChosenId(xnList* pList, int nIndex);
