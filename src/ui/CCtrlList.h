#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/xnList.h"

class DComponent;

// One cell of a list row.
struct _CLItemTxt {
    uint8_t byKind;   // rich-text run kind, 0 text
    std::string szText;
    uint8_t byR;
    uint8_t byG;
    uint8_t byB;
};

// One row: its cells by column and the caller's data.
struct _CtrlListItem {
    _CtrlListItem();
    ~_CtrlListItem();
    _CtrlListItem(const _CtrlListItem&) = delete;
    _CtrlListItem& operator=(const _CtrlListItem&) = delete;

    std::map<int, _CLItemTxt*> mapTxt;   // owned cells
    void* pData;
};

// A multi-column text list drawn as rich text in one LINK component; each cell is a run
// placed at its column's x.
class CCtrlList {
public:
    explicit CCtrlList(DComponent* pLink);
    ~CCtrlList();
    CCtrlList(const CCtrlList&) = delete;
    CCtrlList& operator=(const CCtrlList&) = delete;

    // Sets the columns: column i starts at components[i]'s x, relative to the first.
    void SetRowCnt(DComponent** ppComps, int n);
    // position -1 (or any position past the rows) appends.
    void InsertItem(const char* szText, int nPos);
    // Rows and columns outside the list are ignored.
    void SetItemText(int nRow, int nCol, const char* szText);
    void SetItemData(int nRow, void* pData);
    void SetTxtCenter(bool bCenter);
    void UpdateView();

    DComponent* pComp;
    xnList* pListRow;   // _CtrlListItem*, owned
    int32_t* pColX;     // owned; null until SetRowCnt
    int32_t nColCnt;
    bool bTxtCenter;
};
