#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct xnList;

// The potion picker "xuanyw" of the auto-play settings.
class ChooseAutoDrug {
public:
    ChooseAutoDrug();
    ~ChooseAutoDrug();
    ChooseAutoDrug(const ChooseAutoDrug&) = delete;
    ChooseAutoDrug& operator=(const ChooseAutoDrug&) = delete;

    void OpenDForm(int nKind, void (*pfn)(xnList*, void*), void* pUser, int nCount);
    void Close();

    DForm* pForm;          // "xuanyw"
    void* pParam;
    xnList* pListChoose;   // zero or one bag item
    xnList* pListItems;    // the bag items shown, in row order
    void (*pfnResult)(xnList* pChosen, void* pParam);
    int32_t nMode;         // the potion kind asked for
};
