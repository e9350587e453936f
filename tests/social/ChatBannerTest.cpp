#include "social/WindowFixture.h"

#include <string>
#include <vector>

#include "core/xnList.h"
#include "engine/storage/UserDefaults.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "support/GbkText.h"
#include "support/TempDir.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlFrame.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ChatSysMenu.h"
#include "windows/social/SystemMessageMenu.h"
#include "windows/social/WarMessageMenu.h"

namespace {

class ChatBannerTest : public WindowFixture {
protected:
    // A store of its own: the block switches of other suites running alongside stay out.
    void SetUp() override {
        engine::UserDefaults::getInstance()->setFilePath(store.file(engine::UserDefaults::kFileName));
        WindowFixture::SetUp();
        chat = player->chatCenter;
        ASSERT_NE(chat, nullptr);
        chat->ClearList();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        engine::UserDefaults::getInstance()->setFilePath("");
    }
    bool Stored(int key) {
        return engine::UserDefaults::getInstance()->getBoolForKey("chatsystemset" + std::to_string(key), false);
    }
    ChatCenter* chat = nullptr;
    TempDir store;
};

TEST_F(ChatBannerTest, SettingsShowTheSwitchesAndOnlyOkStoresThem) {
    for (int i = 0; i < 8; i++) chat->bySysSet[i] = 0;
    chat->bySysSet[1] = 1;  // world blocked
    chat->bySysSet[6] = 1;  // private: no box, kept as it is
    chat->SaveSystemSet();
    ChatSysMenu* settings = menu->pChatMenu->pChatSys;
    ASSERT_TRUE(settings && settings->pForm);

    Click("liaotian", "shezhi");
    EXPECT_TRUE(settings->pForm->bOpened);
    EXPECT_EQ(settings->pForm->byZOrder, FORM_ZORDER_CHAT_TIP);
    EXPECT_TRUE(settings->pCheck[1]->GetCheck());
    EXPECT_FALSE(settings->pCheck[0]->GetCheck());

    // Unticked, then dropped: world lines stay blocked.
    Click("pingbi", "g2");
    EXPECT_FALSE(settings->pCheck[1]->GetCheck());
    Click("pingbi", "close");
    EXPECT_FALSE(settings->pForm->bOpened);
    EXPECT_EQ(chat->bySysSet[1], 1);
    EXPECT_TRUE(Stored(2));

    // Unticked and stored: world lines pass, the team box is stored too, private kept.
    settings->Open();
    EXPECT_TRUE(settings->pCheck[1]->GetCheck());
    Click("pingbi", "g2");
    Click("pingbi", "g6");
    Click("pingbi", "ok");
    EXPECT_FALSE(settings->pForm->bOpened);
    EXPECT_EQ(chat->bySysSet[1], 0);
    EXPECT_EQ(chat->bySysSet[5], 1);
    EXPECT_EQ(chat->bySysSet[6], 1);
    EXPECT_FALSE(Stored(2));
    EXPECT_TRUE(Stored(6));
    EXPECT_TRUE(Stored(7));
}

TEST(ChatBannerWrapTest, NoticeLinesEndOnCharacterBoundaries) {
    const std::string han = GbkText("公告");                 // two double-byte characters
    const std::string lowTrail = std::string("\x81\x40", 2);  // a character whose trail byte is below 0x80
    std::string lows;
    for (int i = 0; i < 26; i++) lows += lowTrail;
    std::string mixed = "a";
    for (int i = 0; i < 15; i++) mixed += han;
    const struct {
        std::string text;
        std::vector<size_t> sizes;
    } cases[] = {
        {std::string(120, 'x'), {50, 50, 20}},
        {std::string(50, 'x'), {50}},
        {std::string(51, 'x'), {50, 1}},
        {std::string(49, 'x'), {49}},
        {"", {0}},
        {mixed, {49, 12}},                             // 1 + 24 characters, then 6 characters
        {std::string(49, 'x') + han, {49, 4}},         // the character at 49 would end at 51
        {lows, {50, 2}},                               // walks lead bytes, not high bits
        {std::string(50, 'x') + "\x81", {50, 1}},      // a lone lead byte at the end is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        const std::vector<std::string> lines = SystemMessageMenu::WrapLines(c.text.c_str(), 50);
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string& l : lines) {
            sizes.push_back(l.size());
            joined += l;
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(joined, c.text);
    }
}

class NoticeBannerTest : public ChatBannerTest {
protected:
    void SetUp() override {
        ChatBannerTest::SetUp();
        banner = menu->pSystemMessageMenu;
        ASSERT_TRUE(banner && banner->pForm && banner->pForm->pFrame && banner->pTemplate);
        ribbon = banner->pForm->pFrame;
        cell = banner->pTemplate->nW;
    }
    std::string Line(int part) {
        DComponent* c = ribbon->GetFPComp(part, "gonggao");
        return c && c->szCaption ? c->szCaption : "<none>";
    }
    // Updates until the banner closes; the number of updates it took.
    int RunToClose() {
        int n = 0;
        while (banner->bShowing && n < 5000) {
            banner->Update();
            n++;
        }
        return n;
    }
    SystemMessageMenu* banner = nullptr;
    CCtrlFrame* ribbon = nullptr;
    int cell = 0;
};

TEST_F(NoticeBannerTest, ANoticeOpensLaysOutScrollsAndClosesOnItsSchedule) {
    chat->AddSystemMsg(std::string(120, 'x').c_str(), 1, 1);
    banner->Update();
    EXPECT_TRUE(banner->pForm->bOpened);
    EXPECT_EQ(chat->pListSystem->nCount, 0);
    ASSERT_EQ(ribbon->GetFPCnt(), 5);  // three lines and a blank cell at each end
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(1), std::string(50, 'x'));
    EXPECT_EQ(Line(3), std::string(20, 'x'));
    EXPECT_EQ(Line(4), "");
    EXPECT_EQ(ribbon->GetFPComp(2, "gonggao")->nColorG, 151);
    EXPECT_EQ(ribbon->nMoveX, -(cell / 3));
    EXPECT_EQ(banner->nScrollLeft, 4 * cell);

