#pragma once

class DComponent;
class ItemObj;
struct ItemExBase;
struct xnList;
struct InterfaceEvent;

// Items of the item table on form components, the same way everywhere: icon, quality frame,
// count, quality glow and a click that asks for the item's tooltip.
void ShowItemInfoOnComp(DComponent* comp, int itemId, int count);
// The click of ShowItemInfoOnComp; the user value is the item id.
void ClickShowCompEvent(InterfaceEvent* event, void* param);
// One page of a bag grid: component k gets list entry first + k as its tag, an empty picture
// and the callback, for as many components and entries as there are.
void SetBagItem(DComponent** comps, int count, xnList* items, void (*callback)(InterfaceEvent*, void*), int first);
// The tooltip of an item seen from outside the bag (a link, a board, a reward): equipment,
// costumes included, in the equipment tooltip, anything else in the item tooltip.
void ShowItemTooltip(ItemObj* item, int mode);
void ShowItemTooltip(ItemExBase* base, int mode);
