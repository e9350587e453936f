/*
 * Drives the marriage windows from both ends: server packets go into the player's MarryClient,
 * clicks go into the forms, and the tests read back captions, visibility and the requests sent.
 * The windows redraw in Update(), so a test changes state, calls Update() and then looks at the
 * components. Sent() hands over what has gone out since its last call, so each check of requests
 * also covers the clicks made since the previous one. Tests that look at requests call Connect()
 * first.
 */
#include "social/WindowFixture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/MarryClient.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "ui/DToopTipCenter.h"
#include "ui/CCtrlRadio.h"
#include "ui/SpecialTextCenter.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/MarryAskMenu.h"
#include "windows/social/MarryInfoMenu.h"
#include "windows/social/MarryListMenu.h"
#include "windows/social/MarryNpcMenu.h"
#include "windows/social/MarryQuestMenu.h"
#include "windows/social/MarrySkillMenu.h"
#include "windows/social/SendRingMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

using MA = MarryClient;
// All three ids fit in one byte, so a 32-bit id in a request reads as the id followed by three
// zeros, such as {30, 0, 0, 0} for kHer.
constexpr uint32_t kMe = 10, kHim = 20, kHer = 30;

// One partner's half of a relation record. skills may hold fewer than five levels; Record() fills
// up the rest.
struct Side {
    uint32_t id;
    const char* name;
    const char* legion;
    uint8_t job, level;
    int32_t points, bond;
    std::vector<int32_t> skills;
};

// Builds the payload of CMD_RELATION_ADD. The fields are interleaved, a's value before b's for
// each one, except for the skills, where all five of a come before those of b. The order of the
// calls is the wire layout, so moving one shifts everything behind it.
Bytes Record(int32_t id, uint8_t stage, const Side& a, const Side& b) {
    Bytes r;
    r.i32(id).u8(stage).i32(a.points).i32(a.bond).i32(b.points).i32(b.bond).u32(a.id).u32(b.id);
    r.text(a.name, 20).text(b.name, 20).text(a.legion, 20).text(b.legion, 20);
    r.u8(a.job).u8(b.job).u8(a.level).u8(b.level);
    // Five levels go out per side whatever the vector holds: {4, 1} is sent as 4, 1, 0, 0, 0, and
    // entries past the fifth are ignored.
    for (const Side* s : {&a, &b})
        for (size_t k = 0; k < 5; k++) r.i32(k < s->skills.size() ? s->skills[k] : 0);
    return r;
}

class MarryWindowTest : public WindowFixture {
protected:
    // The base SetUp() must run first, since player is used right after it. The uin has to be kMe,
    // the id Married() writes for the player's own side, and level 40 lies above the limit of 30
    // for seeking.
    void SetUp() override {
        WindowFixture::SetUp();
        player->uin = kMe;
        player->level = 40;
        player->country = 1;
        std::strcpy(player->name, "me");
        marry = player->marryClient;
    }
    void TearDown() override {
        WindowFixture::TearDown();
    }
    // Plays the server: wraps the payload in a packet of the marriage group and expects the client
    // to accept it with 1.
    void Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(MA::kGroup, cmd, payload);
        EXPECT_EQ(marry->PacketProcess(p.packet), 1);
    }
    // A marriage record of the player with a partner: the player on side A or B.
    void Married(uint8_t stage, bool husband, std::vector<int32_t> mySkills = {}, int32_t myBond = 1500) {
        // The two sides differ in every figure (points 77 against 5, intimacy 1500 against 9,
        // level 40 against 44), so a window that reads the wrong side shows a wrong value.
        Side me{kMe, "me", "Lions", 2, 40, 77, myBond, mySkills};
        Side other{husband ? kHer : kHim, husband ? "Hera" : "Zeus", "Owls", 3, 44, 5, 9, {}};
        // The husband is always the first side. The record id is 7 each time, so a test that swaps
        // one relation for another calls ClearList() in between.
        Bytes r = husband ? Record(7, stage, me, other) : Record(7, stage, other, me);
        Feed(MA::CMD_RELATION_ADD, r);
    }
    // A missing component and one without a caption both give "", so only a check against a
    // non-empty text also proves that the component is there.
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    static std::string Caption(DComponent* c) { return c && c->szCaption ? c->szCaption : ""; }
    // A missing component counts as hidden.
    bool Shown(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->bVisible;
    }
    // Presses a component inside a list row by calling its handler directly with a click event and
    // its registered parameter. A failed ASSERT leaves only this helper; the calling test goes on.
    void TapRow(const char* form, int row, const char* part) {
        DComponent* c = Form(form)->pFrame->GetFPComp(row, part);
        ASSERT_NE(c, nullptr) << part;
        ASSERT_NE(c->pfnEvent, nullptr) << part;
        InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, c};
        c->pfnEvent(&ev, c->pEventParam);
    }
    // Takes everything sent since the last look and expects exactly one request, so a stray extra
    // one fails here too. The early return keeps sent[0] from being read on an empty list.
    std::vector<uint8_t> OnlyRequest(uint8_t group, uint8_t cmd) {
        auto sent = Sent();
        EXPECT_EQ(sent.size(), 1u);
        if (sent.size() != 1) return {};
        EXPECT_EQ(sent[0].group, group);
        EXPECT_EQ(sent[0].cmd, cmd);
        return sent[0].payload;
    }
    MarryClient* marry = nullptr;
};

