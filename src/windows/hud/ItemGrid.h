#pragma once
#include <cstdint>
#include <string>

class CCtrlFrame;
class DComponent;
class DForm;
class ItemCenter;
struct xnList;

// A paged grid of item cells over a form's hidden template: the template component and its
// cells ("bag%d", "ck%d", ...) copied once per page, laid out side by side. The bag, shop,
// warehouse and picker windows draw their pages through it the same way.
class ItemGrid {
public:
    ItemGrid(DForm* form, const char* base, const char* cellFormat, int cells, int pages, int x, int y, int w, int h,
             int spacing, int step);
    ItemGrid(const ItemGrid&) = delete;
    ItemGrid& operator=(const ItemGrid&) = delete;

    // Cell k (0-based) of a page, or null.
    DComponent* Cell(int page, int k) const;
    // The cell of an item position, or null past the grid.
    DComponent* CellAt(int pos) const;
    // Clears the page's cells, locks those at or past lockFrom ("MB_SUO.png"; -1 locks none)
    // and draws the items of the list whose position falls in the page.
    void DrawPage(int page, const xnList* items, int lockFrom) const;
    // The same page drawn with the bag's items at their positions.
    void DrawBagPage(int page, ItemCenter* items, int lockFrom) const;
    // Page dots "p%d" 1..pages of a form: the big dot for the page, small ones for the others.
    static void Dots(DForm* form, const char* format, int page, int pages);
    // Whether a clicked cell name belongs to this grid.
    bool IsCell(const char* name) const;
    // The frame settled on a page (settled holds the last one): a new page redraws its
    // neighbours as well, so the next swipe shows them drawn; the page itself is always
    // redrawn, with its dots (draw(page, dots)). Nothing for a negative page.
    template <class Draw>
    void StepTo(int page, int32_t& settled, Draw draw) const {
        if (page < 0) return;
        if (page != settled) {
            settled = page;
            if (page > 0) draw(page - 1, false);
            if (page < nPages - 1) draw(page + 1, false);
        }
        draw(page, true);
    }

    CCtrlFrame* pFrame;  // owned by the form; null when the form or template is missing
    int nCells;
    int nPages;

private:
    std::string m_format;
    std::string m_prefix;
};