    // The view measures the lines; ten updates later they close up into one ribbon.
    const int widths[] = {400, 500, 300};
    int xs[3];
    for (int k = 0; k < 3; k++) {
        DComponent* c = ribbon->GetFPComp(k + 1, "gonggao");
        c->nCaptionWidth = widths[k];
        xs[k] = c->nX;
    }
    for (int i = 0; i < 10; i++) banner->Update();
    EXPECT_TRUE(banner->bLayoutPending);
    banner->Update();
    EXPECT_FALSE(banner->bLayoutPending);
    EXPECT_EQ(ribbon->GetFPComp(1, "gonggao")->nX, xs[0]);
    EXPECT_EQ(ribbon->GetFPComp(2, "gonggao")->nX, xs[1] - 300);
    EXPECT_EQ(ribbon->GetFPComp(3, "gonggao")->nX, xs[2] - 500);
    const int distance = 4 * cell - 900;
    EXPECT_EQ(banner->nScrollLeft, distance);

    // Ten updates on, it moves 6 pixels with the quick move every second update.
    ribbon->nMoveX = 0;
    for (int i = 0; i < 9; i++) banner->Update();
    EXPECT_EQ(ribbon->nMoveX, 0);
    banner->Update();
    EXPECT_EQ(ribbon->nMoveX, -6);
    EXPECT_EQ(ribbon->byMoveMode, 1);
    EXPECT_EQ(banner->nScrollLeft, distance - 6);
    ribbon->nMoveX = 0;
    banner->Update();
    EXPECT_EQ(ribbon->nMoveX, 0);
    banner->Update();
    EXPECT_EQ(banner->nScrollLeft, distance - 12);

    // The rest of the ribbon, five updates of waiting, then it closes and empties.
    const int steps = (distance - 12 + 5) / 6;
    EXPECT_EQ(RunToClose(), 2 * steps + 5);
    EXPECT_FALSE(banner->pForm->bOpened);
    EXPECT_EQ(ribbon->GetFPCnt(), 0);
    EXPECT_EQ(banner->szText, nullptr);
}

TEST_F(NoticeBannerTest, ARepeatedNoticeStaysAtTheHeadAndShowsAfterEachPause) {
    chat->AddSystemMsg("first", 1, 3);
    chat->AddSystemMsg("second", 2, 1);
    std::vector<std::string> shown;
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE(round);
        banner->Update();
        ASSERT_TRUE(banner->bShowing);
        shown.push_back(banner->szText);
        RunToClose();
        // Twenty updates of pause before the next notice.
        for (int i = 0; i < 20; i++) banner->Update();
        EXPECT_FALSE(banner->bShowing);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "first", "first", "second"}));
    EXPECT_EQ(chat->pListSystem->nCount, 0);
}