TEST_F(MarryWindowTest, TheFormsHaveEveryComponentTheWindowsLookUp) { EXPECT_EQ(Missing(), ""); }

TEST_F(MarryWindowTest, TheSeekerListAsksWithItsPositionAndShowsTheWholeEntries) {
    Connect();
    // The stamp is the position sent with the request: 41 goes out as {41, 0, 0, 0}, and the reply
    // below replaces it with 42.
    marry->nListStamp = 41;
    // Without a relation this call leads to the seeker list; with one, the same call opens the
    // couple tabs, as the stage zero test shows.
    menu->pSocialTab->Open(1, 1);
    EXPECT_TRUE(Form("jiehun1")->bOpened);
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_ASK_SEEKERS), (std::vector<uint8_t>{41, 0, 0, 0}));
    // Three announced, two whole entries: the second has a name that fills its field.
    Bytes list;
    list.u8(1).i32(42).i32(3);
    list.u32(kHim).u8(1).u8(33).u8(1).text("Zeus", 20);
    list.u32(kMe).u8(4).u8(40).u8(0).text(std::string(20, 'x'), 20);
    // The third entry breaks off after five bytes, so the announced count of 3 gives only two
    // rows.
    list.u32(99).u8(1);
    Feed(MA::CMD_SEEKERS, list);
    EXPECT_EQ(marry->nListStamp, 42);
    menu->pMarryListMenu->Update();
    CCtrlFrame* rows = Form("jiehun1")->pFrame;
    ASSERT_EQ(rows->GetFPCnt(), 2);
    EXPECT_EQ(Caption(rows->GetFPComp(0, "name")), "Zeus");
    EXPECT_EQ(Caption(rows->GetFPComp(0, "job")), GbkText("战士"));
    EXPECT_EQ(Caption(rows->GetFPComp(0, "lv")), "33");
    EXPECT_EQ(Caption(rows->GetFPComp(0, "org")), CountryText(1));
    EXPECT_EQ(Caption(rows->GetFPComp(0, "gender")), GbkText("男"));
    // Twenty characters were sent with no terminator among them; nineteen are shown.
    EXPECT_EQ(Caption(rows->GetFPComp(1, "name")), std::string(19, 'x'));
    EXPECT_EQ(Caption(rows->GetFPComp(1, "gender")), GbkText("女"));
    EXPECT_TRUE(Shown("jiehun1", "st"));
    EXPECT_FALSE(Shown("jiehun1", "qx"));
    // Nothing selected: no mark, and "sl" does nothing.
    EXPECT_FALSE(rows->GetFPComp(0, "xz")->bVisible);
    Click("jiehun1", "sl");
    EXPECT_TRUE(Form("jiehun1")->bOpened);
    // The player's own entry is no chat partner.
    TapRow("jiehun1", 1, "n1");
    menu->pMarryListMenu->Update();
    EXPECT_TRUE(rows->GetFPComp(1, "xz")->bVisible);
    EXPECT_FALSE(rows->GetFPComp(0, "xz")->bVisible);
    Click("jiehun1", "sl");
    EXPECT_TRUE(Form("jiehun1")->bOpened);
    TapRow("jiehun1", 0, "n1");
    Click("jiehun1", "sl");
    EXPECT_FALSE(Form("jiehun1")->bOpened);
    // Choosing a partner only hands the name over to the chat window; no request goes to the
    // server.
    EXPECT_STREQ(menu->pChatMenu->szTarget, "Zeus");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MarryWindowTest, SeekingIsConfirmedAndGatedAtLevelThirty) {
    Connect();
    menu->pMarryListMenu->Open(1);
    // Drops the list request made by opening the window, so the checks below see only what the
    // answers send.
    Sent();
    player->level = 29;
    // The question comes up at level 29 as well. The level is checked on the yes answer, which
    // then gives a tip in place of the request.
    Click("jiehun1", "st");
    EXPECT_EQ(Caption(menu->pMessageBox->pText), GbkText("征婚后，您可以等待有缘人出现，是否确定征婚？"));
    menu->pMessageBox->ClickAnswer(true);
    EXPECT_EQ(TakeLastTip(), GbkText("您还未成年，30级才能寻找有缘人。"));
    EXPECT_TRUE(Sent().empty());
    player->level = 30;
    Click("jiehun1", "st");
    menu->pMessageBox->ClickAnswer(true);
    OnlyRequest(MA::kGroup, MA::CMD_INSTRUCT);
    // The server's 1 marks the player as seeking, and the next Update() swaps "st" for "qx".
    Feed(MA::CMD_SEEKING, {1});
    menu->pMarryListMenu->Update();
    EXPECT_FALSE(Shown("jiehun1", "st"));
    EXPECT_TRUE(Shown("jiehun1", "qx"));
    Click("jiehun1", "qx");
    EXPECT_EQ(Caption(menu->pMessageBox->pText), GbkText("是否取消征婚？"));
    menu->pMessageBox->ClickAnswer(false);
    EXPECT_TRUE(Sent().empty());
    Click("jiehun1", "qx");
    menu->pMessageBox->ClickAnswer(true);
    OnlyRequest(MA::kGroup, MA::CMD_CANCEL);
}

