/*
 * Fills form components from the item table and opens tooltips for the items they show.
 * ShowItemInfoOnComp draws one table item and stores its id in the component's click event;
 * ClickShowCompEvent turns that id back into a table entry and hands it to ShowItemTooltip, which
 * picks the window by item type. SetBagItem only prepares a page of components and wires them to
 * the caller's callback instead.
 */
#include "state/ItemDisplay.h"

#include <cstdint>
#include <cstdio>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "state/ItemObj.h"
#include "ui/DComponent.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr int kViewOnly = 6;   // tooltip mode without action buttons
constexpr int kEquipType = 2;

} // namespace

void ShowItemInfoOnComp(DComponent* comp, int itemId, int count) {
    if (!comp) return;
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* base = table ? table->GetItemBase(static_cast<unsigned short>(itemId)) : nullptr;
    if (!base) {
        comp->ClearEffect();
        comp->SetViewSpr("");
        comp->SetCaption("", 0);
        return;
    }
    char pic[32];
    snprintf(pic, sizeof pic, "item/%d.png", base->icon);
    comp->SetViewSpr(pic);
    // The frame number is the quality plus 1, so quality 2 asks for MB_PZ3.png.
    snprintf(pic, sizeof pic, "MB_PZ%d.png", base->quality + 1);
    comp->SetAddSprByTag(pic, -3, -3, 1, 100, 0, -1);
    comp->bCountCaption = true;
    comp->SetCaptionEx("%d", 2, count);
    comp->SetEffect(0, 1);
    if (base->quality == 2) comp->SetEffect(174, 1);
    if (base->quality == 3) comp->SetEffect(175, 1);
    // The id travels in the pointer value itself, so nothing is allocated for the click and the
    // parameter must not be dereferenced.
    comp->SetEvent(&ClickShowCompEvent, reinterpret_cast<void*>(intptr_t(itemId)));
}

void ClickShowCompEvent(InterfaceEvent* event, void* param) {
    if (!event || event->byEvent != INTERFACE_EVENT_CLICK) return;
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* base = table ? table->GetItemBase(static_cast<unsigned short>(intptr_t(param))) : nullptr;
    if (base) ShowItemTooltip(base, kViewOnly);
}

void ShowItemTooltip(ItemObj* item, int mode) {
    if (!item || !item->pBase || !pMainMenu) return;
    if (item->pBase->type == kEquipType) {
        if (pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Open(item, mode);
    } else if (pMainMenu->pItemInfoMenu) {
        pMainMenu->pItemInfoMenu->Open(item, mode);
    }
}

void ShowItemTooltip(ItemExBase* base, int mode) {
    if (!base || !pMainMenu) return;
    if (base->type == kEquipType) {
        if (pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Open(base, mode, nullptr);
    } else if (pMainMenu->pItemInfoMenu) {
        pMainMenu->pItemInfoMenu->Open(base, mode, nullptr);
    }
}

void SetBagItem(DComponent** comps, int count, xnList* items, void (*callback)(InterfaceEvent*, void*), int first) {
    if (!comps || !items || first < 0) return;
    // With 50 entries, first 40 and 25 components, n is 10; components from n on are left
    // untouched. A first past the end makes n negative and the loop does not run.
    int n = items->nCount - first;
    if (n > count) n = count;
    for (int k = 0; k < n; ++k) {
        DComponent* comp = comps[k];
        if (!comp) continue;
        comp->SetTag(items->pItems[first + k]);
        comp->SetViewSpr("");
        comp->SetEvent(callback, nullptr);
    }
}
