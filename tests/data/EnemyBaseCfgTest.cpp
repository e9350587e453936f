/*
 * Checks enemy records read from a table, then drop groups and awards built by hand. The record
 * test loads the point table before the enemy table, because enemy records end up holding pointers
 * to path objects owned by the first. The award tests pass fixed rolls or levels where they can,
 * and loop over the random calls to check only their limits.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "TableFixture.h"
#include "core/xnList.h"
#include "data/EnemyBaseCfg.h"
#include "data/TransPointCfg.h"

namespace {

class EnemyBaseCfgTest : public TableFixture {};

TEST_F(EnemyBaseCfgTest, MonstersByKindWithTheirPoints)
{
    MonsterPathLeadCfg points;
    points.LoadFile("cfg/enemypos.txt");
    EnemyBaseCfg enemies;
    enemies.LoadFile("cfg/enemybase.txt");

    // 4465 and 65536 + 4465 share a key: the later section is the only record.
    EnemyBase* king = enemies.GetEnemyBase(4465);
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->strName, GbkText("狼王"));
    EXPECT_EQ(king->wSkin, 2002);
    // Comparing pointers, not fields, proves that both numbers reach one record: 70001 - 65536 =
    // 4465, so only the low 16 bits of an id count.
    EXPECT_EQ(enemies.GetEnemyBase(70001), king);
    EXPECT_EQ(king->pPathObj, nullptr); // 70001 has no point
    EXPECT_EQ(IntsOf(king->skills), std::vector<int>{305});

    EnemyBase* plain = enemies.GetEnemyBase(9);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->wSkin, 1);
    EXPECT_EQ(plain->byLv, 1);
    EXPECT_EQ(plain->strName, "Enemy");
    EXPECT_EQ(plain->nHp, 1000);
    EXPECT_EQ(plain->byAtkType, 1);
    EXPECT_EQ(plain->skills->nCount, 0);

    EnemyBase* ore = enemies.GetEnemyBase(78);
    ASSERT_NE(ore, nullptr);
    EXPECT_EQ(ore->byAtkType, ENEMY_ATKTYPE_GATHER);
    EXPECT_EQ(ore->nHp, 0); // present but empty reads 0
    EXPECT_EQ(enemies.GetEnemyBase(4466), nullptr);

    EnemyBase* vein = enemies.GetEnemyBase(77);
    ASSERT_NE(vein, nullptr);
    // Equality alone would also hold if both sides were null, so the next line rules that out.
    EXPECT_EQ(vein->pPathObj, points.GetPathObj(77));
    EXPECT_NE(vein->pPathObj, nullptr);
}

TEST(EnemyAwardTest, DropGroupPicksByWeight)
{
    _DropGroup g;
    g.entries->Add(new _DropGroup::Entry{101, 2500});
    g.entries->Add(new _DropGroup::Entry{102, 2500});
    // Weights add up in entry order: 0 to 2499 picks 101, 2500 to 4999 picks 102. A roll at or
    // past the sum of 5000 picks nothing and gives 0.
    const struct {
        int r, item;
    } cases[] = {{0, 101}, {2499, 101}, {2500, 102}, {4999, 102}, {5000, 0}, {9999, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(g.PickItem(c.r), c.item) << c.r;
}

TEST(EnemyAwardTest, CalcExpScalesByLevelDistance)
{
    _EnemyAward a{};
    a.byLv = 30;
    a.nExp = 200;
    // Distance counts the same both ways: levels 18 and 42 are both 12 from 30 and give 8. Up to 4
    // levels apart the full 200 stays, and far apart it rests at 1, not 0.
    const struct {
        int level, exp;
    } cases[] = {{30, 200}, {34, 200}, {26, 200}, {35, 190}, {36, 176},
                 {42, 8},   {43, 1},   {100, 1}, {18, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(a.CalcExp(c.level), c.exp) << c.level;
}

TEST(EnemyAwardTest, GoldAndItemRolls)
{
    _EnemyAward a{};
    a.nGold = 100;
    a.wGoldPer = 0;
    for (int i = 0; i < 50; i++)
        EXPECT_EQ(a.RandGetGold(), 0);
    // With 10000 the gold comes on every roll, and the amount stays within a tenth of nGold, here
    // 90 to 110.
    a.wGoldPer = 10000;
    for (int i = 0; i < 200; i++) {
        int g = a.RandGetGold();
        EXPECT_GE(g, 90);
        EXPECT_LE(g, 110);
    }

    // Sure items above 9999 always come; a group id that names no group adds nothing.
    DropGroupConfig2 groups;
    for (auto e : {_EnemyAward::Entry{20001, 10000}, {55, 10000}, {20002, 0}})
        a.items->Add(new _EnemyAward::Entry(e));
    xnList* out = xnList::Create();
    a.RandGetItem(out);
    ASSERT_EQ(out->nCount, 1);
    // The list slot holds the item id itself cast to a pointer, so it must not be dereferenced or
    // deleted.
    EXPECT_EQ((intptr_t)out->pItems[0], 20001);
    out->Free();
    EXPECT_EQ(groups.GetDropGroup(55), nullptr);
}

} // namespace