TEST_F(MarryWindowTest, AStageZeroRecordOpensTheCoupleTabsWithNothingToShow) {
    Connect();
    // The record carries skills of level 3, 77 points and 1500 intimacy, yet at stage 0 none of it
    // may show: the points read "0" and the first skill row shows its first entry without a learn
    // button.
    Married(0, true, {3, 3});
    menu->pSocialTab->Open(1, 1);
    EXPECT_FALSE(Form("jiehun1")->bOpened);
    ASSERT_TRUE(Form("jiehun2")->bOpened);
    EXPECT_TRUE(Sent().empty());  // no seeker list asked
    menu->pMarryInfoMenu->Update();
    for (const char* name : {"name", "zy", "dj", "jt", "yh", "ch", "qm"}) EXPECT_EQ(Caption("jiehun2", name), GbkText("无")) << name;
    // The second argument picks the couple tab: 0 for the info, 1 for the skills, 2 for the quest.
    menu->pMarryTab->Open(1, 1);
    ASSERT_TRUE(Form("jiehun3")->bOpened);
    menu->pMarrySkillMenu->Update();
    CCtrlFrame* rows = Form("jiehun3")->pFrame;
    ASSERT_EQ(rows->GetFPCnt(), 5);
    EXPECT_EQ(Caption(rows->GetFPComp(0, "name")), GbkText("比翼双飞"));
    EXPECT_EQ(Caption(rows->GetFPComp(0, "ms")), GbkText("增加生命上限100点"));
    EXPECT_EQ(Caption(rows->GetFPComp(0, "num")), "10");
    EXPECT_FALSE(rows->GetFPComp(0, "learn")->bVisible);
    EXPECT_EQ(Caption("jiehun3", "num1"), "0");
}

