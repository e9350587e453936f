/*
 * Checks the pet tables: kinds with their exchange maps, experience per level, strengthening steps
 * and variation levels. Kinds and level experience come from two files loaded into one
 * SlaveBaseCfg, while the other two tables load one file each. A record that is not found is null,
 * but experience for a level outside the table is 0.
 */
#include <gtest/gtest.h>

#include <map>

#include "TableFixture.h"
#include "data/SlaveBaseCfg.h"

namespace {

class SlaveBaseCfgTest : public TableFixture {};

TEST_F(SlaveBaseCfgTest, PetKindsAndLevels)
{
    SlaveBaseCfg pets;
    pets.LoadFile("cfg/SlaveBase.txt");
    pets.LoadLvFile("cfg/SlaveLvConfig.txt");

    SlaveBasic* dragon = pets.GetBaseInfo(1001);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->name, GbkText("小火龙"));
    EXPECT_EQ(dragon->hp, 300);
    EXPECT_EQ(dragon->hpup, 12);
    EXPECT_EQ(dragon->quality, 2);
    EXPECT_EQ(dragon->exchangelv, 1);
    // The key is the position of a piece in the table's value, counted from 0. Gaps are pieces
    // that were left out, here 0 and 2, so a caller must go by key and not by rank.
    EXPECT_EQ(dragon->exchangecost, (std::map<int, int>{{1, 2001}, {3, 2003}}));

    SlaveBasic* bird = pets.GetBaseInfo(1002);
    EXPECT_EQ(bird->name, GbkText("雷鸟"));
    EXPECT_EQ(bird->exchangecost, (std::map<int, int>{{1, 7}}));
    EXPECT_EQ(bird->exchangeitem, (std::map<int, int>{{0, 20004}, {2, 3}}));

    SlaveBasic* plain = pets.GetBaseInfo(1003);
    EXPECT_EQ(plain->name, GbkText("宠物"));
    EXPECT_EQ(plain->mp, 100);
    EXPECT_EQ(plain->dpup, 1);
    EXPECT_EQ(plain->skin, 1000);
    EXPECT_EQ(plain->lvlimit, 50);
    EXPECT_EQ(plain->exchangeid, 1000);
    EXPECT_EQ(plain->atkdistance, 5);
    EXPECT_TRUE(plain->exchangecost.empty());

    // The evolution check has eight slots: pieces from the ninth on are dropped.
    SlaveBasic* many = pets.GetBaseInfo(1004);
    EXPECT_EQ(many->exchangecost.size(), 8u);
    // Eight entries with 7 as the last key mean that positions 0 to 7 are all filled.
    EXPECT_EQ(many->exchangecost.rbegin()->first, 7);
    EXPECT_EQ(pets.GetBaseInfo(9999), nullptr);

    const struct {
        int level, exp;
    } levels[] = {{0, 0}, {1, 100}, {2, 250}, {3, 400}, {4, 0}};
    for (const auto& l : levels)
        EXPECT_EQ(pets.GetLvExp(l.level), l.exp) << l.level;
}

TEST_F(SlaveBaseCfgTest, StrengthenStepsAndVariationLevels)
{
    SlaveStrengthenCfg steps;
    steps.LoadFile("cfg/SlaveStrengthen.txt");
    // The first argument does not choose the record here: 0 and 5 give the same pointer for step
    // 3. Two nulls would compare equal as well, so the next check has to rule that out.
    EXPECT_EQ(steps.GetBase(0, 3), steps.GetBase(5, 3));
    ASSERT_NE(steps.GetBase(0, 3), nullptr);
    EXPECT_EQ(steps.GetBase(0, 3)->param, 15);
    EXPECT_EQ(steps.GetBase(0, 3)->paramcostneed, 3);
    EXPECT_EQ(steps.GetBase(0, 2)->paramper, 10);
    EXPECT_EQ(steps.GetBase(0, 2)->paramgoldneed, 10000);
    // Steps run from 1 to 3, so 0 and 4 fall just outside on either side.
    EXPECT_EQ(steps.GetBase(0, 0), nullptr);
    EXPECT_EQ(steps.GetBase(0, 4), nullptr);

    SlaveVariatCfg variation;
    variation.LoadFile("cfg/SlaveVariation.txt");
    ASSERT_EQ(variation.GetMaxLv(), 2);
    SlaveVariat* first = variation.GetBase(1);
    // 800 * 50 / 100 = 400. The support values are stored already scaled, so code that reads them
    // must not apply sucper again.
    EXPECT_EQ(first->support[1], 400); // 800 scaled by sucper 50
    EXPECT_EQ(first->support[0], 375);
    EXPECT_EQ(first->rlt1, 100);
    EXPECT_EQ(variation.GetBase(2)->support[3], 750);
    EXPECT_EQ(variation.GetBase(2)->rlt1, 250);
    EXPECT_EQ(variation.GetBase(0), nullptr);
    EXPECT_EQ(variation.GetBase(3), nullptr);
}

} // namespace
