/*
 * Keeps rows of text cells and draws them as positioned runs in one component's rich text.
 * SetRowCnt fixes the columns, InsertItem and SetItemText change cells, and both end in
 * UpdateView, which rebuilds all runs from the rows. Until SetRowCnt is called there is one
 * column, so text for column 1 is ignored.
 */
#include "ui/CCtrlList.h"

#include "ui/DComponent.h"
#include "ui/SpecialTextCenter.h"

namespace {

_CLItemTxt* NewCell(const char* text) {
    return new _CLItemTxt{0, text ? text : "", 255, 255, 255};
}

// Rich-text runs at an x offset of this much or more are placed at offset - base.
const int kAbsoluteX = 100000;

}  // namespace

_CtrlListItem::_CtrlListItem() : pData(nullptr) {}

// Frees the cells only; pData stays the caller's.
_CtrlListItem::~_CtrlListItem() {
    for (auto& kv : mapTxt) delete kv.second;
}

CCtrlList::CCtrlList(DComponent* link) : pComp(link), pListRow(xnList::Create()), pColX(nullptr), nColCnt(1), bTxtCenter(false) {}

CCtrlList::~CCtrlList() {
    for (int i = 0; i < pListRow->nCount; i++) delete static_cast<_CtrlListItem*>(pListRow->pItems[i]);
    pListRow->Free();
    delete[] pColX;
}

void CCtrlList::SetRowCnt(DComponent** comps, int n) {
    if (!comps || n <= 0) return;
    delete[] pColX;
    nColCnt = n;
    pColX = new int32_t[n];
    const int x0 = comps[0] ? comps[0]->nX : 0;
    // Components at x 100 and 180 give offsets 0 and 80. A missing component falls back to the
    // first column's place.
    for (int i = 0; i < n; i++) pColX[i] = (comps[i] ? comps[i]->nX : x0) - x0;
}

void CCtrlList::InsertItem(const char* text, int pos) {
    _CtrlListItem* row = new _CtrlListItem();
    row->mapTxt[0] = NewCell(text);
    if (pos < 0 || pos >= pListRow->nCount)
        pListRow->Add(row);
    else
        pListRow->Insert(pos, row);
    UpdateView();
}

void CCtrlList::SetItemText(int r, int col, const char* text) {
    if (r < 0 || r >= pListRow->nCount || col < 0 || col >= nColCnt) return;
    _CtrlListItem* row = static_cast<_CtrlListItem*>(pListRow->pItems[r]);
    // A reference into the map, so a cell created below is stored in the row at once.
    _CLItemTxt*& cell = row->mapTxt[col];
    if (!cell) cell = NewCell("");
    cell->szText = text ? text : "";
    cell->byKind = 0;
    UpdateView();
}

void CCtrlList::SetItemData(int r, void* data) {
    if (r < 0 || r >= pListRow->nCount) return;
    static_cast<_CtrlListItem*>(pListRow->pItems[r])->pData = data;
}

void CCtrlList::SetTxtCenter(bool center) { bTxtCenter = center; }

void CCtrlList::UpdateView() {
    // Without a rich text the rows are still kept, and a later call can draw them.
    SpecialTextCenter* text = pComp ? pComp->pSText : nullptr;
    if (!text) return;
    text->ClearSText();
    int id = 0;
    for (int r = 0; r < pListRow->nCount; r++) {
        _CtrlListItem* row = static_cast<_CtrlListItem*>(pListRow->pItems[r]);
        bool first = true;
        for (auto& kv : row->mapTxt) {
            _CLItemTxt* cell = kv.second;
            // Cells past the column count stay stored but undrawn after the columns were reduced.
            if (kv.first >= nColCnt || !cell) continue;
            STextObj* run = text->AddSText(id++, cell->byKind, first, cell->szText.c_str(), cell->byR, cell->byG,
                                           cell->byB);
            // Column offset 80 becomes 100080, which marks it as a fixed place and not a shift
            // from the previous run.
            if (run) run->nOffsetX = (pColX ? pColX[kv.first] : 0) + kAbsoluteX;
            first = false;
        }
    }
    text->bChanged = true;
}
