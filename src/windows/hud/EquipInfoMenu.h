#pragma once
#include <cstdint>

class DForm;
class DComponent;
class ItemObj;
struct ItemExBase;

// The equipment tooltip "zb1" with its comparison "zbduibi". The open mode picks the
// buttons: 0 bag, 1 warehouse, 2 absorb or inlay, 3 transfer, 4 mall, 5 NPC shop, 6 view
// only, 7 show in chat, 8 manor planting, 9 custom, 10 pet skill book.
class EquipInfoMenu {
public:
    EquipInfoMenu();
    EquipInfoMenu(const EquipInfoMenu&) = delete;
    EquipInfoMenu& operator=(const EquipInfoMenu&) = delete;

    void Open(ItemObj* pObj, int nOpenMode);
    void Open(ItemExBase* pEntry, int nOpenMode, void* pData);
    void Close();
    // Mode 9: the callback of the two buttons and their pictures.
    void SetCallBackEvent(void (*pfn)(void* pItem, unsigned char byButton));
    void SetButtonSpr(const char* szFirst, const char* szSecond);
    void Update();

    uint8_t byDirty;
    DForm* pForm;           // "zb1"
    ItemObj* pItem;         // shown owned item, null for a table entry
    ItemExBase* pBase;
    int32_t nMode;
    void* pGoods;           // mode 4 the mall goods, mode 5 the shop id
    DForm* pFormCompare;    // "zbduibi"
    int32_t nBtn2X;         // home x of "cz2"
    void (*pfnCustom)(void* pItem, unsigned char byButton);
    const char* szCustomSpr[2];
};
