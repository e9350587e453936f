#pragma once

class DComponent;
class ItemObj;

// An item cell over one component. Windows draw their item cells themselves
// (ShowItemInfoOnComp), so the cell takes no item: `pItem` stays null.
class CCtrlItem {
public:
    explicit CCtrlItem(DComponent* pComp);

    void SetItem(ItemObj* pItemObj);

    DComponent* pComp;
    ItemObj* pItem;
};
