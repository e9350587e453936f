/*
 * Builds a two-column scrolling preview of the items a dungeon can drop. The constructor attaches
 * the list to the form once, and OpenDForm refills it for each request: it takes the dungeon
 * behind a row of MapCopyMenu's list, counts the drops marked for showing, sizes the list and
 * hands the items to showCell, left cell first. The row number refers to the page MapCopyMenu
 * shows at that moment, so that list must be filled beforehand.
 */
#include "windows/social/MapCopyDropMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "state/ItemDisplay.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/MapCopyMenu.h"

namespace {

constexpr int kRowGap = 20;
constexpr int kRowsShown = 3;

// One click moves the list by nPageSize, which the constructor sets to a row's height plus its
// gap, so the button steps row by row.
void ClickDownEvent(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    CCtrlFrame* list = static_cast<MapCopyDropMenu*>(param)->pForm ? static_cast<MapCopyDropMenu*>(param)->pForm->pFrame
                                                                    : nullptr;
    if (!list) return;
    list->nMoveY += list->nPageSize;
}

// One cell of a row: icon with its quality frame, the name in its quality colour, and a
// click that opens the view-only tooltip of the table item.
void showCell(CCtrlFrame* list, int row, int side, ItemExBase* item, uint16_t id) {
    char name[8];
    std::snprintf(name, sizeof name, "gezi%d", side);
    if (DComponent* cp = list->GetFPComp(row, name)) cp->SetVisible(true);
    std::snprintf(name, sizeof name, "name%d", side);
    if (DComponent* cp = list->GetFPComp(row, name)) {
        const uint8_t* rgb = QualityColor(item->quality);
        cp->SetCaption(item->name.c_str(), 1);
        cp->SetSprColor(rgb[0], rgb[1], rgb[2]);
    }
    std::snprintf(name, sizeof name, "icon%d", side);
    if (DComponent* cp = list->GetFPComp(row, name)) {
        char pic[32];
        std::snprintf(pic, sizeof pic, "item/%d.png", item->icon);
        cp->SetViewSpr(pic);
        // Frame pictures are numbered one above the clamped quality: a clamped 0 gives MB_PZ1.png.
        std::snprintf(pic, sizeof pic, "MB_PZ%d.png", ClampQuality(item->quality) + 1);
        cp->SetAddSprByTag(pic, -3, -3, 1, 100, 0, -1);
        // The item id itself travels in the pointer argument, so no storage has to outlive the
        // row.
        cp->SetEvent(ClickShowCompEvent, reinterpret_cast<void*>(intptr_t(id)));
    }
}

}  // namespace

MapCopyDropMenu::MapCopyDropMenu() : pForm(FormLookup::Form("fubendiaoluo")) {
    DComponent* row = FormLookup::Comp(pForm, "n1");
    static const char* const kRow[] = {"gezi1", "icon1", "name1", "gezi2", "icon2", "name2", "x1"};
    if (row) {
        if (CCtrlFrame* list =
                gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRowsShown * row->nH + 60, "n1", kRow, 7)) {
            list->nSpace = kRowGap;
            list->nPageSize = row->nH + kRowGap;
        }
    }
    if (DComponent* cp = FormLookup::Comp(pForm, "down")) cp->SetEvent(ClickDownEvent, this);
}

void MapCopyDropMenu::OpenDForm(int row) {
    MapCopyMenu* copies = pMainMenu ? pMainMenu->pMapCopyMenu : nullptr;
    MCopyBase* copy = copies ? copies->RowCopy(row) : nullptr;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!copy || !list) return;
    int shown = 0;
    for (int i = 0; i < copy->drops->nCount; i++)
        if (static_cast<MCopyDrop*>(copy->drops->pItems[i])->wShow == 1) ++shown;
    // An odd last drop still needs a row: 5 shown drops give (5 + 1) / 2 = 3 rows.
    list->SetFPCnt((shown + 1) / 2, false, false);
    ItemConfig* items = ItemConfig::GetInstance();
    int cell = 0;
    for (int i = 0; i < copy->drops->nCount; i++) {
        const MCopyDrop* drop = static_cast<MCopyDrop*>(copy->drops->pItems[i]);
        if (drop->wShow != 1) continue;
        // Only the low 16 bits of nItem serve as the item id.
        const uint16_t id = uint16_t(drop->nItem & 0xFFFF);
        ItemExBase* item = items ? items->GetItemBase(id) : nullptr;
        if (!item) continue;
        // Counts filled cells only, so cell 4 lands in row 2 on the left and cell 5 beside it.
        const int r = cell / 2;
        if (cell % 2 == 0) {
            showCell(list, r, 1, item, id);
            // The right cell stays empty until a second item fills it.
            for (const char* part : {"gezi2", "icon2", "name2", "x1"})
                if (DComponent* cp = list->GetFPComp(r, part)) cp->SetVisible(false);
        } else {
            showCell(list, r, 2, item, id);
            // These parts were hidden when the row's left cell was filled; showCell brings back
            // only gezi2.
            for (const char* part : {"icon2", "name2", "x1"})
                if (DComponent* cp = list->GetFPComp(r, part)) cp->SetVisible(true);
        }
        ++cell;
    }
    pForm->Open(1);
}
