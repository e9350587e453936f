#pragma once
#include <cstdint>

#include "core/xnList.h"
#include "data/CSingleton.h"

#pragma pack(push, 1)
// One goods of the item mall: the layout the server sends (21 bytes, little-endian).
struct MallGoods {
    uint32_t itemId;      // "itemid%d"
    uint32_t price;       // "itemprice%d", default 100: diamonds (bound diamonds on page 6)
    uint32_t discount;    // "itemdiscount%d", default 100: percent of the price charged
    int32_t limitCounter; // "flag%d", default -1: purchase counter that limits it, -1 none
    int32_t limit;        // "limit%d": purchases the counter allows; -1 not sold from a tooltip
    uint8_t page;         // mall page; 6 is paid in bound diamonds
};
#pragma pack(pop)
static_assert(sizeof(MallGoods) == 21, "mall goods are 21 packed bytes");

// Mall goods of "cfg/mallCfg.txt". Lookups search the goods the server sent (the player's
// item center), not the file's records.
class MallConfig : public CSingleton<MallConfig> {
public:
    MallConfig();
    ~MallConfig() override;
    // One record per numbered goods of each section; the section's position is the page.
    void LoadFile(const char* path);
    // First goods of the server's mall list with that page and item id, or null.
    MallGoods* GetCfg(unsigned char page, int itemId) const;
    // First goods of the server's mall list with that item id on any page, or null.
    MallGoods* GetCfg(int itemId) const;

    // The same searches over a given list of MallGoods.
    static MallGoods* FindGoods(const xnList* goods, int page, int itemId);

    xnList* pList;  // of MallGoods*, read from the file

private:
    static const xnList* serverGoods();
};

// One goods of an NPC shop.
struct ShopItemCfg {
    int shopId = 0;
    int itemId = 0;        // "itemid%d"
    int price = 0;         // "itemprice%d", default 100
    int limit = 0;         // "itemlimit%d"
    uint8_t refresh = 0;   // "itemreflushtime%d"
    uint8_t currency = 0;  // "itemcost%d": 0 gold, 1 war-rank points
};

// One NPC shop; shop 0 serves automatic buying, 999 the war-rank rewards.
struct ShopInfoCfg {
    int shopId = 0;
    xnList* pListGoods;  // of ShopItemCfg*, file order

    ShopInfoCfg();
    ~ShopInfoCfg();
    ShopInfoCfg(const ShopInfoCfg&) = delete;
    ShopInfoCfg& operator=(const ShopInfoCfg&) = delete;

    ShopItemCfg* GetItemCfg(int itemId) const;
};

class ShopConfig : public CSingleton<ShopConfig> {
public:
    ShopConfig();
    ~ShopConfig() override;
    void LoadFile(const char* path);
    ShopInfoCfg* GetCfg(int shopId) const;
    ShopItemCfg* GetCfg(int shopId, int itemId) const;

    xnList* pList;  // of ShopInfoCfg*, file order
};
