#pragma once
#include <cstdint>

class DForm;
class DComponent;
class ItemGrid;

// The gold that repairing every worn piece costs: 75 per missing durability point.
int GetFixNeedGold();

// The goods side "shop2" of the NPC shop: the shop's goods or the buy-back list.
class ShopMenuEx {
public:
    static constexpr int kPages = 5, kPageCells = 16;

    ShopMenuEx();
    ~ShopMenuEx();
    ShopMenuEx(const ShopMenuEx&) = delete;
    ShopMenuEx& operator=(const ShopMenuEx&) = delete;

    void Open(int nShop);
    void Close();
    void Update();
    void UpdatePage(int nPage, bool bDots);
    // Shop goods (true) or the buy-back list (false), from page 0.
    void Switch(bool bGoods);
    void PageStep(int nPage);

    uint8_t byDirty;
    DForm* pForm;        // "shop2"
    uint32_t dwPage;
    int32_t nShopId;     // -1 = none
    uint8_t byGoodsMode; // 1 shop goods, 0 buy-back list
    ItemGrid* pGrid;     // owned
};

// The NPC shop: the bag side "shop" and the goods side "shop2" (ShopMenuEx), opened on a
// shop of the shop table.
class ShopMenu {
public:
    static constexpr int kPages = 5, kPageCells = 20;

    ShopMenu();
    ~ShopMenu();
    ShopMenu(const ShopMenu&) = delete;
    ShopMenu& operator=(const ShopMenu&) = delete;

    void Open(int nShop);
    void Close();
    void Update();
    void UpdatePage(int nPage, bool bDots);
    void PageStep(int nPage);
    // The repair-all button: the cost question, or the tip that nothing needs repair.
    void AskRepairAll();

    uint8_t byDirty;
    DForm* pForm;        // "shop"
    ShopMenuEx* pGoods;
    int32_t nPage;
    ItemGrid* pGrid;     // owned
};
