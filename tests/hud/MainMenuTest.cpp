/*
 * Drives the main menu and its child windows through the HUD fixture: a test changes player or
 * window state, runs menu->Update() and reads which forms are open and what their components show.
 * Most changes appear only with that Update(), while ShowScoreUp and OpenServerWindow open their
 * forms at once. Time moves only when a test advances the clock, so the timed notices and the
 * score popup can be checked right at their limits. Listener order and tab tables are checked
 * without running a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "net/PacketCenter.h"
#include "state/FortCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/TeamTable.h"
#include "state/UserData.h"
#include "support/ClientResTree.h"
#include "support/TestClock.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MainMenu.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/RankMenuObj.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/MailMenu.h"
#include "windows/trade/NASaleMenu.h"

namespace {

class MainMenuTest : public HudFixture {};

TEST_F(MainMenuTest, TheClientTreeHasEveryFormAndComponentTheWindowsAskFor) {
    std::string missing;
    for (const std::string& name : FormLookup::Misses()) missing += name + "\n";
    EXPECT_TRUE(FormLookup::Misses().empty()) << missing;
}

TEST_F(MainMenuTest, TheMarketListensAfterThePlayerRecord) {
    // An index below zero would satisfy the less-than check without the object being in the list,
    // so both are asserted first.
    const int record = g_packetCenter.ListenerIndex(player.get());
    const int market = g_packetCenter.ListenerIndex(menu->pNASaleMenu);
    ASSERT_GE(record, 0);
    ASSERT_GE(market, 0);
    EXPECT_LT(record, market);
}

TEST_F(MainMenuTest, TheMarketListensBeforeTheFriendsWindow) {
    const int market = g_packetCenter.ListenerIndex(menu->pNASaleMenu);
    const int friends = g_packetCenter.ListenerIndex(menu->pFriendMenu);
    ASSERT_GE(market, 0);
    ASSERT_GE(friends, 0);
    EXPECT_LT(market, friends);
}

// The later lines read through these pointers, hence the null checks up front. The tab tables hold
// TabMenuObj pointers, and a window's base part need not share the window's own address, so each
// window is cast before comparing.
TEST_F(MainMenuTest, EveryGroupedWindowIsBuiltAndOnItsTab) {
    ASSERT_NE(menu->pMailMenu, nullptr);
    ASSERT_NE(menu->pFriendMenu, nullptr);
    ASSERT_NE(menu->pLuckBetMenu, nullptr);
    ASSERT_NE(menu->pTeamMenu, nullptr);
    for (int i = 0; i < MainMenu::kRankBoards; i++) ASSERT_NE(menu->pRankMenu[i], nullptr) << i;
    ASSERT_NE(menu->pSocialTab, nullptr);
    ASSERT_NE(menu->pAwardTab, nullptr);
    EXPECT_EQ(menu->pBagTab->pTabs[2], static_cast<TabMenuObj*>(menu->pMailMenu));
    EXPECT_EQ(menu->pBagTab->pTabs[1], nullptr);
    EXPECT_EQ(menu->pSocialTab->pTabs[0], static_cast<TabMenuObj*>(menu->pFriendMenu));
    EXPECT_EQ(menu->pAwardTab->pTabs[3], nullptr);
    // The first board stands at tab 2 and again at tab 4.
    EXPECT_EQ(menu->pCharacterTab->pTabs[2], static_cast<TabMenuObj*>(menu->pRankMenu[0]));
    EXPECT_EQ(menu->pCharacterTab->pTabs[4], static_cast<TabMenuObj*>(menu->pRankMenu[0]));
    EXPECT_EQ(menu->pCharacterTab->pTabs[10], static_cast<TabMenuObj*>(menu->pRankMenu[6]));
}

TEST_F(MainMenuTest, TheTrackerTeamTabFollowsTheTeamCount) {
    DForm* tracker = Form("main7");
    DComponent* page2 = Comp("main7", "page2");
    ASSERT_NE(page2, nullptr);
    tracker->Open(0);
    menu->Update();
    EXPECT_FALSE(page2->bVisible);
    // The slot gets an id and the member state. Further down only dwUin goes back to 0 while
    // byState still says member, and that alone hides the page again.
    player->team.slots[0].dwUin = 7;
    player->team.slots[0].byState = TeamTable::STATE_MEMBER;
    ASSERT_NE(player->team.GetTeamedCount(), 0);
    menu->Update();
    EXPECT_TRUE(page2->bVisible);
    player->team.slots[0].dwUin = 0;
    menu->Update();
    EXPECT_FALSE(page2->bVisible);
}

TEST_F(MainMenuTest, TheStaminaGiftNoticeShowsItsIcon) {
    DComponent* add = menu->pFastEquipMenu->pStamina;
    ASSERT_NE(add, nullptr);
    menu->Update();
    EXPECT_FALSE(add->bVisible);
    // The flag sits in the friends window but the icon belongs to the fast equip menu, so one
    // Update() has to carry the notice from one window to the other.
    menu->pFriendMenu->byGiftNotice = 1;
    menu->Update();
    EXPECT_TRUE(add->bVisible);
    EXPECT_TRUE(Form("tips")->bOpened);
}

TEST_F(MainMenuTest, ScorePopupShowsTheGainCountsUpAndCloses) {
    player->job = 1;
    player->stats[0] = 1000;  // any non-zero score
    const int before = player->GetScore();
    player->stats[0] = 3000;
    const int after = player->GetScore();
    ASSERT_GT(after, before);
    const int gain = after - before;
    menu->ShowScoreUp(before, after);
    DForm* popup = Form("zhanlizhi");
    ASSERT_TRUE(popup->bOpened);
    DComponent* number = Comp("zhanlizhi", "moneyC3");
    DComponent* up = Comp("zhanlizhi", "up");
    menu->Update();  // the first frame only starts the clock
    // Counted from the first frame, the old score stands until 1500 ms, climbs to the new one by
    // 2500, and the popup closes at 4000. The advances of 1499, 501, 500, 1499 and 1 land on 1499,
    // 2000, 2500, 3999 and 4000.
    clock.advanceMs(1499);
    menu->Update();
    EXPECT_EQ(std::string(number->szCaption), std::to_string(before));
    EXPECT_EQ(std::string(up->szCaption), "+" + std::to_string(gain));
    clock.advanceMs(501);  // 2000: half way through the count-up
    menu->Update();
    // The score takes the rounded-down half and the remaining gain takes the rest, so the two add
    // up to the new score. A rise from 100 to 105 would read 102 and +3 here.
    EXPECT_EQ(std::string(number->szCaption), std::to_string(before + gain / 2));
    EXPECT_EQ(std::string(up->szCaption), "+" + std::to_string(gain - gain / 2));
    clock.advanceMs(500);  // 2500: the final score, no gain
    menu->Update();
    EXPECT_EQ(std::string(number->szCaption), std::to_string(after));
    EXPECT_EQ(std::string(up->szCaption), "");
    clock.advanceMs(1499);
    menu->Update();
    EXPECT_TRUE(popup->bOpened);
    clock.advanceMs(1);
    menu->Update();
    EXPECT_FALSE(popup->bOpened);
}

TEST_F(MainMenuTest, ASecondRiseReplacesTheGainButKeepsTheTiming) {
    player->job = 1;
    player->stats[0] = 1000;
    const int first = player->GetScore();
    player->stats[0] = 2000;
    const int second = player->GetScore();
    player->stats[0] = 5000;
    const int third = player->GetScore();
    ASSERT_LT(first, second);
    ASSERT_LT(second, third);
    DForm* popup = Form("zhanlizhi");
    DComponent* up = Comp("zhanlizhi", "up");
    menu->ShowScoreUp(first, second);
    menu->Update();  // the clock starts here
    clock.advanceMs(1000);
    menu->Update();
    EXPECT_EQ(std::string(up->szCaption), "+" + std::to_string(second - first));
    // The caption then shows the second step alone, not the sum of both rises. The clock is not
    // restarted: 1000 + 100 + 2899 makes 3999 ms, and one more closes the popup as it would after
    // a single rise.
    menu->ShowScoreUp(second, third);
    clock.advanceMs(100);
    menu->Update();
    EXPECT_EQ(std::string(up->szCaption), "+" + std::to_string(third - second));
    clock.advanceMs(2899);  // 3999 ms since the first rise
    menu->Update();
    EXPECT_TRUE(popup->bOpened);
    clock.advanceMs(1);
    menu->Update();
    EXPECT_FALSE(popup->bOpened);
}

TEST_F(MainMenuTest, AScoreThatDidNotRiseFromAValueShowsNoPopup) {
    // The number grows here, yet a start of 0 does not count as a rise. Equal and falling scores
    // are refused as well.
    menu->ShowScoreUp(0, 500);
    menu->ShowScoreUp(500, 500);
    menu->ShowScoreUp(500, 400);
    EXPECT_FALSE(Form("zhanlizhi")->bOpened);
}

TEST_F(MainMenuTest, ServerOpenedWindows) {
    menu->OpenServerWindow(1002);
    EXPECT_TRUE(Form("jishou2")->bOpened);
    menu->OpenServerWindow(1001);
    EXPECT_TRUE(Form("cangku")->bOpened);
    EXPECT_TRUE(Form("cangku2")->bOpened);
    // Closed by hand so that the last check can tell that 1003 does not open it again.
    Form("cangku")->Close();
    menu->OpenServerWindow(1005);
    EXPECT_TRUE(Form("kuangshiji")->bOpened);
    menu->OpenServerWindow(1003);
    EXPECT_FALSE(Form("cangku")->bOpened);
}

TEST_F(MainMenuTest, NoticeIconsWhileRequestsWaitThenTheyLapse) {
    DComponent* duel = Comp("tips", "tip7");
    DComponent* team = Comp("tips", "dui");
    // Both requests carry the same starting second but live for different times, the duel 15 s and
    // the invitation 30 s. Advancing by 14, 1, 14 and 1 seconds meets each limit once just before
    // it and once on it.
    player->duelPending = 1;
    player->duelSec = xnGetSecCount();
    player->teamPending = 1;
    player->teamSec = xnGetSecCount();
    clock.advanceMs(14000);
    menu->Update();
    EXPECT_TRUE(Form("tips")->bOpened);
    EXPECT_TRUE(duel->bVisible);
    EXPECT_TRUE(team->bVisible);
    clock.advanceMs(1000);  // 15 s: the duel is refused on the player's behalf
    menu->Update();
    EXPECT_EQ(player->duelPending, 0);
    EXPECT_FALSE(duel->bVisible);
    EXPECT_EQ(duel->byAction, 16);
    EXPECT_EQ(player->teamPending, 1);
    clock.advanceMs(14000);  // 29 s: the invitation still waits
    menu->Update();
    EXPECT_EQ(player->teamPending, 1);
    clock.advanceMs(1000);
    menu->Update();
    EXPECT_EQ(player->teamPending, 0);
    EXPECT_FALSE(team->bVisible);
    EXPECT_FALSE(Form("tips")->bOpened);  // no notice icon left
}

TEST_F(MainMenuTest, OnlineGiftCountdownAndItsBadge) {
    OnlineAwardCenter* online = player->onlineAward;
    DComponent* time = Comp("main5", "time");
    DComponent* zx = Comp("main5", "zx");
    online->byStep = 2;
    // 125 seconds is 2 * 60 + 5, so the caption pads both parts to two digits.
    online->nRemain = 125;
    menu->Update();
    EXPECT_TRUE(time->bVisible);
    EXPECT_STREQ(time->szCaption, "02:05");
    online->nRemain = 0;
    online->byCanGet = 1;
    menu->Update();
    EXPECT_STREQ(time->szCaption, "\xbf\xc9\xc1\xec\xc8\xa1");
    ASSERT_GT(zx->pListEffect->nCount, 0);
    online->byStep = 5;  // every gift taken: button and countdown go
    menu->Update();
    EXPECT_FALSE(time->bVisible);
    EXPECT_FALSE(zx->bVisible);
}

TEST_F(MainMenuTest, TheStarBadgeNeedsALevelAboveBothTheStarLevelAndTen) {
    // Gives the id of the effect in slot 1, or 0 for a null component or when that slot has none,
    // so 0 can stand for no badge. Effects in other slots are passed over.
    auto effectIn = [](DComponent* c) {
        for (int i = 0; c && i < c->pListEffect->nCount; ++i) {
            const DCompEffect* e = static_cast<DCompEffect*>(c->pListEffect->pItems[i]);
            if (e->nSlot == 1) return e->nEffectID;
        }
        return 0;
    };
    DComponent* ps = Comp("yaosai", "ps");
    DComponent* zy = Comp("main5", "zy");
    ASSERT_NE(ps, nullptr);
    // 10/0 fails because the level is not above ten, 11/11 and 15/20 because it is not above the
    // star level. One menu serves all rows, so 11/11 also shows that the badge lit by 11/0 is
    // taken away.
    struct Case {
        uint8_t level, star;
        bool shines;
    } cases[] = {{10, 0, false}, {11, 0, true}, {11, 11, false}, {12, 11, true}, {15, 20, false}};
    for (const Case& k : cases) {
        player->level = k.level;
        player->starLv = k.star;
        menu->Update();
        EXPECT_EQ(effectIn(ps), k.shines ? 271 : 0) << int(k.level) << " / " << int(k.star);
        EXPECT_EQ(effectIn(zy), k.shines ? 140 : 0) << int(k.level) << " / " << int(k.star);
    }
}

}  // namespace
