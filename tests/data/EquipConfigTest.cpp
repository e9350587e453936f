/*
 * Loads each equipment table from its file and checks lookups, defaults and limits. The tables
 * differ in ways callers depend on: star and refining levels count from 1, exchange records from
 * 0, and sets are found by id. A failed lookup gives null in most of them, while the slot mask
 * answers 0 and the dismantling level answers -1. Some objects are also queried before loading, to
 * fix what an empty table answers.
 */
#include "TableFixture.h"

#include <climits>

#include "data/EquipConfig.h"

class EquipConfigTest : public TableFixture {};

TEST_F(EquipConfigTest, AttachedSetsFillNineAttributes) {
    EquipAttrConfig cfg;
    cfg.LoadFile("cfg/EquipAttachCfg.txt");
    EquipAttrBase* a = cfg.GetEquipAttr(3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, 1);
    const int base[9] = {10, 20, 0, 0, 0, 0, 0, 0, 0};  // eleven pieces: the last two ignored
    const int random[9] = {5, 7, 0, 0, 0, 0, 0, 0, 0};  // two pieces: the rest stay 0
    // All nine places are compared, so the zeros after a short list are checked as well as the
    // values read.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(a->base[i], base[i]) << i;
        EXPECT_EQ(a->random[i], random[i]) << i;
    }
    // Id 4 has a record whose first value is 0, while id 5 has no record at all: a zero attribute
    // and a missing set are different answers.
    EXPECT_EQ(cfg.GetEquipAttr(4)->base[0], 0);
    EXPECT_EQ(cfg.GetEquipAttr(5), nullptr);
}

TEST_F(EquipConfigTest, StarLevelsAndTheirExtraBonuses) {
    EquipStarConfig cfg;
    cfg.LoadFile("cfg/EquipStarCfg.txt");
    EXPECT_EQ(cfg.materialItem, 20002);
    EXPECT_EQ(cfg.materialCount, 3);
    ASSERT_EQ(cfg.GetMaxLv(), 16);
    EXPECT_EQ(cfg.GetEquipStar(0), nullptr);
    EXPECT_EQ(cfg.GetEquipStar(17), nullptr);
    EquipStarLv* first = cfg.GetEquipStar(1);
    EXPECT_EQ(first->bonus, 100);
    EXPECT_EQ(first->successRate, 95);
    EXPECT_EQ(first->gold, 1000);
    for (int lv = 1; lv <= 15; ++lv) EXPECT_EQ(cfg.GetEquipStar(lv)->extraIndex, lv - 1) << lv;
    // Level 16 exists but has no extra slot, so extraIndex must be tested for -1 before it is used
    // to index extraBonus or extraSuccess.
    EXPECT_EQ(cfg.GetEquipStar(16)->extraIndex, -1);  // only fifteen extra slots
    EXPECT_EQ(cfg.extraBonus[14], 15);
    EXPECT_EQ(cfg.extraSuccess[0], 51);
}

TEST_F(EquipConfigTest, RefiningLevelsAndTheDefaultSlotMask) {
    EquipEatConfig cfg;
    // Slot 8 is a defence slot under the default mask, yet the answer here is 0: the default takes
    // effect on loading, not on construction.
    EXPECT_EQ(cfg.GetAddParam(8), 0);  // nothing loaded
    cfg.LoadFile("cfg/EquipAbsorbCfg.txt");
    EXPECT_EQ(cfg.quality[0], 1);
    EXPECT_EQ(cfg.quality[3], 4);
    ASSERT_EQ(cfg.pListLv->nCount, 2);
    EXPECT_EQ(cfg.GetEquipEat(0), nullptr);
    EXPECT_EQ(cfg.GetEquipEat(2)->damage, 10);
    EXPECT_EQ(cfg.GetEquipEat(2)->defense, 6);
    EXPECT_EQ(cfg.GetEquipEat(3), nullptr);
    // No "sort" in the header: the default 011110001 makes slots 1-4 and 8 defence slots.
    const int defence[10] = {0, 1, 1, 1, 1, 0, 0, 0, 1, 0};
    // The mask text is read from the left, character 0 for slot 0. It has nine characters, so slot
    // 9 lies past its end and counts as 0.
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(cfg.GetAddParam(slot), defence[slot]) << slot;
    EXPECT_EQ(cfg.GetAddParam(-1), 0);
    EXPECT_EQ(cfg.GetAddParam(32), 0);
}

