#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The goods side "shop2" of the NPC shop: the shop's goods or the buy-back list.
class ShopMenuEx {
public:
    ShopMenuEx();
    ShopMenuEx(const ShopMenuEx&) = delete;
    ShopMenuEx& operator=(const ShopMenuEx&) = delete;

    void Update();

    uint8_t byDirty;
    DForm* pForm;        // "shop2"
    uint32_t dwPage;
    int32_t nShopId;     // -1 = none
    uint8_t byGoodsMode; // 1 shop goods, 0 buy-back list
};

// The NPC shop: the bag side "shop" and the goods side "shop2" (ShopMenuEx), opened on a
// shop of the shop table.
class ShopMenu {
public:
    ShopMenu();
    ~ShopMenu();
    ShopMenu(const ShopMenu&) = delete;
    ShopMenu& operator=(const ShopMenu&) = delete;

    void Open(int nShop);
    void Close();
    void Update();

    uint8_t byDirty;
    DForm* pForm;        // "shop"
    ShopMenuEx* pGoods;
    int32_t nPage;
};

// Gold that repairing all worn equipment costs: 75 for each durability point missing.
int GetFixNeedGold();
