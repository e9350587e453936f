/*
 * Drives the chat window the way a player does, through its buttons and its edit, and checks three
 * results: the requests sent, the tip shown and the state left in the window. Typed text reaches
 * the message during the window's update, so a test types, updates, clicks and then reads. Reading
 * the requests or the last tip also uses them up, which is why a check made in the middle of a
 * test starts the next step from nothing. Time moves when a test advances the clock, so cooldowns
 * are exact to the millisecond.
 */
#include "social/WindowFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/ItemConfig.h"
#include "state/AmzDataManager.h"
#include "state/ChatCenter.h"
#include "state/ChatPacket.h"
#include "state/ItemObj.h"
#include "state/TipCapture.h"
#include "support/GbkText.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ChatNameProcessMenu.h"

namespace CP = ChatPacket;

namespace {

// The player's own id. It also fills a team slot and stands in as the pop-up's target where a
// request to oneself must be refused.
constexpr unsigned kMe = 10;

class ChatMenuTest : public WindowFixture {
protected:
    // The base fixture comes first because it makes the player and the menus used here. Level 30
    // is above the world channel's minimum of 20. A failed assertion leaves before Open and keeps
    // the test body from running on a null pointer. The last call drops a tip left by setting up,
    // so that a test reads its own.
    void SetUp() override {
        WindowFixture::SetUp();
        player->uin = kMe;
        player->level = 30;
        chat = menu->pChatMenu;
        ASSERT_TRUE(chat && chat->pForm && chat->pEdit && chat->pFormChannel);
        chat->Open();
        TakeLastTip();
    }
    void TearDown() override {
        WindowFixture::TearDown();
    }
    // What the player typed into the edit, as the window sees it at its next update.
    void Type(const std::string& text) {
        // SetEdit changes the edit alone; strMsg, the text that is sent, follows in Update. A test
        // that skipped the update would compare a new edit with an old message.
        chat->pEdit->SetEdit(text.c_str());
        chat->Update();
    }
    // A null edit text reads as empty, since a std::string must not be built from a null pointer.
    std::string Edit() { return chat->pEdit->GetEdit() ? chat->pEdit->GetEdit() : ""; }
    // The chat lines among the requests since the last call.
    std::vector<FakeGameServer::Request> Lines() {
        // Sent hands over every waiting request and the ones that are not chat lines are dropped
        // here. A test that wants those too has to call Sent itself.
        std::vector<FakeGameServer::Request> out;
        for (const auto& r : Sent())
            if (r.group == CP::kGroup && r.cmd == CP::CMD_SEND) out.push_back(r);
        return out;
    }
    void SendText(const std::string& text) {
        Type(text);
        Click("liaotian", "send");
    }
    // Reads four bytes, lowest first: 77, 0, 0, 0 gives 77. The top byte is widened to unsigned
    // before the shift, because 128 or more shifted by 24 does not fit a signed int. The caller
    // makes sure that at + 4 bytes exist.
    static uint32_t U32(const std::vector<uint8_t>& p, size_t at) {
        return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24;
    }
    // State 1 is a member who has joined. With state 0 the slot holds a pending invitation and
    // does not count as a team.
    void Member(int slot, unsigned uin) {
        player->team.slots[slot].dwUin = uin;
        player->team.slots[slot].byState = 1;
    }
    ChatMenu* chat = nullptr;
};

// The pairs sit on both sides of a step: 29 and 30 go from 60 to 50 seconds, 59 and 60 from 30 to
// 20. From level 70 on the wait stays at 10, also at 120. The function is static, so no window is
// needed.
TEST(ChatCooldownTest, WorldCooldownByLevel) {
    const struct { int level, seconds; } cases[] = {
        {20, 60}, {29, 60}, {30, 50}, {39, 50}, {40, 40}, {59, 30}, {60, 20}, {69, 20}, {70, 10}, {75, 10}, {120, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(ChatMenu::WorldCooldown(c.level), c.seconds) << c.level;
}

TEST_F(ChatMenuTest, AWorldLineGoesOutWithItsCodeItemsAndText) {
    Connect();
    chat->SetChannel(1);
    // The 77 given to the record is what must come back as the link's server index at byte 9 of
    // the payload.
    AmzDataBase record(8, 1, 77);
    record.SetVal(1, 77);
    ItemObj item(&record, ItemConfig::GetInstance()->GetItemBase(1001), false);
    Type("hi");
    chat->InsertItem(&item);
    Click("liaotian", "send");
    // The record is a local of this test, so the item lets go of it before its own destructor
    // runs.
    item.pAmzData = nullptr;
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<uint8_t>& p = lines[0].payload;
    const std::string text = "hi/#!WP$";
    // The text starts at byte 29 and one zero byte ends it. Here "hi" and a six-byte marker make 8
    // bytes of text, so the payload has 38.
    ASSERT_EQ(p.size(), 30 + text.size());
    EXPECT_EQ(p[0], 1);           // world
    EXPECT_EQ(U32(p, 1), 1u);     // one item
    EXPECT_EQ(U32(p, 5), 0u);
    EXPECT_EQ(U32(p, 9), 77u);    // its server index
    EXPECT_EQ(U32(p, 13), 0u);
    EXPECT_EQ(std::string(p.begin() + 29, p.end() - 1), text);
    EXPECT_EQ(p.back(), 0);
    // A line that was sent empties the edit, the message and the link count together. A link left
    // counted would no longer have its marker.
    EXPECT_EQ(Edit(), "");
    EXPECT_TRUE(chat->strMsg.empty());
    EXPECT_EQ(chat->nItemCnt, 0);
}

TEST_F(ChatMenuTest, EachChannelSendsItsOwnCode) {
    Connect();
    // Channels 4 and 5 refuse a player without a legion or a team, so both are in place before the
    // loop reaches them.
    player->homeID = 5;
    Member(0, kMe);
    Member(1, 11);
    // Indexed by channel minus one. The channel number is not the code on the wire: channel 4 goes
    // out as 6 and channel 6 as 3.
    const uint8_t codes[] = {1, 2, 4, 6, 5, 3};
    for (int channel = 1; channel <= 6; channel++) {
        SCOPED_TRACE(channel);
        chat->SetChannel(uint8_t(channel));
        SendText("x");
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].payload[0], codes[channel - 1]);
    }
}

TEST_F(ChatMenuTest, TheWorldChannelWantsLevelTwentyAndWaitsOutItsCooldown) {
    Connect();
    chat->SetChannel(1);
    player->level = 19;
    SendText("a");
    EXPECT_EQ(TakeLastTip(), GbkText("20级之后才可在世界频道发言"));
    EXPECT_EQ(Edit(), "a");  // a refusal keeps the input
    EXPECT_TRUE(Lines().empty());

    // The refused "a" is still in the edit, so the click sends it without typing again.
    player->level = 20;
    Click("liaotian", "send");
    EXPECT_EQ(Lines().size(), 1u);
    // 59 seconds on: one second left.
    clock.advanceMs(59000);
    SendText("b");
    EXPECT_EQ(TakeLastTip(), GbkText("1秒后才可继续发言"));
    EXPECT_TRUE(Lines().empty());
    // At exactly 60 seconds it goes, and the stamp is cleared: the next goes at once.
    clock.advanceMs(1000);
    Click("liaotian", "send");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(chat->dwWorldStamp, 0u);
    SendText("c");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_NE(chat->dwWorldStamp, 0u);
    // Level 75 waits ten seconds.
    player->level = 75;
    // The wait follows the level at the time of the click, not the level when the stamp was taken.
    // "c" was stamped at level 20, which means 60 seconds, yet at level 75 the next line is let
    // through after 10001 milliseconds.
    clock.advanceMs(9000);
    SendText("d");
    EXPECT_EQ(TakeLastTip(), GbkText("1秒后才可继续发言"));
    clock.advanceMs(1001);
    Click("liaotian", "send");
    EXPECT_EQ(Lines().size(), 1u);
}

// The clock does not move in this test. At level 40 two world lines need 40 seconds between them,
// so "w2" can go out only because the line on channel 2 lifted the wait.
TEST_F(ChatMenuTest, ALineOnAnotherChannelLetsTheNextWorldLineThrough) {
    Connect();
    player->level = 40;
    chat->SetChannel(1);
    SendText("w1");
    chat->SetChannel(2);
    SendText("c1");
    chat->SetChannel(1);
    SendText("w2");
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(ChatMenuTest, AnEmptyInputGoesThroughTheSendChecksAndSendsNothing) {
    Connect();
    chat->SetChannel(1);
    player->level = 19;
    Click("liaotian", "send");
    EXPECT_EQ(TakeLastTip(), GbkText("20级之后才可在世界频道发言"));
    // Let through at level 40, it takes the world stamp: the chat center sends no empty line.
    player->level = 40;
    Click("liaotian", "send");
    EXPECT_EQ(TakeLastTip(), "");
    EXPECT_NE(chat->dwWorldStamp, 0u);
    EXPECT_TRUE(Lines().empty());
    // The empty click took the stamp with no time passing since, so the full 40 seconds of level
    // 40 are still to wait.
    SendText("w");
    EXPECT_EQ(TakeLastTip(), GbkText("40秒后才可继续发言"));
    // The refused "w" is still typed. It has to go, or the team check below would not be tried
    // with an empty input.
    chat->Clear();
    chat->SetChannel(5);
    Click("liaotian", "send");
    EXPECT_EQ(TakeLastTip(), GbkText("您尚未组队"));
    EXPECT_EQ(chat->dwWorldStamp, 0u);
    EXPECT_TRUE(Lines().empty());
}

// A refusal keeps the text, and so does changing the channel: the same "t" is tried on channel 5
// and then on channel 4, each giving its own tip.
TEST_F(ChatMenuTest, TeamAndLegionChannelsNeedATeamAndALegion) {
    Connect();
    chat->SetChannel(5);
    SendText("t");
    EXPECT_EQ(TakeLastTip(), GbkText("您尚未组队"));
    EXPECT_EQ(Edit(), "t");
    chat->SetChannel(4);
    Click("liaotian", "send");
    EXPECT_EQ(TakeLastTip(), GbkText("您尚未加入军团"));
    EXPECT_EQ(chat->strMsg, "t");
    EXPECT_TRUE(Lines().empty());
    // An invitation that is only pending is no team.
    player->team.slots[0].dwUin = 11;
    player->team.slots[0].byState = 0;
    chat->SetChannel(5);
    Click("liaotian", "send");
    EXPECT_EQ(TakeLastTip(), GbkText("您尚未组队"));
}

TEST_F(ChatMenuTest, TheInputIsCutAtSixtyBytesOnACharacterAndBeforeAMarker) {
    Type(std::string(70, 'a'));
    EXPECT_EQ(Edit(), std::string(60, 'a'));
    EXPECT_EQ(chat->strMsg, std::string(60, 'a'));
    chat->Clear();
    // A Chinese character across the bound goes whole.
    const std::string han = GbkText("中");
    Type(std::string(59, 'a') + han);
    EXPECT_EQ(Edit(), std::string(59, 'a'));
    EXPECT_EQ(chat->strMsg.size(), 59u);
    chat->Clear();
    // 31 characters make 62 bytes. The bound falls between two characters here, so exactly 30 of
    // them stay.
    std::string chinese;
    for (int i = 0; i < 31; i++) chinese += han;
    Type(chinese);
    EXPECT_EQ(Edit().size(), 60u);
    EXPECT_EQ(Edit(), chinese.substr(0, 60));
    chat->Clear();
    // A typed marker across the bound goes whole.
    Type(std::string(56, 'a') + "/#1001");
    // The six-byte marker would run from byte 56 to 62. A plain cut at 60 would leave "/#10",
    // which no longer names an emoticon.
    EXPECT_EQ(Edit(), std::string(56, 'a'));
    EXPECT_EQ(chat->strMsg, std::string(56, 'a'));
}

// An item or emoticon is six bytes in both texts: "/#!WP$" or "/#1003" in the message, a brace,
// two GBK characters and a brace in the edit. A byte position in one is therefore the same
// position in the other, and a shortened edit can shorten the message by length alone.
TEST_F(ChatMenuTest, TokensKeepTheEditAndTheMessageOfEqualLength) {
    AmzDataBase record(8, 1, 5);
    record.SetVal(1, 5);
    ItemObj item(&record, ItemConfig::GetInstance()->GetItemBase(1001), false);
    Type("ab");
    chat->InsertItem(&item);
    chat->InsertFace(1003);
    chat->InsertItem(&item);
    EXPECT_EQ(chat->strMsg, "ab/#!WP$/#1003/#!WP$");
    EXPECT_EQ(Edit(), "ab" + GbkText("{物品}{表情}{物品}"));
    EXPECT_EQ(Edit().size(), chat->strMsg.size());
    EXPECT_EQ(chat->nItemCnt, 2);
    // Deleting the last token drops its marker and its item.
    Type("ab" + GbkText("{物品}{表情}"));
    EXPECT_EQ(chat->strMsg, "ab/#!WP$/#1003");
    EXPECT_EQ(chat->nItemCnt, 1);
    // Deleting one byte of a token breaks its marker too.
    Type("ab" + GbkText("{物品"));
    // The edit has lost its closing brace and is 7 bytes long, so the message is cut to 7 as well.
    // The marker without its "$" is no link any more and the count falls to 0.
    EXPECT_EQ(chat->strMsg, "ab/#!WP");
    EXPECT_EQ(chat->nItemCnt, 0);
    item.pAmzData = nullptr;

    // 34 bytes take an emoticon (to 40), 35 do not.
    chat->Clear();
    Type(std::string(34, 'a'));
    chat->InsertFace(1001);
    EXPECT_EQ(chat->strMsg.size(), 40u);
    EXPECT_EQ(TakeLastTip(), "");
    chat->Clear();
    Type(std::string(35, 'a'));
    chat->InsertFace(1001);
    EXPECT_EQ(chat->strMsg.size(), 35u);
    EXPECT_EQ(TakeLastTip(), GbkText("文字输入不能超过40个字符"));
}

TEST_F(ChatMenuTest, LinksStopAtFiveAndEveryInsertionAtThirtyFiveBytes) {
    AmzDataBase record(8, 1, 5);
    record.SetVal(1, 5);
    ItemObj item(&record, ItemConfig::GetInstance()->GetItemBase(1001), false);
    // Five markers take 30 bytes, below the 35 at which an insertion is refused for length, so no
    // tip appears yet.
    for (int i = 0; i < 5; i++) chat->InsertItem(&item);
    EXPECT_EQ(chat->nItemCnt, 5);
    EXPECT_EQ(TakeLastTip(), "");
    // The sixth link is refused by the count, even with the message long enough for both
    // refusals: the count is checked first.
    Type(Edit() + "abcde");
    ASSERT_EQ(chat->strMsg.size(), 35u);
    chat->InsertItem(&item);
    EXPECT_EQ(TakeLastTip(), GbkText("最多可显示五件物品"));
    EXPECT_EQ(chat->nItemCnt, 5);
    EXPECT_EQ(chat->strMsg.size(), 35u);
    // A link, like an emoticon, goes in at 34 bytes and not at 35 or 36.
    const struct {
        size_t typed;
        bool taken;
    } cases[] = {{34, true}, {35, false}, {36, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        chat->Clear();
        Type(std::string(c.typed, 'a'));
        chat->InsertItem(&item);
        EXPECT_EQ(chat->nItemCnt, c.taken ? 1 : 0);
        // A link that is taken adds its six-byte marker, so 34 becomes 40. A refused one leaves
        // the message as typed.
        EXPECT_EQ(chat->strMsg.size(), c.typed + (c.taken ? 6 : 0));
        EXPECT_EQ(Edit().size(), chat->strMsg.size());
        EXPECT_EQ(TakeLastTip(), c.taken ? "" : GbkText("文字输入不能超过40个字符"));
    }
    item.pAmzData = nullptr;
    // Typed text is cut above 60 bytes only.
    for (size_t typed : {59, 60, 61}) {
        chat->Clear();
        Type(std::string(typed, 'b'));
        EXPECT_EQ(Edit().size(), typed > 60 ? 60u : typed) << typed;
        EXPECT_EQ(chat->strMsg.size(), Edit().size()) << typed;
    }
}

TEST_F(ChatMenuTest, PrivateChatKeepsItsPrefixAcrossSendsUntilTheChannelChanges) {
    Connect();
    char name[] = "Aldo";
    chat->SetTargent(name);
    EXPECT_EQ(chat->byChannel, 6);
    // Both prefixes are 9 bytes long for "Aldo": the edit has a two-byte character on each side of
    // the name and a colon, the message two slashes on each side and a colon. The rule of equal
    // lengths holds for the prefix too.
    EXPECT_EQ(Edit(), GbkText("对Aldo说:"));
    EXPECT_EQ(chat->strMsg, "//Aldo//:");
    Type(Edit() + "hey");
    Click("liaotian", "send");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].payload[0], 3);
    EXPECT_EQ(std::string(lines[0].payload.begin() + 29, lines[0].payload.end() - 1), "//Aldo//:hey");
    // The send clears "hey" but puts the prefix back, because the target is still set.
    EXPECT_EQ(chat->strMsg, "//Aldo//:");
    EXPECT_EQ(Edit().size(), chat->strMsg.size());
    // Another channel clears the target; the prefix goes as plain text and stays away.
    chat->SetChannel(2);
    EXPECT_STREQ(chat->szTarget, "");
    Click("liaotian", "send");
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].payload[0], 2);
    EXPECT_EQ(chat->strMsg, "");
    // A long name is kept to 19 bytes.
    char longName[] = "abcdefghijklmnopqrstuvwxyz";
    chat->SetTargent(longName);
    EXPECT_STREQ(chat->szTarget, "abcdefghijklmnopqrs");
}

