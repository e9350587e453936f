/*
 * Checks VIP levels, their gift packs and the game's award lists. Records are found by position: a
 * VIP level is the place of its section counted from 1, and each award list belongs to a fixed
 * section place. Reordering sections in a file would therefore change which level or list they
 * feed.
 */
#include "TableFixture.h"

#include "data/GameAwardConfig.h"
#include "data/VipConfig.h"

class VipAwardTest : public TableFixture {};

TEST_F(VipAwardTest, VipLevelsByPosition) {
    VipConfig cfg;
    cfg.LoadFile("cfg/VipConfig.txt");
    EXPECT_EQ(cfg.GetObjByLv(0), nullptr);
    // The file has three levels, so both ends are tested: 0 lies before the first and 4 after the
    // last.
    EXPECT_EQ(cfg.GetObjByLv(4), nullptr);
    VipInfoObj* v1 = cfg.GetObjByLv(1);
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(v1->level, 1);
    EXPECT_EQ(v1->threshold, 100);
    EXPECT_TRUE(v1->autoBuy);
    EXPECT_TRUE(v1->autoRepair);
    EXPECT_FALSE(v1->autoSkill);
    EXPECT_EQ(v1->stamina, 20);
    EXPECT_EQ(v1->freeCards, 1);
    EXPECT_EQ(v1->desc, (std::vector<std::string>{GbkText("双倍经验")}));  // space removed, remark cut
    VipInfoObj* v2 = cfg.GetObjByLv(2);
    // Key missing and key empty differ: without "needgold" the threshold falls back to 10, while
    // an empty one reads as 0, as level 3 shows.
    EXPECT_EQ(v2->threshold, 10);  // no "needgold"
    EXPECT_TRUE(v2->autoSkill);
    EXPECT_EQ(v2->desc, (std::vector<std::string>{GbkText("每日礼包"), GbkText("自动修理")}));
    VipInfoObj* v3 = cfg.GetObjByLv(3);
    EXPECT_EQ(v3->threshold, 0);  // present and empty
    EXPECT_EQ(v3->desc, (std::vector<std::string>{GbkText("描述")}));

    VipAwardConfig gifts;
    gifts.LoadFile("cfg/VipAwardcfg.txt");
    VipAwardObj* g1 = gifts.GetObjByVipLv(1);
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(g1->gold, 1000);
    ASSERT_EQ(g1->items->nCount, 2);
    // A gift packs item and count into one int as item * 100 + count: item 30001 with count 5 is
    // 3000105. The count must stay below 100, or it would spill into the item number.
    EXPECT_EQ(xnListGetInt(g1->items, 0) / 100, 30001);
    EXPECT_EQ(xnListGetInt(g1->items, 0) % 100, 5);
    EXPECT_EQ(gifts.GetObjByVipLv(2)->items->nCount, 0);
    EXPECT_EQ(gifts.GetObjByVipLv(3), nullptr);
}

TEST_F(VipAwardTest, AwardListsBySectionPosition) {
    GameAwardConfig cfg;
    cfg.LoadFile("cfg/GameAwardCfg.txt");
    ASSERT_EQ(cfg.pListOnline->nCount, 2);
    EXPECT_EQ(cfg.GetOnlineAward(0)->minutes, 30);
    EXPECT_EQ(cfg.GetOnlineAward(1)->item, 666);
    EXPECT_EQ(cfg.GetOnlineAward(1)->count, 5000);
    EXPECT_EQ(cfg.GetOnlineAward(2), nullptr);
    ASSERT_EQ(cfg.pListMonthly->nCount, 1);
    // The list stores untyped pointers, so the cast has to match the record type that the loader
    // put in; a wrong one would still compile.
    EXPECT_EQ(static_cast<SignAward*>(cfg.pListMonthly->pItems[0])->days, 7);

    ASSERT_EQ(cfg.pListLevelUp->nCount, 2);
    auto* tier = static_cast<TieredAward*>(cfg.pListLevelUp->pItems[0]);
    EXPECT_EQ(tier->value, 10);
    // Fatal on purpose of the loop below, which reads three entries and would run past a shorter
    // list.
    ASSERT_EQ(tier->items->nCount, 3);
    const int items[3][2] = {{30001, 2}, {555, 1000}, {999, 12}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ItemOf<AwardItem>(tier->items, k)->item, items[k][0]);
        EXPECT_EQ(ItemOf<AwardItem>(tier->items, k)->count, items[k][1]);
    }
    // A count list shorter than its item list pairs only what it has.
    auto* shortCounts = static_cast<TieredAward*>(cfg.pListLevelUp->pItems[1]);
    ASSERT_EQ(shortCounts->items->nCount, 1);
    // One pair is left and it has its own count, so the surplus items are dropped rather than
    // given a made-up count.
    EXPECT_EQ(ItemOf<AwardItem>(shortCounts->items, 0)->count, 3);

    // Section 3 is the recharge list, section 4 the login days.
    ASSERT_EQ(cfg.pListRecharge->nCount, 1);
    EXPECT_EQ(ItemOf<AwardItem>(static_cast<TieredAward*>(cfg.pListRecharge->pItems[0])->items, 0)->item, 888);
    ASSERT_EQ(cfg.pListLoginDays->nCount, 1);
    auto* login = static_cast<TieredAward*>(cfg.pListLoginDays->pItems[0]);
    EXPECT_EQ(login->value, 3);
    EXPECT_EQ(login->items->nCount, 0);  // no "item1": no items
    // A list without entries still exists, so its count can be read without a null check.
    EXPECT_EQ(cfg.pListInvite->nCount, 0);
    EXPECT_EQ(cfg.pListExtra->nCount, 0);
}