TEST_F(MarryWindowTest, TheInfoTabShowsThePartnerAndThePlayersOwnFigures) {
    Connect();
    // The wife sees her husband and his title, with her own points and intimacy.
    Married(2, false);
    menu->pMarryTab->Open(1, 0);
    menu->pMarryInfoMenu->Update();
    EXPECT_EQ(Caption("jiehun2", "name"), "Zeus");
    EXPECT_EQ(Caption("jiehun2", "zy"), GbkText("枪手"));
    EXPECT_EQ(Caption("jiehun2", "dj"), "44");
    EXPECT_EQ(Caption("jiehun2", "jt"), "Owls");
    EXPECT_EQ(Caption("jiehun2", "yh"), "77");
    EXPECT_EQ(Caption("jiehun2", "ch"), GbkText("丈夫"));
    EXPECT_EQ(Caption("jiehun2", "qm"), "1500");
    // A stage past the titles shows no title.
    marry->ClearList();
    Married(5, true);
    menu->pMarryInfoMenu->Update();
    EXPECT_EQ(Caption("jiehun2", "name"), "Hera");
    EXPECT_EQ(Caption("jiehun2", "ch"), "");
    // The title switch and its buttons.
    EXPECT_TRUE(Shown("jiehun2", "xs"));
    EXPECT_FALSE(Shown("jiehun2", "yc"));
    Click("jiehun2", "xs");
    // The payload is the wanted state, 1 to show the title and 0 to hide it. The buttons change
    // places once CMD_TITLE_SHOWN has come back.
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_SHOW_TITLE), (std::vector<uint8_t>{1}));
    Feed(MA::CMD_TITLE_SHOWN, {1});
    menu->pMarryInfoMenu->Update();
    EXPECT_FALSE(Shown("jiehun2", "xs"));
    Click("jiehun2", "yc");
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_SHOW_TITLE), (std::vector<uint8_t>{0}));
    // Team up with the partner, divorce after the question, the ring window.
    Click("jiehun2", "zd");
    EXPECT_EQ(OnlyRequest(50, 31), (std::vector<uint8_t>{kHer, 0, 0, 0}));
    Click("jiehun2", "lh");
    EXPECT_EQ(Caption(menu->pMessageBox->pText), GbkText("是否与[Hera]脱离夫妻关系？需支付1000000金币"));
    menu->pMessageBox->ClickAnswer(true);
    OnlyRequest(MA::kGroup, MA::CMD_BREAK);
    Click("jiehun2", "add");
    EXPECT_TRUE(Form("jiehun5")->bOpened);
}