TEST_F(ChatMenuTest, PageAndChannelButtons) {
    // The page and the channel are separate values. Button p3 sets both, while p0 and p7 change
    // the page and leave the channel at 3.
    Click("liaotian", "p3");
    EXPECT_EQ(chat->byPage, 3);
    EXPECT_EQ(chat->byChannel, 3);
    Click("liaotian", "p0");
    EXPECT_EQ(chat->byPage, 0);
    EXPECT_EQ(chat->byChannel, 3);
    Click("liaotian", "p7");
    EXPECT_EQ(chat->byPage, 7);
    EXPECT_EQ(chat->byChannel, 3);
    // Colours and pictures are brought up to date in Update, not by the click. The tab of the
    // shown page is at 255 and the others are dimmed to 110.
    chat->Update();
    EXPECT_EQ(Comp("liaotian", "p7")->nColorR, 255);
    EXPECT_EQ(Comp("liaotian", "p3")->nColorR, 110);
    EXPECT_STREQ(Comp("liaotian", "pindao")->szSprName, Comp("liaotianf", "pd3")->szSprName);

    Click("liaotian", "pindao");
    EXPECT_TRUE(chat->pFormChannel->bOpened);
    // Choosing from the channel list sets the page as well and closes the list. The button then
    // takes over the picture of the chosen entry.
    Click("liaotianf", "pd4");
    EXPECT_FALSE(chat->pFormChannel->bOpened);
    EXPECT_EQ(chat->byChannel, 4);
    EXPECT_EQ(chat->byPage, 4);
    chat->Update();
    EXPECT_STREQ(Comp("liaotian", "pindao")->szSprName, Comp("liaotianf", "pd4")->szSprName);
    Click("liaotian", "pindao");
    Click("liaotian", "pindao");
    EXPECT_FALSE(chat->pFormChannel->bOpened);

    // Voice mode swaps the edit for the talk button.
    Click("liaotian", "yy");
    chat->Update();
    EXPECT_STREQ(Comp("liaotian", "yy")->szSprName, "BT_JIANPAN.png");
    EXPECT_TRUE(Comp("liaotian", "fayin")->bVisible);
    EXPECT_FALSE(chat->pEdit->bVisible);
    Click("liaotian", "yy");
    chat->Update();
    EXPECT_STREQ(Comp("liaotian", "yy")->szSprName, "BT_YUYIN.png");
    EXPECT_FALSE(Comp("liaotian", "fayin")->bVisible);

    Click("liaotian", "close");
    EXPECT_FALSE(chat->pForm->bOpened);
}

