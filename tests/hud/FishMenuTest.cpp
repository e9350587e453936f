/*
 * Plays the fishing window against a scripted random source and the test clock, so that each wait,
 * bite and catch falls on a known tick. WaitForBite brings the window to the first tick of a bite,
 * and the tests go on from there with frames and clicks on its button. The script is shared by the
 * whole test program and is used up as numbers are drawn, so it has to be filled before the step
 * that draws from it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "HudNetFixture.h"
#include "windows/hud/FishMenu.h"

namespace {

// "好大一条鱼！", "好大一根鱼骨头～！", "大鱼溜走啦～"
const char kGotFish[] = "\xba\xc3\xb4\xf3\xd2\xbb\xcc\xf5\xd3\xe3\xa3\xa1";
const char kGotBone[] = "\xba\xc3\xb4\xf3\xd2\xbb\xb8\xf9\xd3\xe3\xb9\xc7\xcd\xb7\xa1\xab\xa3\xa1";
const char kGotAway[] = "\xb4\xf3\xd3\xe3\xc1\xef\xd7\xdf\xc0\xb2\xa1\xab";

// The numbers the window draws, in order; 0 once the script runs out.
std::deque<long> s_rolls;
// Plugged in as a plain function pointer, which cannot carry state, so the numbers live in the
// global queue.
long Scripted() {
    if (s_rolls.empty()) return 0;
    const long r = s_rolls.front();
    s_rolls.pop_front();
    return r;
}

class FishMenuTest : public HudNetFixture {
protected:
    void SetUp() override {
        HudNetFixture::SetUp();
        fish = menu->pFishMenu;
        fish->pfnRandom = Scripted;
        // The queue outlives each test, so numbers left over from the one before are dropped here.
        s_rolls.clear();
    }
    void Frame(uint32_t ms) {
        clock.advanceMs(ms);
        menu->Update();
    }
    // Opens the window and runs frames until a bite of `biteRoll` % 3 + 1 s starts after a
    // wait of `waitRoll` % 3 + 4 s; returns the tick the bite ends at.
    uint32_t WaitForBite(long waitRoll, long biteRoll) {
        // The first number sets the wait and the second the length of the bite: 1 and 2 give 1 % 3
        // + 4 = 5 s and 2 % 3 + 1 = 3 s.
        s_rolls = {waitRoll, biteRoll};
        fish->Open();
        menu->Update();
        const uint32_t wait = uint32_t(waitRoll % 3 + 4) * 1000;
        Frame(wait);  // exactly the wait: not yet
        EXPECT_EQ(fish->byBite, 0);
        Frame(1);
        EXPECT_EQ(fish->byBite, 1);
        return fish->dwBiteEnd;
    }
    FishMenu* fish = nullptr;
};

TEST_F(FishMenuTest, WaitsFourToSixSecondsAndShakesForTheBitesLength) {
    Connect();
    for (long roll : {0L, 1L, 2L}) {
        const uint32_t end = WaitForBite(roll, roll);
        EXPECT_EQ(fish->pMark->byAction, FishMenu::kWaitAction + roll + 1) << roll;
        EXPECT_EQ(std::string(fish->pCatch->szSprName), "BT_DIAOYU2.png");
        EXPECT_EQ(end - clock.tickMs(), uint32_t(roll + 1) * 1000) << roll;
        EXPECT_STREQ(fish->pText->szCaption, "");
        fish->Close();
        EXPECT_FALSE(fish->pForm->bOpened);
        // Closing has to forget the planned bite, because the next pass opens the same window and
        // expects a freshly drawn wait.
        EXPECT_EQ(fish->dwNextBite, 0u);
    }
}

TEST_F(FishMenuTest, APressInTheLastFrameOfABiteCatchesAndOneFrameLaterLetsGo) {
    Connect();
    struct Case {
        long roll;
        uint8_t result;
        const char* tip;
    } cases[] = {{40, FishMenu::kBone, kGotBone}, {41, FishMenu::kFish, kGotFish}, {0, FishMenu::kBone, kGotBone},
                 {99, FishMenu::kFish, kGotFish}};
    for (const Case& c : cases) {
        const uint32_t end = WaitForBite(1, 2);
        // Lands exactly on the end tick, which still belongs to the bite. One millisecond more, as
        // in the second half of this test, and the fish is gone.
        Frame(end - clock.tickMs());  // the bite's last frame
        ASSERT_EQ(fish->byBite, 1);
        // WaitForBite has used up its own numbers by now, so this one decides the catch: 40 gives
        // the bone and 41 the fish.
        s_rolls = {c.roll};
        TakeTip();
        Click("diaoyu", "diao");
        EXPECT_EQ(TakeTip(), c.tip) << c.roll;
        EXPECT_FALSE(fish->pForm->bOpened);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.roll;
        EXPECT_EQ(sent[0].group, 50);
        EXPECT_EQ(sent[0].cmd, 99);
        EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{c.result, 0, 0, 0, 0}));
    }

    const uint32_t end = WaitForBite(0, 0);
    // Set before the frame, because the update that ends the bite draws the next wait at once: 2 %
    // 3 + 4 = 6 s.
    s_rolls = {2};  // the next wait
    Frame(end - clock.tickMs() + 1);
    EXPECT_EQ(fish->byBite, 0);
    EXPECT_EQ(fish->pMark->byAction, FishMenu::kWaitAction);
    EXPECT_EQ(fish->dwNextBite - clock.tickMs(), 6000u);
    Click("diaoyu", "diao");
    EXPECT_EQ(TakeTip(), kGotAway);
    EXPECT_FALSE(fish->pForm->bOpened);
    // A press outside a bite closes the window with a tip and reports nothing to the server.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FishMenuTest, TheWaitingLineGainsADotEveryHalfSecond) {
    fish->Open();
    s_rolls = {2};
    std::vector<size_t> lengths;
    for (int i = 0; i < 4; i++) {
        // Steps to the next multiple of 500 ms: from tick 1200 that is 300 ms, and from 1000 a
        // full 500. Four steps take at most 2 s, well inside the shortest wait of 4 s, so no bite
        // empties the line in between.
        clock.advanceMs(500 - clock.tickMs() % 500);
        menu->Update();
        lengths.push_back(std::string(fish->pText->szCaption).size());
    }
    ASSERT_GT(lengths[0], 0u);
    for (int i = 1; i < 4; i++) EXPECT_NE(lengths[i], lengths[i - 1]) << i;
    EXPECT_EQ(lengths[3], lengths[0]);  // one, two, three dots, then one again
}

}  // namespace
