/*
 * Checks the achievement, award and experience-multiplier tables against small files in the test's
 * cfg folder. Achievements name their floor by id, and the counts add up from achievement to floor
 * to group. Awards come from a second file that can be loaded without the first, and each one owns
 * a list of item and count pairs.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TableFixture.h"
#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "data/ExpMultipleCfg.h"

namespace {

class AchievementCfgTest : public TableFixture {};

TEST_F(AchievementCfgTest, GroupsFloorsAndCounts)
{
    AchievementCfg ach;
    ach.LoadFile("cfg/AchievementCfg.txt");
    ASSERT_EQ(ach.pGroupList->nCount, 2);
    ASSERT_EQ(ach.pFloorList->nCount, 3);
    AchieveGroup* grow = ach.GetGroup(1);
    EXPECT_EQ(grow->strName, GbkText("成长"));
    EXPECT_EQ(grow->nPage, 2);
    // Group 1 adds up its two floors: 3 achievements on floor 11 and 2 on floor 12.
    EXPECT_EQ(grow->nCount, 5);
    EXPECT_EQ(ach.GetGroup(2)->strName, GbkText("未知"));
    EXPECT_EQ(ach.GetGroup(2)->nCount, 0); // its floor repeats id 11 and counts nothing

    EXPECT_EQ(ach.GetFloor(11)->nCount, 3);
    EXPECT_EQ(ach.GetFloor(12)->nCount, 2);
    // Read by position, because GetFloor(11) finds the earlier floor with that id, the one that
    // counts 3, and never this repeat.
    EXPECT_EQ(((AchieveFloor*)ach.pFloorList->pItems[2])->nCount, 0);

    AchieveObj* first = ach.GetObj(101);
    EXPECT_EQ(first->strName, GbkText("第一次击杀"));
    EXPECT_EQ(first->nPoint, 10);
    EXPECT_EQ(first->nCnt, 1);
    EXPECT_EQ(ach.GetObj(103)->nCnt, 50);
    AchieveObj* stray = ach.GetObj(106);
    EXPECT_EQ(stray->nFloor, 1); // a floor that does not exist: counted nowhere
    EXPECT_EQ(stray->strDesc, GbkText("未知"));

    xnList* out = xnList::Create();
    // GetObjList appends to the list it is given. The two entries of floor 12 therefore stay in
    // front, and those of floor 11 begin at index 2.
    ach.GetObjList(12, out);
    ach.GetObjList(11, out);
    ASSERT_EQ(out->nCount, 5);
    EXPECT_EQ(((AchieveObj*)out->pItems[0])->nID, 104);
    EXPECT_EQ(((AchieveObj*)out->pItems[2])->nID, 101);
    // Freeing the list leaves its items alone; the achievements still belong to the config object.
    out->Free();
}

TEST_F(AchievementCfgTest, AwardsPairItemsWithCounts)
{
    AchievementCfg ach;
    ach.LoadAwardFile("cfg/AchieveAwardCfg.txt");
    ASSERT_NE(ach.GetAward(0), nullptr);
    AchieveAward* pack = ach.GetAward(0);
    EXPECT_EQ(pack->byType, ACHIEVE_AWARD_FLOOR);
    EXPECT_EQ(pack->nValue, 11);
    ASSERT_EQ(pack->rewards->nCount, 2);
    EXPECT_EQ(ItemOf<AchieveReward>(pack->rewards, 0)->nID, 1001);
    EXPECT_EQ(ItemOf<AchieveReward>(pack->rewards, 0)->nCount, 2);
    EXPECT_EQ(ItemOf<AchieveReward>(pack->rewards, 1)->nID, 666);
    // A reward with a count of 0 is kept in the list and not skipped, so code that reads rewards
    // has to expect it.
    EXPECT_EQ(ItemOf<AchieveReward>(pack->rewards, 1)->nCount, 0);
    AchieveAward* bare = ach.GetAward(1);
    EXPECT_EQ(bare->byType, ACHIEVE_AWARD_POINTS);
    EXPECT_EQ(bare->nValue, 1000);
    EXPECT_EQ(bare->strName, GbkText("新人"));
    EXPECT_EQ(bare->rewards->nCount, 0);
    EXPECT_EQ(ach.GetAward(2), nullptr);
    EXPECT_EQ(ach.GetAward(-1), nullptr);
}

TEST_F(AchievementCfgTest, ExperienceMultipliers)
{
    ExpMultipleCfg mult;
    EXPECT_EQ(mult.GetObj(1), nullptr); // never loaded by the client
    mult.LoadFile("cfg/expmultiple.txt");
    ExpMultiple* dbl = mult.GetObj(1);
    ASSERT_NE(dbl, nullptr);
    EXPECT_TRUE(dbl->bHasName);
    EXPECT_EQ(dbl->strName, GbkText("双倍经验"));
    EXPECT_EQ(dbl->nAddPer, 100);
    EXPECT_TRUE(dbl->bDisOnline);
    EXPECT_TRUE(dbl->bTimeAdd);
    EXPECT_EQ(dbl->byTargent, 2);
    // The second record has the opposite name and time flags, so a loader that gave each record
    // the same flags would fail here.
    ExpMultiple* bare = mult.GetObj(2);
    EXPECT_FALSE(bare->bHasName);
    EXPECT_TRUE(bare->bDisDie);
    EXPECT_FALSE(bare->bTimeAdd);
}

} // namespace
