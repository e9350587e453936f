#pragma once
#include <cstdint>

#include "data/MallConfig.h"

class DForm;
class DComponent;
class ItemObj;
struct ItemExBase;

// Text of a job mask's limit (none for all five jobs, else the names of the set bits); out
// must hold 40 bytes. Returns out.
char* ChangeJobToTxt(char* out, int mask);
// Lines of the remaining time of an expiring item; an expired item shows zeros.
void FormatTimeLeft(char* out, int size, int expireSec);

// What the item and equipment tooltips keep of the goods they were opened over: a copy of
// the mall goods record (looked up again by item id and page when bought, so a newer goods
// list is what counts) or the shop id.
struct TipGoods {
    bool bMall = false;
    MallGoods mall{};
    int32_t nShopId = 0;
    void Set(int mode, void* goods);
    // The mall goods now sent under the kept item id and page, or null.
    MallGoods* FindMall() const;
};

// The mall and shop buttons shared by both tooltips: opens the number pad for a purchase.
void TipBuyMall(const TipGoods& goods);
void TipBuyShop(int shopId, int itemId);
// The try-on of the mall's preview; false when the tooltip must stay open.
bool TipTryOn(ItemExBase* base);

// The x of "cz1" when it is the only button and when "cz2" stands beside it.
constexpr int kTipOneButtonX = 158, kTipTwoButtonsX = 86;
// Shows or hides an action button; a negative x keeps its place, a null picture its picture.
void TipButton(DComponent* button, bool visible, int x, const char* pic);
// The custom buttons of both tooltips: "cz1" shown with the first picture, "cz2" with the
// second; kept holds the two pictures.
void TipButtonSpr(DForm* form, const char* (&kept)[2], const char* first, const char* second);
// "ico": the owned item's icon, or the template's by its id.
void TipIcon(DForm* form, ItemObj* item, ItemExBase* base);
// The mall's buy button and, for equipment and mounts, the try-on beside it.
void TipMallButtons(DComponent* b1, DComponent* b2, const TipGoods& goods, int type);
// The first button's actions both tooltips take alike: warehouse (1), mall (4), NPC shop (5)
// and show in chat (7); any other mode does nothing.
void TipSharedAction(int mode, ItemObj* item, ItemExBase* base, const TipGoods& goods);
// The question before a precious item is destroyed; the answer handler gets the item's index.
void TipAskDestroy(ItemObj* item, void (*answer)(void* param, int answer));
// The answer's destruction: the item is found again by its index, as it may have gone meanwhile.
void TipDestroyAnswered(void* param);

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
    // Appends the set block of an equipment set to a rich-text component.
    void _setGroupInfo(DComponent* pText, int nGroup);

    // The buttons' actions (0 "cz1", 1 "cz2") and the destroy button.
    void ClickButton(int nButton);
    void ClickDestroy();

    uint8_t byDirty;
    DForm* pForm;           // "zb1"
    ItemObj* pItem;         // shown owned item, null for a table entry
    ItemExBase* pBase;
    int32_t nMode;
    void* pGoods;           // mode 4 the mall goods, mode 5 the shop id, as the caller gave
    DForm* pFormCompare;    // "zbduibi"
    int32_t nBtn2X;         // home x of "cz2"
    void (*pfnCustom)(void* pItem, unsigned char byButton);
    const char* szCustomSpr[2];
    TipGoods goods;         // what the buttons act on

private:
    void _applyMode();
    void _compare();
};
