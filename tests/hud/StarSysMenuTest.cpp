/*
 * Checks the star window: when it opens, how its pages of ten rings follow the player's level, and
 * what a tap on a ring tests, asks and sends. SetUp loads a small star table and fixes the
 * window's random source, so ring states are predictable. Tests set level, star level, experience
 * and gold on the shared player, run a frame and read the rings' sprites, tags and effects. A tap
 * only sends a request; the rings and totals move on once a stat packet changes the player's star
 * level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ItemWindowFixture.h"
#include "data/TitleConfig.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/hud/StarSysMenu.h"

namespace {

// "等级达到11级开启星辰系统"
const char kLevelTip[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "11\xbc\xb6\xbf\xaa\xc6\xf4\xd0\xc7\xb3\xbd\xcf\xb5\xcd\xb3";
// "需要消耗50经验,可通过任务或者副本打怪获得。"
const char kNeedExp[] =
    "\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4" "50\xbe\xad\xd1\xe9,\xbf\xc9\xcd\xa8\xb9\xfd\xc8\xce\xce\xf1\xbb\xf2\xd5\xdf\xb8\xb1"
    "\xb1\xbe\xb4\xf2\xb9\xd6\xbb\xf1\xb5\xc3\xa1\xa3";
// "激活星辰需要消耗100金币和50经验，是否激活。"
const char kAsk[] =
    "\xbc\xa4\xbb\xee\xd0\xc7\xb3\xbd\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4" "100\xbd\xf0\xb1\xd2\xba\xcd" "50\xbe\xad\xd1\xe9\xa3\xac"
    "\xca\xc7\xb7\xf1\xbc\xa4\xbb\xee\xa1\xa3";
// "等级不足，可以点击日常参加活动快速获得经验。"
const char kLevelLow[] =
    "\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xbf\xc9\xd2\xd4\xb5\xe3\xbb\xf7\xc8\xd5\xb3\xa3\xb2\xce\xbc\xd3\xbb\xee\xb6"
    "\xaf\xbf\xec\xcb\xd9\xbb\xf1\xb5\xc3\xbe\xad\xd1\xe9\xa1\xa3";

// Replaces the window's random source with a constant zero, so the action value a bobbing ring
// starts with can be compared exactly.
long NoDelay() { return 0; }

class StarSysMenuTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Star 11 costs gold and experience and carries one reward, 12 experience only (so it
        // is free here), 13 gold only with two rewards; totals by job from 11 on.
        Write("stars.txt",
              "[11]\ncostgold=100\ncostexp=50\nico1=MB_GEZI.png\nparamcnt1=2\nparamtype11=1\nparamval11=220\n"
              "paramtype12=4\nparamval12=33\nparamcnt2=1\nparamtype21=10\nparamval21=9\n"
              "[12]\ncostexp=30\nparamcnt1=1\nparamtype11=1\nparamval11=240\n"
              "[13]\ncostgold=200\nico1=MB_GEZI.png\nico2=MB_XZ.png\n"
              "[16]\ncostgold=1\nico1=MB_GEZI.png\n");
        stars.reset(new StarSysCfg);
        // In the keys the first digit after paramtype is the job and the second the entry:
        // paramtype12 is the second entry of job 1, paramtype21 the first of job 2.
        LoadTable(*stars, tables.path(), "stars.txt");
        star = menu->pStarSysMenu;
        // Set before any test opens the window, since the rings get their actions from then on.
        star->pfnRandom = NoDelay;
        player->starLv = 0;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the star table goes before the fixture it was
        // built on.
        stars.reset();
        ItemWindowFixture::TearDown();
    }
    CCtrlFrame* List() { return star->pForm->pFrame; }
    // Pages count from 0 and rings from 1, so a ring stands for star 11 + page * 10 + (q - 1):
    // page 2, ring 10 is star 40.
    DComponent* Ring(int page, int q) { return List()->GetFPComp(page, ("q" + std::to_string(q)).c_str()); }
    // Goes through the frame's handler with the page the window currently holds, so a tap acts on
    // the page in view. The handler takes a non-const name, hence the cast; the string outlives
    // the call.
    void Tap(int q) {
        const std::string name = "q" + std::to_string(q);
        List()->pfnEventEx(star->nPage, const_cast<char*>(name.c_str()), List()->pParam);
    }
    // Returns the first sprite with the tag. An empty result means either no such tag or a tag
    // without a picture name.
    static std::string Tagged(DComponent* c, int tag) {
        for (int i = 0; i < c->pListTagSpr->nCount; i++) {
            DCompTagSpr* t = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
            if (t->nTag == tag) return t->szName ? t->szName : "";
        }
        return "";
    }
    // A missing tag gives 0, so only a nonzero expected offset proves that the tag exists.
    static int TagY(DComponent* c, int tag) {
        for (int i = 0; i < c->pListTagSpr->nCount; i++) {
            DCompTagSpr* t = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
            if (t->nTag == tag) return t->nY;
        }
        return 0;
    }
    // The level has to be set before Open(), which refuses to open below level 11; the frame then
    // brings the rings and captions up to date.
    void OpenAt(int level) {
        player->level = uint8_t(level);
        star->Open();
        Frame();
    }
    std::string Asked() { return Caption("messagebox", "txt"); }

    std::unique_ptr<StarSysCfg> stars;
    StarSysMenu* star = nullptr;
};

TEST_F(StarSysMenuTest, OpensFromLevelElevenOnAPageOfTenRings) {
    OpenAt(10);
    EXPECT_FALSE(star->pForm->bOpened);
    EXPECT_EQ(TakeLastTip(), kLevelTip);
    OpenAt(11);
    ASSERT_TRUE(star->pForm->bOpened);
    EXPECT_EQ(List()->GetFPCnt(), 1);
    // Level 11 reaches one star and none is lit yet, so one remains.
    EXPECT_EQ(Caption("xingchen", "num"), "1");
    EXPECT_EQ(Caption("xingchen", "dengji"), "11--20");
    EXPECT_FALSE(Comp("xingchen", "left")->bVisible);
    EXPECT_FALSE(Comp("xingchen", "right")->bVisible);
    // A new character: ring 11 is the next star, the others are grey and bob.
    EXPECT_EQ(std::string(Ring(0, 1)->szSprName), "MB_XC_XIAQUAN.png");
    // Effect 149 marks the next star to light; the rings after it have none.
    EXPECT_EQ(Effect(Ring(0, 1), 0), 149);
    EXPECT_EQ(std::string(Ring(0, 2)->szSprName), "MB_XC_HUIQUAN.png");
    EXPECT_EQ(Effect(Ring(0, 2), 0), 0);
    EXPECT_EQ(Ring(0, 2)->byAction, 80 + 1);
    EXPECT_EQ(Caption("xingchen", "hp"), "0");  // no star lit: no totals
}

TEST_F(StarSysMenuTest, PagesAndArrowsFollowTheLevel) {
    OpenAt(35);
    // A page that is only partly reached counts whole: level 35 needs 11--20, 21--30 and 31--40.
    ASSERT_EQ(List()->GetFPCnt(), 3);
    struct Case {
        int scroll;
        bool left, right;
        const char* range;
    } cases[] = {{0, false, true, "11--20"}, {-910, true, true, "21--30"}, {-1820, true, false, "31--40"}};
    for (const Case& c : cases) {
        // The page follows from the scroll position, one page for each 910 units to the left:
        // -1820 is page 2. The arrows and the range change with the next frame.
        List()->nScrollPos = c.scroll;
        Frame();
        EXPECT_EQ(Comp("xingchen", "left")->bVisible, c.left) << c.scroll;
        EXPECT_EQ(Comp("xingchen", "right")->bVisible, c.right) << c.scroll;
        EXPECT_EQ(Caption("xingchen", "dengji"), c.range) << c.scroll;
    }
    // Star 40 on page 2: tens 4 and ones 0; star 33 there too.
    EXPECT_EQ(Tagged(Ring(2, 10), 1), "MB_DT4.png");
    EXPECT_EQ(Tagged(Ring(2, 10), 2), "MB_DT00.png");
    List()->nScrollPos = 0;
    Frame();
    // Star 13 is ring 3 of page 0: tag 1 carries the tens digit 1 and tag 2 the ones digit 3.
    EXPECT_EQ(Tagged(Ring(0, 3), 1), "MB_DT01.png");
    EXPECT_EQ(Tagged(Ring(0, 3), 2), "MB_DT03.png");
}

TEST_F(StarSysMenuTest, RewardsSitAboveLowerRingsAndBelowUpperOnes) {
    OpenAt(20);
    DComponent* upper = Ring(0, 3);   // star 13: two rewards
    DComponent* lower = Ring(0, 6);   // star 16: one reward
    // The row is decided at y 150. These are ASSERTs because the offsets expected below mean
    // nothing if a ring lies in the other row.
    ASSERT_LT(upper->nY, 150);
    ASSERT_GE(lower->nY, 150);
    EXPECT_EQ(Tagged(upper, 10), "MB_GEZI.png");
    EXPECT_EQ(Tagged(upper, 13), "MB_XZ.png");
    // y grows downwards here, so +70 puts the reward under an upper ring and -70 puts it over a
    // lower one.
    EXPECT_EQ(TagY(upper, 10), 70);
    EXPECT_EQ(Tagged(lower, 11), "MB_GEZI.png");
    // Star 16 has no second reward, so nothing carries tag 12.
    EXPECT_EQ(Tagged(lower, 12), "");
    EXPECT_EQ(TagY(lower, 10), -70);
}

TEST_F(StarSysMenuTest, LightingTheNextStarTestsExperienceThenGoldThenAsks) {
    Connect();
    OpenAt(20);
    // One point short of the 50 needed, with plenty of gold, so only the experience test can
    // refuse.
    player->exp = 49;
    player->money = 1000;
    Tap(1);
    EXPECT_EQ(TakeLastTip(), kNeedExp);
    EXPECT_EQ(Ring(0, 1)->byAction, 87);  // the touched ring stops bobbing
    // Exactly 50 passes the experience test, which leaves the gold test to refuse at 99 of 100.
    player->exp = 50;
    player->money = 99;
    Tap(1);
    EXPECT_NE(TakeLastTip().find("100"), std::string::npos);
    // Neither refusal may reach the server.
    EXPECT_TRUE(Sent().empty());
    player->money = 100;
    Tap(1);
    EXPECT_EQ(Asked(), kAsk);
    menu->pMessageBox->ClickAnswer(true);
    // The request carries the number of the star to light, not the current star level.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(50, 74, {11})}));
    EXPECT_EQ(player->starLv, 0);  // the server reports the new level
}

TEST_F(StarSysMenuTest, OnlyTheNextStarWithinTheLevelIsLit) {
    Connect();
    player->starLv = 11;
    OpenAt(12);
    // Star 13 is not the next star either, so getting this tip shows that the level is tested
    // first.
    Tap(3);  // star 13 is above level 12
    EXPECT_EQ(TakeLastTip(), kLevelLow);
    // With the level raised, only the order of the stars still stands in the way: after 11 comes
    // 12.
    player->level = 20;
    Tap(3);  // not the next star: nothing
    EXPECT_EQ(TakeLastTip(), "");
    Tap(2);  // star 12 costs no gold: lit at once, no test, no question
    EXPECT_FALSE(Form("messagebox")->bOpened);
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(50, 74, {12})}));
    // The lighting effect 147 starts with the tap itself, without waiting for the server's answer
    // or a frame.
    EXPECT_EQ(Effect(Ring(0, 2), -1), 147);
}

TEST_F(StarSysMenuTest, TheReportedStarLevelLightsRingsAndTheJobsTotals) {
    OpenAt(20);
    // The second pass reports the same star level again, so the totals differ by the job alone.
    for (int job : {1, 2}) {
        player->job = uint8_t(job);
        Bytes b;
        b.u8(10).u32(11);  // stat change: star level 11
        PacketCopy p(50, 23, b);
        player->PacketProcess(p.packet);
        Frame();
        EXPECT_EQ(std::string(Ring(0, 1)->szSprName), "MB_XC_DAQUAN.png");
        // A lit ring shows effect 148, and the next-star effect 149 has moved on to ring 2.
        EXPECT_EQ(Effect(Ring(0, 1), 0), 148);
        EXPECT_EQ(Effect(Ring(0, 2), 0), 149);
        // Star 11 gives job 1 type 1 = 220 (hp) and type 4 = 33 (wg), and job 2 type 10 = 9 (bj);
        // a type missing for the job shows as 0.
        EXPECT_EQ(Caption("xingchen", "hp"), job == 1 ? "220" : "0") << job;
        EXPECT_EQ(Caption("xingchen", "wg"), job == 1 ? "33" : "0") << job;
        EXPECT_EQ(Caption("xingchen", "bj"), job == 2 ? "9" : "0") << job;
        // Level 20 reaches the ten stars 11 to 20; one is lit, so nine remain.
        EXPECT_EQ(Caption("xingchen", "num"), "9");
    }
}

}  // namespace
