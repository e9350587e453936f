/*
 * Checks the mall and shop tables. The mall file fills a list of its own, but GetCfg searches the
 * goods held by the item center of the player behind the global pChar, so tests swap that pointer
 * and put it back. The goods arrive as a byte block built by payload and passed to SetMallGoods.
 * Shops need no player: their lookups search the loaded file.
 */
#include "TableFixture.h"

#include <cstring>
#include <vector>

#include "data/MallConfig.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"

namespace {
// Builds a 4-byte count followed by the raw records. The count is a separate argument and is not
// taken from the vector, so the two must be kept in step by the caller.
std::vector<unsigned char> payload(const std::vector<MallGoods>& goods, uint32_t count) {
    std::vector<unsigned char> p(4 + goods.size() * sizeof(MallGoods));
    std::memcpy(p.data(), &count, 4);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!goods.empty()) std::memcpy(p.data() + 4, goods.data(), goods.size() * sizeof(MallGoods));
    return p;
}
} // namespace

class MallConfigTest : public TableFixture {};

TEST_F(MallConfigTest, FileRecordsTakeTheirPageFromTheSectionPosition) {
    MallConfig cfg;
    cfg.LoadFile("cfg/mallCfg.txt");
    ASSERT_EQ(cfg.pList->nCount, 4);
    struct Case { uint32_t item; uint32_t price; uint32_t discount; int32_t counter; int32_t limit; uint8_t page; };
    // Item 1001 stands on pages 0 and 2 with different prices, and both records are kept.
    const Case cases[] = {{1001, 50, 80, 3, 5, 0}, {1002, 100, 100, -1, 0, 0}, {1003, 100, 100, -1, 0, 1}, {1001, 7, 100, -1, 0, 2}};
    for (int i = 0; i < 4; ++i) {
        auto* g = static_cast<MallGoods*>(cfg.pList->pItems[i]);
        EXPECT_EQ(g->itemId, cases[i].item) << i;
        EXPECT_EQ(g->price, cases[i].price) << i;
        EXPECT_EQ(g->discount, cases[i].discount) << i;
        EXPECT_EQ(g->limitCounter, cases[i].counter) << i;
        EXPECT_EQ(g->limit, cases[i].limit) << i;
        EXPECT_EQ(g->page, cases[i].page) << i;
    }
    // Lookups search the server's list, which does not exist before the player record.
    UserData* saved = pChar;
    pChar = nullptr;
    EXPECT_EQ(cfg.GetCfg(1001), nullptr);
    pChar = saved;
}

TEST_F(MallConfigTest, LookupsSearchTheServersMallList) {
    MallConfig cfg;
    cfg.LoadFile("cfg/mallCfg.txt");
    UserData player;
    ASSERT_NE(player.itemCenter, nullptr);
    ItemCenter& items = *player.itemCenter;
    UserData* saved = pChar;
    // The global now points at a local object, so it has to be restored before player goes out of
    // scope.
    pChar = &player;

    EXPECT_EQ(cfg.GetCfg(1001), nullptr);  // nothing sent yet
    std::vector<MallGoods> sent = {{7, 50, 80, -1, 0, 2}, {9, 10, 100, 4, 2, 6}, {7, 30, 100, -1, -1, 6}};
    auto p = payload(sent, 3);
    items.SetMallGoods(p.data(), int(p.size()));
    ASSERT_EQ(items.mallGoods->nCount, 3);
    EXPECT_EQ(cfg.GetCfg(7)->page, 2);       // the first page that has the item
    // With two arguments the page comes first and the item second; with one, the argument is the
    // item.
    EXPECT_EQ(cfg.GetCfg(6, 7)->price, 30u);  // page 6 only
    EXPECT_EQ(cfg.GetCfg(1, 7), nullptr);
    EXPECT_EQ(cfg.GetCfg(1001), nullptr);     // the file's records are not searched
    const MallGoods* g = cfg.GetCfg(2, 7);
    // Multiplying before dividing matters in whole numbers: 50 * 1 * 80 / 100 = 40, while 80 / 100
    // alone would be 0.
    EXPECT_EQ(g->price * 1 * g->discount / 100, 40u);

    // An empty list from the server leaves nothing to find.
    auto none = payload({}, 0);
    items.SetMallGoods(none.data(), int(none.size()));
    // The new block replaces the old list, so item 7, found a moment ago, is gone.
    EXPECT_EQ(cfg.GetCfg(7), nullptr);
    pChar = saved;
}

TEST_F(MallConfigTest, ShopsAndTheirGoods) {
    ShopConfig cfg;
    cfg.LoadFile("cfg/shopCfg.txt");
    ASSERT_EQ(cfg.pList->nCount, 3);
    ShopItemCfg* potion = cfg.GetCfg(0, 1001);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->shopId, 0);
    EXPECT_EQ(potion->price, 30);
    EXPECT_EQ(potion->limit, 9);
    EXPECT_EQ(potion->refresh, 2);
    EXPECT_EQ(potion->currency, 0);
    ShopItemCfg* points = cfg.GetCfg(0, 1002);
    EXPECT_EQ(points->price, 100);
    EXPECT_EQ(points->currency, 1);
    // Here the single argument is a shop id, not an item. Two shops share id 7, and the lookup
    // stops at the first, which hides the goods of the second.
    EXPECT_EQ(cfg.GetCfg(7)->GetItemCfg(1003)->itemId, 1003);  // the first shop 7
    EXPECT_EQ(cfg.GetCfg(7, 1001), nullptr);                    // only the second shop 7 has it
    EXPECT_EQ(cfg.GetCfg(8, 1001), nullptr);
    EXPECT_EQ(cfg.GetCfg(8), nullptr);
}
