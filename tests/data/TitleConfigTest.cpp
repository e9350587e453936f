/*
 * Checks how honour maps to titles and progress, and how star levels build up their attributes.
 * Each title's needval is a step on top of the earlier ones, not a total, so lookups work on
 * running sums. Star rows work in a similar way: a row takes over the attribute values of the row
 * before it and changes those it names.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/TitleConfig.h"

namespace {

class TitleConfigTest : public TableFixture {};

TEST_F(TitleConfigTest, TitlesByHonour)
{
    TitleConfig titles;
    titles.LoadFile("cfg/TitleConfig.txt"); // needval 0, 100, 200, 400
    // The steps add up to thresholds of 0, 100, 300 and 700. Honour 250 therefore holds title 1
    // and shows 250 - 100 = 150 out of the 200 that title 2 needs. At 700 the last title is held,
    // so there is no next one and progress reads 999 of 999.
    const struct {
        int honour, held, next, cur, max;
    } cases[] = {
        {0, 0, 1, 0, 100},     {99, 0, 1, 99, 100},   {100, 1, 2, 0, 200},
        {250, 1, 2, 150, 200}, {299, 1, 2, 199, 200}, {300, 2, 3, 0, 400},
        {700, 3, -1, 999, 999}, {5000, 3, -1, 999, 999},
    };
    for (const auto& c : cases) {
        TitleObj* held = titles.GetObj(c.honour);
        TitleObj* next = titles.GetNextObj(c.honour);
        ASSERT_NE(held, nullptr) << c.honour;
        EXPECT_EQ(held->nIndex, c.held) << c.honour;
        // The last title has no successor, so null is mapped to -1 to fit the table of cases.
        EXPECT_EQ(next ? next->nIndex : -1, c.next) << c.honour;
        int cur = 0, max = 0;
        titles.GetPrograssVal(c.honour, cur, max);
        EXPECT_EQ(cur, c.cur) << c.honour;
        EXPECT_EQ(max, c.max) << c.honour;
    }
    // The sum of all steps, 0 + 100 + 200 + 400.
    EXPECT_EQ(titles.GetMaxHonour(), 700);

    TitleObj* soldier = titles.GetObj(100);
    EXPECT_EQ(soldier->nHp, 150);
    EXPECT_EQ(soldier->GetName(1), GbkText("士兵"));
    EXPECT_EQ(soldier->GetName(2), GbkText("卫兵"));
    EXPECT_EQ(titles.GetObj(0)->strName1, GbkText("平民")); // spaces removed
    EXPECT_EQ(titles.GetObj(300)->strName2, GbkText("平民"));

    // A first title that needs honour: 0 still gives it, any honour short of it none.
    TitleConfig high;
    high.LoadFile("cfg/titlehigh.txt");
    EXPECT_EQ(high.GetObj(0)->nIndex, 0);
    EXPECT_EQ(high.GetObj(30), nullptr);
    EXPECT_EQ(high.GetObj(50)->nIndex, 0);

    TitleConfig none;
    int cur = 0, max = 0;
    none.GetPrograssVal(10, cur, max);
    EXPECT_EQ(none.GetObj(0), nullptr);
    EXPECT_EQ(none.GetNextObj(0), nullptr);
    // An empty table reports the same 999 pair as a reached last title, so progress alone cannot
    // tell the two apart.
    EXPECT_EQ(cur, 999);
    EXPECT_EQ(max, 999);
}

TEST_F(TitleConfigTest, StarRowsCarryEarlierValues)
{
    StarSysCfg stars;
    stars.LoadFile("cfg/StarSysCfg.txt");
    StarLvObject* s11 = stars.GetStarInfo(11);
    StarLvObject* s12 = stars.GetStarInfo(12);
    StarLvObject* s13 = stars.GetStarInfo(13);
    ASSERT_TRUE(s11 && s12 && s13);
    EXPECT_EQ(s11->nAttr[0][4], 20);
    // Values carry forward only: the 15 that level 12 sets for attribute 6 does not appear in
    // level 11.
    EXPECT_EQ(s11->nAttr[0][6], 0);
    EXPECT_EQ(s11->nAttr[1][1], 300);
    EXPECT_EQ(s12->nAttr[0][4], 20);
    EXPECT_EQ(s12->nAttr[0][6], 15);
    EXPECT_EQ(s12->nAttr[1][1], 300);
    ASSERT_EQ(s12->gains[0]->nCount, 2); // type 13 is kept in the list but sets no row
    EXPECT_EQ(ItemOf<StarGain>(s12->gains[0], 1)->nType, 13);
    // Level 13 ends up equal to level 12 for every job and attribute, so the whole grid is
    // compared.
    for (int j = 0; j < STAR_JOB_CNT; j++)
        for (int t = 0; t < STAR_ATTR_CNT; t++)
            EXPECT_EQ(s13->nAttr[j][t], s12->nAttr[j][t]);
    EXPECT_EQ(s11->nCostGold, 1000);
    EXPECT_EQ(s11->nCostExp, 500);
    EXPECT_EQ(s11->strIco1, "star_big.png");
    // Attributes carry over but icons do not: level 11 has one and level 12 is left without.
    EXPECT_TRUE(s12->strIco1.empty());
    EXPECT_EQ(stars.GetStarInfo(14), nullptr);
}

} // namespace
