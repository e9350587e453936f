#include "state/ItemDisplay.h"

#include <cstdint>
#include <cstdio>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"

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
    snprintf(pic, sizeof pic, "MB_PZ%d.png", base->quality + 1);
    comp->SetAddSprByTag(pic, -3, -3, 1, 100, 0, -1);
    comp->SetCaptionEx("%d", 2, count);
    comp->SetEffect(0, 1);
    if (base->quality == 2) comp->SetEffect(174, 1);
    if (base->quality == 3) comp->SetEffect(175, 1);
    comp->SetEvent(&ClickShowCompEvent, reinterpret_cast<void*>(intptr_t(itemId)));
}

void ClickShowCompEvent(InterfaceEvent* event, void* param) {
    if (!event || event->byEvent != INTERFACE_EVENT_CLICK) return;
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* base = table ? table->GetItemBase(static_cast<unsigned short>(intptr_t(param))) : nullptr;
    if (!base || !pChar || !pChar->itemCenter) return;
    // The view-only tooltip of the entry: the equipment tooltip for equipment, else the item's.
    pChar->itemCenter->ShowTip(base, 6);
}

void SetBagItem(DComponent** comps, int count, xnList* items, void (*callback)(InterfaceEvent*, void*), int first) {
    if (!comps || !items || first < 0) return;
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
