#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/MCopyConfig.h"
#include "support/TestClock.h"

namespace {

class MCopyConfigTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        dungeons.LoadFile("cfg/mapcopycfg.txt");
    }
    MCopyConfig dungeons;
};

TEST_F(MCopyConfigTest, RecordsCountersAndLookups)
{
    MCopyBase* cave = dungeons.GetMCopy(1001);
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(cave->strName, GbkText("幽暗地窟"));
    EXPECT_EQ(cave->wBaseMap, 12);
    EXPECT_EQ(cave->byLvNeed, 20);
    EXPECT_EQ(cave->byLife, 5);
    EXPECT_EQ(cave->nPosX, 2500);
    EXPECT_EQ(cave->byHelpNum, 1);

    MCopyBase* plain = dungeons.GetMCopy(1004);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->strName, "MCopy");
    EXPECT_EQ(plain->wBaseMap, 3);
    EXPECT_EQ(plain->wIcon, 1);

    // Kinds 0, 1 and 2 are counted per tab; 4 and 5 in none.
    EXPECT_EQ(dungeons.nKindCnt[0], 1);
    EXPECT_EQ(dungeons.nKindCnt[1], 1);
    EXPECT_EQ(dungeons.nKindCnt[2], 0);

    EXPECT_EQ(dungeons.GetMCopyByMBase(12), cave); // the earlier of two
    EXPECT_EQ(dungeons.GetMCopyByMBase(14), dungeons.GetMCopy(1003));
    EXPECT_EQ(dungeons.GetMCopyByMBase(99), nullptr);
    EXPECT_EQ(dungeons.GetMCopy(2000), nullptr);
}

TEST_F(MCopyConfigTest, OpenDaysAndTimeWindows)
{
    struct Case {
        int id, wday, hour, minute, open;
    };
    const Case cases[] = {
        {1001, 0, 0, 0, 1},   // no "wday", no windows: always open
        {1001, 3, 23, 59, 1},
        {1002, 6, 20, 30, 0}, // "1111100": closed on Saturday and Sunday
        {1002, 0, 20, 30, 0},
        {1002, 5, 20, 0, 1},  // window 20:00 to 21:30, both ends inclusive
        {1002, 5, 21, 30, 1},
        {1002, 5, 19, 59, 0},
        {1002, 5, 21, 31, 0},
        {1002, 1, 15, 0, 0},  // between the two windows
        {1002, 1, 10, 30, 1},
        // "11": Monday and Tuesday from the text, the rest open past its end; window
        // "8" to ":30" reads 8:00 to 8:00 (an end without numbers keeps the start).
        {1003, 2, 8, 0, 1},
        {1003, 6, 8, 0, 1},
        {1003, 2, 8, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dungeons.GetMCopy(c.id)->CheckTimeAt(c.wday, c.hour, c.minute), c.open)
            << c.id << " day " << c.wday << " " << c.hour << ":" << c.minute;
}

TEST_F(MCopyConfigTest, CheckTimeReadsTheClock)
{
    MCopyBase* temple = dungeons.GetMCopy(1002);
    // 1970-01-02 was a Friday; 20:15 there is inside the evening window.
    TestClock clock((86400ull + 20 * 3600 + 15 * 60) * 1000);
    EXPECT_EQ(temple->CheckTime(), 1);
    clock.advanceMs(90 * 60 * 1000); // 21:45
    EXPECT_EQ(temple->CheckTime(), 0);
    clock.advanceMs(uint32_t(86400 - 3600) * 1000); // Saturday 20:45
    EXPECT_EQ(temple->CheckTime(), 0);
}

TEST_F(MCopyConfigTest, DropsAndHelpers)
{
    MCopyBase* temple = dungeons.GetMCopy(1002);
    ASSERT_EQ(temple->drops->nCount, 2);
    EXPECT_EQ(ItemOf<MCopyDrop>(temple->drops, 1)->wShow, 1);
    const struct {
        int r, item;
    } picks[] = {{0, 20001}, {2999, 20001}, {3000, 20002}, {9999, 20002}};
    for (const auto& p : picks)
        EXPECT_EQ(temple->PickItem(p.r), p.item) << p.r;
    EXPECT_EQ(dungeons.GetMCopy(1001)->PickItem(0), 0);

    ASSERT_EQ(temple->helpers->nCount, 2);
    EXPECT_EQ(ItemOf<MCopyHelper>(temple->helpers, 0)->byJob[0], 1);
    EXPECT_EQ(ItemOf<MCopyHelper>(temple->helpers, 0)->byJob[1], 0);
    EXPECT_EQ(temple->RandGetHelper(0), 3001); // only helper 3001 allows job 0
    EXPECT_EQ(temple->RandGetHelper(1), 0);    // nobody allows job 1
    EXPECT_EQ(temple->RandGetHelper(5), 0);
    for (int i = 0; i < 20; i++) {
        unsigned short h = temple->RandGetHelper(2);
        EXPECT_TRUE(h == 3001 || h == 3002) << h;
    }
    // "1" is one character: the jobs past it count as allowed.
    EXPECT_EQ(dungeons.GetMCopy(1003)->RandGetHelper(4), 3003);
}

} // namespace