TEST_F(NoticeBannerTest, AnEmptyNoticeStillScrollsOneBlankLine) {
    chat->AddSystemMsg("", 1, 1);
    banner->Update();
    EXPECT_TRUE(banner->pForm->bOpened);
    EXPECT_EQ(ribbon->GetFPCnt(), 3);
    EXPECT_EQ(Line(1), "");
    EXPECT_GT(RunToClose(), 2 * cell / 6 / 2);
    EXPECT_FALSE(banner->pForm->bOpened);
}

class WarLinesTest : public ChatBannerTest {
protected:
    void SetUp() override {
        ChatBannerTest::SetUp();
        war = menu->pWarMessageMenu;
        ASSERT_TRUE(war && war->pForm && war->pLine[0] && war->pBack[0]);
        home = {war->pLine[0]->nX, war->pLine[0]->nY};
        back = {war->pBack[0]->nX, war->pBack[0]->nY};
    }
    void Send(const char* text) { chat->AddSystemMsg(text, 7, 1); }
    bool Shown(int slot) { return war->pLine[slot]->bVisible; }
    std::string Text(int slot) { return war->pLine[slot]->szCaption ? war->pLine[slot]->szCaption : ""; }
    WarMessageMenu* war = nullptr;
    std::pair<int, int> home, back;
};

TEST_F(WarLinesTest, TwoMessagesStartSevenHundredFiftyMillisecondsApart) {
    Send("one");
    Send("two");
    war->Update();
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Text(0), "one");
    EXPECT_EQ(war->pLine[0]->byAction, 22);
    EXPECT_EQ(war->pBack[0]->byAction, 22);
    EXPECT_TRUE(war->pBack[0]->bVisible);
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(chat->pListBanner->nCount, 1);
    clock.advanceMs(750);
    war->Update();
    war->Update();
    EXPECT_FALSE(Shown(1));
    EXPECT_STREQ(war->szPending, "two");
    clock.advanceMs(1);
    war->Update();  // the gap ends
    war->Update();
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Text(1), "two");
    EXPECT_EQ(war->szPending, nullptr);
}

TEST_F(WarLinesTest, AFourthMessageWaitsForTheFirstLineToEnd) {
    const uint32_t start = clock.tickMs();
    for (const char* t : {"a", "b", "c", "d"}) Send(t);
    for (uint32_t t = 0; t <= WarMessageMenu::kLineMs; t++) {
        war->Update();
        clock.advanceMs(1);
    }
    ASSERT_EQ(clock.tickMs() - start, WarMessageMenu::kLineMs + 1);
    EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));
    EXPECT_STREQ(war->szPending, "d");
    EXPECT_EQ(chat->pListBanner->nCount, 0);
    // Just past 2500 ms the first line ends and goes home; the next update starts the fourth.
    war->Update();
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(war->dwExpire[0], 0u);
    war->pLine[0]->bChanged = false;
    war->Update();
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Text(0), "d");
    // Every line that ends goes back to the place of the first.
    clock.advanceMs(3000);
    war->Update();
    for (int slot = 0; slot < WarMessageMenu::kLines; slot++) {
        EXPECT_FALSE(Shown(slot)) << slot;
        EXPECT_EQ(war->pLine[slot]->nX, home.first);
        EXPECT_EQ(war->pLine[slot]->nY, home.second);
    }
}

TEST_F(WarLinesTest, TheHomeIsTakenAtTheFirstUpdateOnly) {
    // Where line 1 and its background stand at the first update is where every slot goes
    // back to, even after they were moved.
    war->Update();
    war->pLine[0]->SetPos(home.first + 40, home.second + 40, 0);
    war->pBack[0]->SetPos(5, 6, 0);
    war->Update();
    Send("late");
    war->Update();
    ASSERT_TRUE(Shown(0));
    clock.advanceMs(WarMessageMenu::kLineMs + 1);
    war->Update();
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(war->pLine[0]->nX, home.first);
    EXPECT_EQ(war->pLine[0]->nY, home.second);
    EXPECT_EQ(war->pBack[0]->nX, back.first);
    EXPECT_EQ(war->pBack[0]->nY, back.second);
}

}  // namespace
