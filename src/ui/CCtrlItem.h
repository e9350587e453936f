#pragma once

class DComponent;
class ItemObj;

// An item cell over one component. It keeps the item it was given; drawing the item is
// left to the windows that own the cells.
class CCtrlItem {
public:
    explicit CCtrlItem(DComponent* pComp);

    void SetItem(ItemObj* pItemObj);

    DComponent* pComp;
    ItemObj* pItem;
};
