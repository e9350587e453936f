#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct xnList;
struct InterfaceEvent;

// The potion picker "xuanyw" of the auto-play settings: the bag's potions of one kind, one of
// which may be chosen. Rows and the choice keep item indexes, so an item that leaves the bag
// while the picker is open is simply gone from it.
class ChooseAutoDrug {
public:
    ChooseAutoDrug();
    ~ChooseAutoDrug();
    ChooseAutoDrug(const ChooseAutoDrug&) = delete;
    ChooseAutoDrug& operator=(const ChooseAutoDrug&) = delete;

    // Modes 0, 1, 2: health, mana and pet potions. The callback gets the chosen item (zero or
    // one) on "ok".
    void OpenDForm(int nKind, void (*pfn)(xnList*, void*), void* pUser, int nCount);
    void ReFresh();
    // Choosing the chosen item again empties the choice.
    void AddRlt(void* pItem);
    void Close();
    void ChooseRow(int nRow);
    void Confirm();

    DForm* pForm;          // "xuanyw"
    void* pParam;
    xnList* pListChoose;   // item indexes, zero or one
    xnList* pListItems;    // item indexes of the rows
    void (*pfnResult)(xnList* pChosen, void* pParam);
    int32_t nMode;         // the potion kind asked for
};