TEST_F(MarryWindowTest, SkillRowsShowTheHeldLevelAndLearnUntilTheLast) {
    Connect();
    Married(2, true, {4, 1});
    menu->pMarryTab->Open(1, 1);
    MarrySkillMenu& skills = *menu->pMarrySkillMenu;
    skills.Update();
    CCtrlFrame* rows = Form("jiehun3")->pFrame;
    // Level 4 of four levels: the last entry, nothing to learn.
    EXPECT_EQ(Caption(rows->GetFPComp(0, "ms")), GbkText("增加生命上限800点"));
    EXPECT_EQ(Caption(rows->GetFPComp(0, "num")), "80");
    EXPECT_FALSE(rows->GetFPComp(0, "learn")->bVisible);
    EXPECT_EQ(Caption(rows->GetFPComp(1, "ms")), GbkText("增加物理攻击20点"));
    EXPECT_EQ(Caption(rows->GetFPComp(1, "num")), "20");
    EXPECT_TRUE(rows->GetFPComp(1, "learn")->bVisible);
    EXPECT_EQ(Caption("jiehun3", "num1"), "77");
    TapRow("jiehun3", 1, "learn");
    // The request names the skill by its zero-based row, not by the level to reach.
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_UP_SKILL), (std::vector<uint8_t>{1}));
    TapRow("jiehun3", 2, "x1");
    skills.Update();
    EXPECT_TRUE(rows->GetFPComp(2, "mb")->bVisible);
    EXPECT_FALSE(rows->GetFPComp(1, "mb")->bVisible);
    // The rows run from 0 to 4, so 5 is the first index outside. There is no component to tap
    // there, hence the direct call.
    skills.ClickRow(5, "learn");  // past the table: nothing
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MarryWindowTest, TheQuestTabDrawsTheCoupleQuestWithTheButtonItsStateAllows) {
    Connect();
    Married(2, true);
    menu->pMarryTab->Open(1, 2);
    MarryQuestMenu& quest = *menu->pMarryQuestMenu;
    // No couple quest: nothing drawn, nothing sent.
    Comp("jiehun4", "exp")->SetCaption("old", 1);
    quest.Update();
    EXPECT_EQ(Caption("jiehun4", "exp"), "old");
    for (const char* b : {"bt1", "bt2", "bt3", "bt4"}) Click("jiehun4", b);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Form("jiehun4")->bOpened);

    // This flag holds the id of the couple's current quest, whether or not the player has taken
    // it.
    player->flagCenter->mapFlag[MarryQuestMenu::kQuestFlag] = 601;
    quest.Update();
    EXPECT_EQ(Caption("jiehun4", "zi2"), GbkText("情深意长"));
    EXPECT_EQ(Caption("jiehun4", "zi"), GbkText("[30级]"));
    EXPECT_EQ(Caption("jiehun4", "exp"), "3000");
    EXPECT_EQ(Caption("jiehun4", "money"), "20");
    EXPECT_TRUE(Shown("jiehun4", "zi1"));
    ASSERT_NE(Comp("jiehun4", "zi1")->pSText, nullptr);
    EXPECT_EQ(Comp("jiehun4", "zi1")->pSText->pListSText->nCount, 2);
    // Joins the names of all visible buttons, so comparing with a single name also proves that the
    // other three are hidden.
    auto shown = [&] {
        std::string out;
        for (const char* b : {"bt1", "bt2", "bt3", "bt4"})
            if (Shown("jiehun4", b)) out += b;
        return out;
    };
    EXPECT_EQ(shown(), "bt1");  // not held, no start NPC
    Click("jiehun4", "bt1");
    OnlyRequest(MA::kGroup, MA::CMD_QUEST_TAKE);
    player->questCenter->RecvQuestInfo(601, nullptr, 0);
    quest.Update();
    EXPECT_EQ(shown(), "bt3");  // held, the sword not yet in the bag
    Click("jiehun4", "bt3");
    OnlyRequest(MA::kGroup, MA::CMD_QUEST_GIVE_UP);
    // Marks the held quest as finished directly, without putting the wanted item in the bag.
    static_cast<ClientQuest*>(player->questCenter->pListCur->pItems[0])->byAllMet = 1;
    quest.Update();
    EXPECT_EQ(shown(), "bt2");  // finished, no end NPC
    Click("jiehun4", "bt2");
    OnlyRequest(MA::kGroup, MA::CMD_QUEST_DONE);
    // A quest with a start NPC the player does not hold: "go"; held unfinished, "go" walks nowhere.
    player->flagCenter->mapFlag[MarryQuestMenu::kQuestFlag] = 2;
    quest.Update();
    EXPECT_EQ(shown(), "bt4");
    player->questCenter->RecvQuestInfo(2, nullptr, 0);
    quest.GoToQuestNpc();
    EXPECT_TRUE(Form("jiehun4")->bOpened);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MarryWindowTest, TheRingWindowCountsTodaysRingsAndGivesTheChosenOne) {
    Connect();
    SendRingMenu& ring = *menu->pSendRingMenu;
    // The caption is 5 minus the flag, held between 0 and INT32_MAX: 2 gives 3 and 7 gives 0. For
    // INT32_MIN the difference is 2147483653, which no longer fits in 32 bits, so the largest
    // value is shown.
    for (auto c : {std::make_pair(7, "0"), std::make_pair(2, "3"), std::make_pair(5, "0"), std::make_pair(4, "1"),
                   std::make_pair(INT32_MAX, "0"), std::make_pair(INT32_MIN, "2147483647")}) {
        player->flagCenter->mapFlag[SendRingMenu::kRingFlag] = c.first;
        ring.Update();  // open or not
        EXPECT_EQ(Caption("jiehun5", "ci"), c.second) << c.first;
    }
    ring.Open();
    player->money = 50000;
    // One diamond short of the 52 the second ring costs. The refused click must send nothing,
    // which the last OnlyRequest() proves by finding a single request.
    player->rmb = 51;
    Click("jiehun5", "song");
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_RING), (std::vector<uint8_t>{0}));
    ring.pRadio->SetSel(1);
    Click("jiehun5", "song");
    EXPECT_EQ(TakeLastTip(), GbkText("需要52钻石"));
    player->rmb = 520;
    ring.pRadio->SetSel(2);
    Click("jiehun5", "song");
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_RING), (std::vector<uint8_t>{2}));
}

