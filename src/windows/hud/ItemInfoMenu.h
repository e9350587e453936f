#pragma once
#include <cstdint>

#include "windows/hud/EquipInfoMenu.h"

class DForm;
class DComponent;
class ItemObj;
struct ItemExBase;

// The item tooltip "zb2" of every item that is not worn equipment; open modes as the
// equipment tooltip's.
class ItemInfoMenu {
public:
    ItemInfoMenu();
    ItemInfoMenu(const ItemInfoMenu&) = delete;
    ItemInfoMenu& operator=(const ItemInfoMenu&) = delete;

    void Open(ItemObj* pObj, int nOpenMode);
    void Open(ItemExBase* pEntry, int nOpenMode, void* pData);
    void Close();
    void SetCallBackEvent(void (*pfn)(void* pItem, unsigned char byButton));
    void SetButtonSpr(const char* szFirst, const char* szSecond);
    void Update();

    // "cz1", "cz2", the destroy button "c1" and the quick-slot button "c2".
    void ClickButton(int nButton);
    void ClickDestroy();
    void ClickShortcut();

    uint8_t byDirty;
    DForm* pForm;           // "zb2"
    ItemObj* pItem;
    ItemExBase* pBase;
    int32_t nMode;
    void* pGoods;
    int32_t nBtn2X;
    void (*pfnCustom)(void* pItem, unsigned char byButton);
    const char* szCustomSpr[2];
    TipGoods goods;

private:
    void _applyMode();
};
