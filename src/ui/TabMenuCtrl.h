#pragma once
#include <cstdint>

class DForm;
struct InterfaceEvent;

// Base of every tab's window object. Each tab is a form of its own carrying the same page
// buttons "page1".."pageN" and a "close" button.
class TabMenuObj {
public:
    TabMenuObj();
    virtual ~TabMenuObj() = default;

    virtual void Open(int nEffect);
    virtual void Close();
    // False (after telling the player why) while a level or feature gate is not met.
    virtual bool CheckCanOpen();
    // True when the window colours its page buttons itself.
    virtual bool CheckColor(int nTabs);

    DForm* pForm;
};

// A tab group: opens one tab at a time, tints the page buttons of the current tab and
// closes the group from any tab's "close" button.
class TabMenuCtrl {
public:
    TabMenuCtrl(TabMenuObj** ppTabs, int n);
    ~TabMenuCtrl();
    TabMenuCtrl(const TabMenuCtrl&) = delete;
    TabMenuCtrl& operator=(const TabMenuCtrl&) = delete;

    // nIndex -1 is the current tab.
    void Open(int nEffect, int nIndex);
    void Close();
    bool IsOpened();

    int32_t nCount;
    TabMenuObj** pTabs;   // owned array; the tabs are not owned, entries may be null
    int32_t nCur;
    int (*pfnCanOpen)(int nIndex);
    int32_t nCloseEffect;
};

void TMCSelPage(InterfaceEvent* pEvent, void* pParam);
void TMCCloseEvent(InterfaceEvent* pEvent, void* pParam);
