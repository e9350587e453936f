#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "net/PacketCenter.h"
#include "state/FortCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/UserData.h"
#include "support/ClientResTree.h"
#include "support/TestClock.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/NASaleMenu.h"

namespace {

// The client's own forms, a player record and the main menu built over them as the game
// scene makes them: the record first, then the menu.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nDFScreenPix = 1;
        FormLookup::Clear();
        ui.reset(new DInterface("ui/Interface.IFP"));
        pMainInterface = ui.get();
        player.reset(new UserData());
        pChar = player.get();
        menu.reset(new MainMenu());
        pMainMenu = menu.get();
    }
    void TearDown() override {
        pMainMenu = nullptr;
        menu.reset();
        pChar = nullptr;
        player.reset();
        pMainInterface = nullptr;
        ui.reset();
    }
    DForm* Form(const char* name) { return ui->GetDForm(name); }
    DComponent* Comp(const char* form, const char* name) { return ui->GetComponent(form, name); }

    TestClock clock;
    ClientResTree res;
    std::unique_ptr<DInterface> ui;
    std::unique_ptr<UserData> player;
    std::unique_ptr<MainMenu> menu;
};

TEST_F(MainMenuTest, TheClientTreeHasEveryFormAndComponentTheWindowsAskFor) {
    std::string missing;
    for (const std::string& name : FormLookup::Misses()) missing += name + "\n";
    EXPECT_TRUE(FormLookup::Misses().empty()) << missing;
}

TEST_F(MainMenuTest, TheMarketListensAfterThePlayerRecord) {
    const int record = g_packetCenter.ListenerIndex(player.get());
    const int market = g_packetCenter.ListenerIndex(menu->pNASaleMenu);
    ASSERT_GE(record, 0);
    ASSERT_GE(market, 0);
    EXPECT_LT(record, market);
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
    clock.advanceMs(1499);
    menu->Update();
    EXPECT_EQ(std::string(number->szCaption), std::to_string(before));
    EXPECT_EQ(std::string(up->szCaption), "+" + std::to_string(gain));
    clock.advanceMs(501);  // 2000: half way through the count-up
    menu->Update();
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

TEST_F(MainMenuTest, AScoreThatDidNotRiseFromAValueShowsNoPopup) {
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
    Form("cangku")->Close();
    menu->OpenServerWindow(1003);
    EXPECT_FALSE(Form("cangku")->bOpened);
}

TEST_F(MainMenuTest, NoticeIconsWhileRequestsWaitThenTheyLapse) {
    DComponent* duel = Comp("tips", "tip7");
    DComponent* team = Comp("tips", "dui");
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

}  // namespace
