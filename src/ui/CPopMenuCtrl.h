#pragma once
#include <cstdint>

#include "core/xnList.h"

class ToopTip9Spr;
class CPopMenuCtrl;
struct STextObj;

// One item of a pop-up menu: the user value of its run.
struct PopMenuItem {
    CPopMenuCtrl* pMenu;
    int32_t nIndex;
};

// A pop-up menu of text items shown as a tip; a tap on an item reports its index.
class CPopMenuCtrl {
public:
    CPopMenuCtrl(int x, int y, int w, int h, void (*pfnSelect)(void* pParam, int nIndex), void* pParam);
    ~CPopMenuCtrl();
    CPopMenuCtrl(const CPopMenuCtrl&) = delete;
    CPopMenuCtrl& operator=(const CPopMenuCtrl&) = delete;

    STextObj* AddMenuItem(const char* szText);
    // Shows the menu unless it is shown already.
    void PopMenu(bool bFlag);
    void ClearMItem();

    ToopTip9Spr* pTip;    // owned
    void* pParam;
    void (*pfnSelect)(void* pParam, int nIndex);
    xnList* pListItem;    // PopMenuItem*, owned
    int32_t nNextID;

private:
    void _FreeItems();
};

// The item runs' callback.
void fnCBPopMenuClick(void* pParam);
