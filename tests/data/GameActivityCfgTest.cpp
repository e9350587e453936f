/*
 * Covers the activity calendar, the prize wheel, the boss list and the activity degree table, each
 * loaded from its own file. Times are compared through ActivityTime, so the tests do not depend on
 * how hours and minutes are packed. Wheel picks and degree levels both walk rising limits, but a
 * roll equal to a limit moves on to the next slot, while a total equal to a threshold has reached
 * that level.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TableFixture.h"
#include "core/xnList.h"
#include "data/GameActivityCfg.h"

namespace {

class GameActivityCfgTest : public TableFixture {};

TEST_F(GameActivityCfgTest, CalendarTimesAndCountries)
{
    GameActivityCfg acts;
    acts.LoadFile("cfg/GameActivityCfg.txt");
    const struct {
        int id, start, end;
    } cases[] = {
        {1, ActivityTime(20, 30), ActivityTime(21, 0)},
        {2, ActivityTime(20, 45), ActivityTime(21, 15)},
        {3, ActivityTime(20, 0), ActivityTime(21, 59)},
        {4, ActivityTime(23, 0), ActivityTime(25, 0)}, // no wrap past midnight
    };
    for (const auto& c : cases) {
        GameActivity* a = acts.GetObj(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->nStart, c.start) << c.id;
        EXPECT_EQ(a->nEnd, c.end) << c.id;
    }
    GameActivity* siege = acts.GetObj(1);
    EXPECT_EQ(siege->strName, GbkText("守城战"));
    EXPECT_EQ(siege->nRegistEnd, ActivityTime(20, 40));
    EXPECT_EQ(IntsOf(siege->weekDays), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(siege->nAwardType, 3);
    EXPECT_EQ(siege->nFlag, 4);
    EXPECT_EQ(siege->nNumMax, 10);
    EXPECT_EQ(siege->byAction, 6);
    // The siege is open to country 2 only, while activity 2 below is open to both.
    EXPECT_FALSE(siege->IsForCountry(1));
    EXPECT_TRUE(siege->IsForCountry(2));
    GameActivity* plain = acts.GetObj(2);
    EXPECT_TRUE(plain->IsForCountry(1) && plain->IsForCountry(2));
    EXPECT_EQ(plain->strName, GbkText("未知活动"));
    // Activity 2 gets all seven days, whereas the siege keeps just the three it lists.
    EXPECT_EQ(plain->weekDays->nCount, 7);
    EXPECT_EQ(acts.GetObj(9), nullptr);
}

TEST_F(GameActivityCfgTest, WheelSlotsAndGifts)
{
    TurntableCfg wheel;
    wheel.LoadFile("cfg/Turntablecfg.txt");
    // Bounds are running totals, not single chances: slot 2 ends at 8000 after slot 1 ends at
    // 5000, so it wins 3000 rolls in 10000. The slots after the third have bound 0 and cannot win.
    const int bounds[8] = {5000, 8000, 10000, 0, 0, 0, 0, 0};
    for (int s = 1; s <= 8; s++)
        EXPECT_EQ(wheel.GetSlot(s)->nBound, bounds[s - 1]) << s;
    EXPECT_EQ(wheel.GetSlot(2)->nPrize, 1002);
    EXPECT_EQ(wheel.GetSlot(2)->nAmount, 2);
    EXPECT_EQ(wheel.GetSlot(3)->nAmount, 0);
    EXPECT_EQ(wheel.GetSlot(0), nullptr);
    const struct {
        int r, pos;
    } picks[] = {{0, 1}, {4999, 1}, {5000, 2}, {7999, 2}, {8000, 3}, {9999, 3}};
    for (const auto& p : picks)
        EXPECT_EQ(wheel.PickPos(p.r), p.pos) << p.r;
    for (int i = 0; i < 20; i++) {
        // The draw is random, so only its range can be checked: slots 4 to 8 must not come up.
        int pos = wheel.RandPos();
        EXPECT_TRUE(pos >= 1 && pos <= 3) << pos;
    }
    ASSERT_EQ(wheel.pGiftList->nCount, 2);
    TurntableGift* g = (TurntableGift*)wheel.pGiftList->pItems[1];
    EXPECT_EQ(g->nItem, 20001);
    EXPECT_EQ(g->nCount, 30);

    TurntableCfg ten;
    ten.LoadFile("cfg/turntable10.txt");
    EXPECT_EQ(ten.GetSlot(7)->nBound, 700);
    EXPECT_EQ(ten.GetSlot(8)->nPrize, 8);
    // Slot 8 takes the rolls from 700 up to 9999, which is 9300 in 10000.
    EXPECT_EQ(ten.GetSlot(8)->nBound, 10000);

    TurntableCfg none;
    // Position 0 means no slot was picked. Slots start at 1 and GetSlot(0) is null, so a caller
    // has to test for it.
    EXPECT_EQ(none.PickPos(0), 0);
}

TEST_F(GameActivityCfgTest, BossesAndActivityDegree)
{
    ACBossCfg bosses;
    bosses.LoadFile("cfg/bossinfo.txt");
    ASSERT_NE(bosses.GetObj(77), nullptr);
    EXPECT_EQ(bosses.GetObj(77)->strName, GbkText("炎魔"));
    EXPECT_EQ(bosses.GetObj(77)->nIcon, 12);
    ACBossInfo* bare = bosses.GetObj(0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->strName, GbkText("未知名"));
    EXPECT_EQ(bare->strTxt, GbkText("无"));

    ActiveDegree degree;
    EXPECT_EQ(degree.CheckLevel(1), 4); // no levels: any nonzero total reaches the last
    degree.LoadFile("cfg/ActivedegreeCfg.txt"); // "cnt" 6 loads four levels
    // The result is the number of levels reached: 79 passes two thresholds, 80 passes the third.
    // It runs from 0 to 4, while the levels array is indexed from 0.
    const struct {
        int total, level;
    } cases[] = {{0, 0}, {19, 0}, {20, 1}, {79, 2}, {80, 3}, {110, 4}, {1000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(degree.CheckLevel(c.total), c.level) << c.total;
    // Copies the awards of one level into plain pairs, because the list holds pointers and could
    // not be compared by value.
    auto awards = [&](int level) {
        std::vector<std::pair<int, int>> v;
        xnList* l = degree.levels[level].awards;
        for (int k = 0; k < l->nCount; k++)
            v.push_back({ItemOf<ActiveDegreeAward>(l, k)->nID, ItemOf<ActiveDegreeAward>(l, k)->nCount});
        return v;
    };
    EXPECT_EQ(awards(0), (std::vector<std::pair<int, int>>{{666, 50}}));
    EXPECT_EQ(awards(1), (std::vector<std::pair<int, int>>{{1002, 1}, {1003, 2}}));
    EXPECT_TRUE(awards(2).empty());

    ASSERT_EQ(degree.pTaskList->nCount, 2);
    ActiveDegreeTask* kill = (ActiveDegreeTask*)degree.pTaskList->pItems[0];
    EXPECT_EQ(kill->nPoint, 10);
    ASSERT_EQ(kill->entries->nCount, 2);
    ActiveDegreeEntry* first = ItemOf<ActiveDegreeEntry>(kill->entries, 0);
    EXPECT_EQ(first->nCount, 3);
    EXPECT_EQ(first->strName, GbkText("击杀野怪"));
    EXPECT_EQ(first->strForm, "huodong");
    EXPECT_EQ(first->strComp, "btn_go");
    EXPECT_TRUE(ItemOf<ActiveDegreeEntry>(kill->entries, 1)->strForm.empty());
    // A task without entries still has a list, empty rather than null.
    EXPECT_EQ(((ActiveDegreeTask*)degree.pTaskList->pItems[1])->entries->nCount, 0);

    // GetNums appends to a caller's list and cuts the text in place.
    xnList* nums = xnList::Create();
    // This has to be a writable array: GetNums puts terminators into the text, which a string
    // literal does not allow.
    char text[] = "4||5";
    // The calls with a null argument come first and must leave both list and text untouched. Had
    // the text been cut already, the full call below would read only 4 and not 4, 0, 5.
    degree.GetNums(nullptr, nums);
    degree.GetNums(text, nullptr);
    EXPECT_EQ(nums->nCount, 0);
    degree.GetNums(text, nums);
    EXPECT_EQ(IntsOf(nums), (std::vector<int>{4, 0, 5}));
    EXPECT_EQ(std::string(text), "4");
    char empty[] = "";
    degree.GetNums(empty, nums);
    // Empty text adds one 0 instead of nothing, just as the empty piece between the two bars did.
    EXPECT_EQ(IntsOf(nums), (std::vector<int>{4, 0, 5, 0}));
    nums->Free();
}

} // namespace