TEST_F(MarryWindowTest, TheAwardListFollowsFlag29AndTheIntimacyThresholds) {
    // The shipped thresholds: 100, 500, 1500, 4000, 10000.
    player->flagCenter->mapFlag[MarryNpcMenu::kAwardFlag] = 5;
    Married(1, true, {}, 1499);
    MarryNpcMenu& npc = *menu->pMarryNpcMenu;
    npc.OpenAward();
    npc.Update();
    EXPECT_EQ(Caption("jiehun8", "num"), "1499");
    struct Want {
        bool claimed, open;
    } want[] = {{true, false}, {false, true}, {true, false}, {false, false}, {false, false}};
    for (int i = 0; i < 5; i++) {
        const std::string get = "get" + std::to_string(i + 1), yi = "yi" + std::to_string(i + 1);
        EXPECT_EQ(Shown("jiehun8", yi.c_str()), want[i].claimed) << i;
        EXPECT_EQ(Shown("jiehun8", get.c_str()), !want[i].claimed) << i;
        // A claimed award hides its button, so touch and sprite matter only for the others.
        if (want[i].claimed) continue;
        DComponent* b = Comp("jiehun8", get.c_str());
        EXPECT_EQ(b->bNoTouch, !want[i].open) << i;
        EXPECT_STREQ(b->szSprName, want[i].open ? "BT_LINGQU234.png" : "BT_LINGQU234_H.png") << i;
    }
    // Without a relation every unclaimed award waits, whatever the figures were.
    marry->ClearList();
    // Binary 10: only award 2 is claimed.
    player->flagCenter->mapFlag[MarryNpcMenu::kAwardFlag] = 2;
    npc.Update();
    EXPECT_EQ(Caption("jiehun8", "num"), "0");
    EXPECT_TRUE(Shown("jiehun8", "yi2"));
    for (const char* get : {"get1", "get3", "get4", "get5"}) {
        EXPECT_TRUE(Shown("jiehun8", get)) << get;
        EXPECT_TRUE(Comp("jiehun8", get)->bNoTouch) << get;
    }
}

TEST_F(MarryWindowTest, TheNpcMenuGatesItsActionsAndSendsTheirCodes) {
    Connect();
    MarryNpcMenu& npc = *menu->pMarryNpcMenu;
    npc.Open();
    Click("jiehun6", "a5");
    EXPECT_EQ(TakeLastTip(), GbkText("订婚后才能使用该功能"));
    // Alone: no confirmation, the forms close, the proposal goes to the server.
    Click("jiehun6", "a1");
    EXPECT_FALSE(Form("jiehun6")->bOpened);
    EXPECT_FALSE(Form("junhunmes")->bOpened);
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_ACTION), (std::vector<uint8_t>{0}));
    // In a team with a player of the other sex the proposal is confirmed at once.
    player->team.slots[0] = _TeamNet{};
    player->team.slots[0].dwUin = kMe;
    player->team.slots[0].byState = 2;
    player->team.slots[0].bySex = 1;
    player->team.slots[1] = _TeamNet{};
    player->team.slots[1].dwUin = kHer;
    player->team.slots[1].byState = 1;
    player->team.slots[1].bySex = 0;
    // The confirmation below depends on the team being recognised, so the test stops here if it is
    // not.
    ASSERT_GT(menu->pTeamMenu->GetTeamedCount(), 0);
    npc.Open();
    Click("jiehun6", "a1");
    ASSERT_TRUE(Form("junhunmes")->bOpened);
    EXPECT_EQ(Caption("junhunmes", "txt"), GbkText("求婚成功，等待对方回复。"));
    EXPECT_TRUE(Shown("junhunmes", "ok"));
    EXPECT_FALSE(Shown("junhunmes", "yes"));
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_ACTION), (std::vector<uint8_t>{0}));
    // Engaged: no parade yet, the awards open.
    Married(1, true);
    npc.Open();
    Click("jiehun6", "a4");
    EXPECT_EQ(TakeLastTip(), GbkText("结婚后才能使用该功能"));
    EXPECT_FALSE(Form("jiehun7")->bOpened);
    Click("jiehun6", "a5");
    EXPECT_TRUE(Form("jiehun8")->bOpened);
    // The 1500 intimacy from Married() is past the 500 of the second award, so its button accepts
    // the click.
    Click("jiehun8", "get2");
    Click("jiehun6", "a2");
    Click("jiehun6", "a3");
    EXPECT_TRUE(Form("jiehun6")->bOpened);
    // Three clicks, three requests in the same order: "get2" sends 21, "a2" sends 1 and "a3" sends
    // 2. Unlike the proposal, these leave the menu open, so the parade step below goes on without
    // opening it again.
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{21}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{1}));
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{2}));
    // Married: the parade of the chosen kind closes the menu and the chooser.
    marry->ClearList();
    Married(2, true);
    Click("jiehun6", "a4");
    ASSERT_TRUE(Form("jiehun7")->bOpened);
    // The chosen kind is part of the action code: selection 2 goes out as 12.
    npc.pRadio->SetSel(2);
    Click("jiehun7", "yes");
    EXPECT_FALSE(Form("jiehun6")->bOpened);
    EXPECT_FALSE(Form("jiehun7")->bOpened);
    EXPECT_EQ(OnlyRequest(MA::kGroup, MA::CMD_ACTION), (std::vector<uint8_t>{12}));
}

} // namespace
