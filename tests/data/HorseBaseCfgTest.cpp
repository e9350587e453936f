/*
 * Loads horse records and level experience into one HorseBaseCfg and checks both kinds of lookup.
 * Each test gets a fresh object from SetUp, where the two loads fill separate tables and neither
 * wipes the other.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/HorseBaseCfg.h"

namespace {

class HorseBaseCfgTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        horses.LoadFile("cfg/HorseBase.txt");
        horses.LoadLvFile("cfg/HorseLvConfig.txt");
    }
    HorseBaseCfg horses;
};

TEST_F(HorseBaseCfgTest, SkinsPerGrowthStage)
{
    // A stage without its own skin takes the stage 1 skin, not the one before it: horse 3001 shows
    // 3002 at stage 2 and is back to 3001 at stages 3 and 4.
    const struct {
        int id;
        int skins[4];
    } cases[] = {
        {3001, {3001, 3002, 3001, 3001}},
        {3002, {3001, 3002, 3003, 3004}},
        {3003, {1000, 1000, 1000, 1000}},
    };
    for (const auto& c : cases) {
        HorseBasic* h = horses.GetBasic(c.id);
        ASSERT_NE(h, nullptr);
        for (int s = 0; s < 4; s++)
            EXPECT_EQ(h->skin[s], c.skins[s]) << c.id << " stage " << s + 1;
    }
    HorseBasic* fast = horses.GetBasic(3002);

    HorseBasic* wind = horses.GetBasic(3001);
    EXPECT_EQ(wind->name, GbkText("疾风马"));
    EXPECT_EQ(wind->speed, 160);
    EXPECT_EQ(wind->lvlimit, 50);
    EXPECT_EQ(fast->lvlimit, 80);
    HorseBasic* plain = horses.GetBasic(3003);
    EXPECT_EQ(plain->name, GbkText("坐骑"));
    EXPECT_EQ(plain->ad, 100);
    EXPECT_EQ(plain->potential, 10);
    EXPECT_EQ(horses.GetBasic(1), nullptr);
}

TEST_F(HorseBaseCfgTest, LevelAndFeedExperience)
{
    const struct {
        int level, exp;
    } levels[] = {{0, 0}, {1, 100}, {3, 300}, {4, 0}};
    for (const auto& l : levels)
        EXPECT_EQ(horses.GetLvExp(l.level), l.exp) << l.level;
    // The total is the experience of all levels below the given one plus the current amount: level
    // 3 gives 100 + 200 + 40 = 340. Level 5 gives 100 + 200 + 300 + 40 = 640, since level 4 is
    // past the table and adds 0.
    const struct {
        int level, exp, total;
    } feeds[] = {{1, 40, 40}, {0, 40, 40}, {3, 40, 340}, {5, 40, 640}};
    for (const auto& f : feeds)
        EXPECT_EQ(horses.GetFeedExp(f.level, f.exp), f.total) << f.level;

    HorseBaseCfg none;
    none.LoadLvFile("cfg/missing.txt");
    // Without a level table no lower level adds anything, so only the 40 passed in comes back.
    EXPECT_EQ(none.GetFeedExp(5, 40), 40);
}

} // namespace
