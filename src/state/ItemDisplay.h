#pragma once

class DComponent;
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
