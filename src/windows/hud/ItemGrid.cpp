/*
 * Turns a form's hidden cell template into a row of pages and paints items into them by position.
 * The constructor builds the cell names from the format and attaches the list. Drawing then goes
 * from position to page and cell, formats the name again and looks the cell up in the frame, so no
 * cell pointers are kept.
 */
#include "windows/hud/ItemGrid.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/xnList.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/DComDisplay.h"

ItemGrid::ItemGrid(DForm* form, const char* base, const char* format, int cells, int pages, int x, int y, int w, int h,
                   int spacing, int step)
    : pFrame(nullptr), nCells(cells), nPages(pages), m_format(format) {
    // The text before the first % is the prefix IsCell compares, so "bag%d" gives "bag"; a format
    // without % is kept whole.
    const char* mark = strchr(format, '%');
    m_prefix.assign(format, mark ? size_t(mark - format) : strlen(format));
    // Sized up front because children points into these strings; growing the vector later would
    // leave those pointers dangling.
    std::vector<std::string> names(static_cast<size_t>(cells));
    std::vector<const char*> children(static_cast<size_t>(cells));
    for (int k = 0; k < cells; k++) {
        char name[32];
        snprintf(name, sizeof name, format, k + 1);
        names[size_t(k)] = name;
        children[size_t(k)] = names[size_t(k)].c_str();
    }
    pFrame = gfun_AttachList(form, x, y, w, h, base, children.data(), cells);
    if (!pFrame) return;
    pFrame->nSpace = spacing;
    pFrame->nPageSize = step;
    pFrame->SetFPCnt(pages, true, false);
}

void ItemGrid::DrawBagPage(int page, ItemCenter* items, int lockFrom) const {
    if (!items) return;
    xnList* list = xnList::Create();
    items->GetItemInBagByPos(list);
    DrawPage(page, list, lockFrom);
    list->Free();
}

DComponent* ItemGrid::Cell(int page, int k) const {
    if (!pFrame || k < 0 || k >= nCells) return nullptr;
    char name[32];
    snprintf(name, sizeof name, m_format.c_str(), k + 1);
    return pFrame->GetFPComp(page, name);
}

// Positions run on through the pages: with 16 cells a page, position 18 is page 1, cell 2, whose
// name carries the number 3.
DComponent* ItemGrid::CellAt(int pos) const {
    if (pos < 0 || pos >= nCells * nPages) return nullptr;
    return Cell(pos / nCells, pos % nCells);
}

void ItemGrid::DrawPage(int page, const xnList* items, int lockFrom) const {
    if (page < 0 || page >= nPages) return;
    const int first = page * nCells, last = first + nCells;
    for (int pos = first; pos < last; pos++) {
        DComponent* cell = CellAt(pos);
        if (!cell) continue;
        // Each cell is cleared first, as the item list holds only occupied positions and an
        // emptied cell would otherwise keep its old picture.
        SetItemToDCom(cell, 0);
        if (lockFrom >= 0 && pos >= lockFrom) cell->SetViewSpr("MB_SUO.png");
    }
    for (int i = 0; items && i < items->nCount; i++) {
        ItemObj* item = static_cast<ItemObj*>(items->pItems[i]);
        const int pos = item->GetVal(ItemObj::VAL_POS);
        if (pos >= first && pos < last) SetItemToDCom(CellAt(pos), item);
    }
}

void ItemGrid::Dots(DForm* form, const char* format, int page, int pages) {
    char name[16];
    for (int i = 0; i < pages; i++) {
        snprintf(name, sizeof name, format, i + 1);
        if (DComponent* dot = FormLookup::Comp(form, name)) dot->SetViewSpr(i == page ? "MB_DIAN_B.png" : "MB_DIAN_S.png");
    }
}

bool ItemGrid::IsCell(const char* name) const {
    return name && strncmp(name, m_prefix.c_str(), m_prefix.size()) == 0;
}