TEST_F(ChatMenuTest, TheNamePopUpSendsItsRequestsAndOpensAboveTheTextBottom) {
    Connect();
    ChatNameProcessMenu* popup = chat->pNameProcess;
    ASSERT_TRUE(popup && popup->pForm);
    char name[] = "Cato";
    popup->Open(33, 100, 120, name);
    EXPECT_TRUE(popup->pForm->bOpened);
    EXPECT_EQ(popup->pForm->byZOrder, FORM_ZORDER_CHAT_TIP);
    Click("liaotianf2", "pd1");
    EXPECT_FALSE(popup->pForm->bOpened);
    // A click closes the pop-up, so it is opened again before the next button is tried.
    popup->Open(33, 100, 120, name);
    Click("liaotianf2", "pd2");
    popup->Open(33, 100, 120, name);
    Click("liaotianf2", "pd3");
    popup->Open(int(kMe), 100, 120, name);
    Click("liaotianf2", "pd2");  // not to oneself
    popup->Open(33, 100, 120, name);
    Click("liaotianf2", "pd5");
    EXPECT_FALSE(popup->pForm->bOpened);
    // Taken once at the end, so the order counts too. The click on oneself and pd5 must add
    // nothing, which leaves the three requests of pd1, pd2 and pd3.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].group, 52);
    EXPECT_EQ(sent[0].cmd, 9);
    // One leading byte and a name field of 20 bytes. The name is read back up to its zero byte, so
    // the rest of the field is not compared.
    ASSERT_EQ(sent[0].payload.size(), 21u);
    EXPECT_EQ(sent[0].payload[0], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].payload.data()) + 1), "Cato");
    EXPECT_EQ(sent[1].group, 50);
    EXPECT_EQ(sent[1].cmd, 31);
    EXPECT_EQ(U32(sent[1].payload, 0), 33u);
    EXPECT_EQ(sent[2].group, 50);
    EXPECT_EQ(sent[2].cmd, 64);
    ASSERT_EQ(sent[2].payload.size(), 4u);
    EXPECT_EQ(U32(sent[2].payload, 0), 33u);
    popup->Open(33, 100, 120, name);
    Click("liaotianf2", "pd4");
    // pd4 starts a private chat with the name the pop-up was opened for, with the same result as
    // setting the target directly.
    EXPECT_EQ(chat->byChannel, 6);
    EXPECT_STREQ(chat->szTarget, "Cato");
}

}  // namespace