TEST_F(EquipConfigTest, SetsReplaceEarlierIdsAndRecordsKeepTheFirst) {
    EquipGroupConfig groups;
    groups.LoadFile("cfg/EquipGroupCfg.TXT");
    EquipGroupInfo* later = groups.GetItem(5);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->name, GbkText("后来的套装"));
    // The later set 5 replaces the earlier one whole: its single member and empty bonus list show
    // that nothing is merged.
    EXPECT_EQ(later->members, (std::list<int>{2001}));
    EXPECT_TRUE(later->bonuses.empty());
    EquipGroupInfo* bare = groups.GetItem(6);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->name, "?");
    // The bare set's member list is not empty but holds a single 0, so code that walks the members
    // can meet item id 0.
    EXPECT_EQ(bare->members, (std::list<int>{0}));
    ASSERT_EQ(bare->bonuses.size(), 1u);
    EXPECT_EQ(bare->bonuses.front().text, "?");
    EquipGroupInfo* ice = groups.GetItem(8);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->members, (std::list<int>{3001, 3002}));
    ASSERT_EQ(ice->bonuses.size(), 2u);
    EXPECT_EQ(ice->bonuses.front().pieces, 2);
    EXPECT_EQ(ice->bonuses.front().state, 7);
    EXPECT_EQ(ice->bonuses.front().text, GbkText("攻击+10"));
    EXPECT_EQ(ice->bonuses.back().pieces, 4);
    EXPECT_EQ(ice->bonuses.back().text, "?");
    EXPECT_EQ(groups.GetItem(7), nullptr);
    EXPECT_EQ(groups.mapGroup.size(), 3u);  // the replaced first set 5 is freed (ASan)

    EquipConfig equips;
    equips.LoadFile("cfg/EquipConfig.txt");
    EquipBase* sword = equips.GetEquipBase(1);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->name, GbkText("铁剑"));
    EXPECT_EQ(sword->level, 10);
    EXPECT_EQ(sword->next, 2);
    EXPECT_EQ(sword->gold, 500);
    EquipBase* bareEquip = equips.GetEquipBase(2);
    EXPECT_EQ(bareEquip->name, GbkText("未知装备"));
    EXPECT_EQ(bareEquip->icon, 1);
    EXPECT_EQ(bareEquip->star, 1);
    EXPECT_EQ(bareEquip->level, 1);
}

TEST_F(EquipConfigTest, ExchangeAndDismantlingTablesAnswerEmptyUntilLoaded) {
    ItemReplaceConfig replace;
    EquipResolveConfig resolve;
    EXPECT_EQ(replace.GetItemReplaceTag(0), nullptr);
    // The result is the index of the last threshold reached. Level 0 reaches all ten zeros and
    // gives 9, while -1 reaches none.
    EXPECT_EQ(resolve.GetLvType(0), 9);  // every threshold 0
    EXPECT_EQ(resolve.GetLvType(-1), -1);

    replace.LoadFile("cfg/ItemReplaceCfg.txt");
    ItemReplaceTag* r = replace.GetItemReplaceTag(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, 3);
    ASSERT_EQ(r->costs.size(), 1u);
    EXPECT_EQ(r->costs.front().count, 5);
    ASSERT_EQ(r->gains.size(), 2u);
    EXPECT_EQ(r->gains.front().chance, 5000);
    EXPECT_EQ(r->gains.back().count, 0);
    EXPECT_EQ(replace.GetItemReplaceTag(1), nullptr);
    EXPECT_EQ(replace.GetItemReplaceTag(-1), nullptr);
    // An upper-bound check written as index + 1 would overflow for this value.
    EXPECT_EQ(replace.GetItemReplaceTag(INT_MAX), nullptr);

    resolve.LoadFile("cfg/EquipResolveCfg.txt");
    struct Case { int level; int type; };
    // The scan stops at the first threshold not reached: level 5 fails at 10 and gives -1 although
    // later zeros are below it, and 25 passes 10 and 20, fails at 30 and gives 1. Level 30 passes
    // all three and then runs through the zeros to 9.
    const Case cases[] = {{5, -1}, {10, 0}, {19, 0}, {25, 1}, {30, 9}, {99, 9}};  // thresholds 10|20|30, then 0s: reached
    for (const auto& c : cases) EXPECT_EQ(resolve.GetLvType(c.level), c.type) << c.level;
    EXPECT_EQ(resolve.cloth[0][2], 3);
    EXPECT_EQ(resolve.iron[3][9], 16);  // eleven pieces: ten kept
}
