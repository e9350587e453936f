/*
 * Checks experience and job values by level, then two reward tables that are first queried before
 * their files are loaded. Lookups on an empty table or outside its range give 0, null or an
 * unchanged list, so callers need no loaded check of their own.
 */
#include <gtest/gtest.h>

#include <list>

#include "TableFixture.h"
#include "data/UserConfig.h"

namespace {

class UserConfigTest : public TableFixture {};

TEST_F(UserConfigTest, ExperienceFromTheExpSectionJobsByPosition)
{
    UserConfig user;
    user.LoadFile("cfg/playerCfg.txt");
    const struct {
        int level, exp;
    } cases[] = {{1, 100}, {2, 250}, {99, 9900}, {3, 0}, {0, 0}, {100, 0}, {-1, 0}, {101, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(user.GetExp(c.level), c.exp) << c.level;

    // Sections 1 to 4 are jobs 1 to 4 whatever their names: "exp" itself is job 2.
    for (int v = 0; v < 9; v++)
        EXPECT_EQ(user.nLvValue[0][0][v], (v + 1) * 10); // the tenth piece is ignored
    EXPECT_EQ(user.nLvValue[1][0][0], 5);
    EXPECT_EQ(user.nLvValue[1][0][1], 6);
    EXPECT_EQ(user.nLvValue[1][0][2], 0);
    // The same section serves twice: its first value is 100 both here, as job 2 at level 1, and as
    // the experience for level 1 above.
    EXPECT_EQ(user.nLvValue[0][1][0], 100);
    EXPECT_EQ(user.nLvValue[0][2][0], 7);
    // The indexes are level, job and piece, each less one, so this is the ninth piece of job 4 at
    // level 100.
    EXPECT_EQ(user.nLvValue[99][3][8], 9);

    UserConfig none;
    none.LoadFile("cfg/missing.txt");
    EXPECT_EQ(none.GetExp(1), 0);
}

TEST_F(UserConfigTest, UnloadedRewardTables)
{
    ActiveConfig active;
    EXPECT_EQ(active.GetItem(5), nullptr);
    active.LoadFile("cfg/activeitem.txt");
    ASSERT_NE(active.GetItem(5), nullptr);
    EXPECT_EQ(active.GetItem(5)->nItem, 300); // the later section replaces the earlier
    EXPECT_EQ(active.GetItem(6)->nFlag, 0);

    WarRankItemConfig ranks;
    std::list<WarRankItem*> out;
    ranks.GetItem(10, 5, out);
    EXPECT_TRUE(out.empty());
    ranks.LoadFile("cfg/warrank.txt");
    ranks.GetItem(10, 5, out);
    ASSERT_EQ(out.size(), 2u);
    // The list holds pointers to records, which are not deleted here, so it must not be used after
    // the table is gone.
    EXPECT_EQ(out.front()->nTitle, 5);
    EXPECT_EQ(out.front()->nMoney, 500);
    EXPECT_EQ(out.back()->nTitle, 9);
    ranks.GetItem(11, 10, out); // appends
    // The two records from the call before stay and one is added. A caller that reuses its list
    // has to clear it.
    EXPECT_EQ(out.size(), 3u);
}

} // namespace
