/*
 * Drives the guild information, notice and member windows from both ends: packets fed into the
 * guild center stand for the server's answers, clicks stand for the player, and the results are
 * read as captions, tips and whole request frames. A feed changes the data behind the windows,
 * while captions, rows and button visibility are read after the next Update(), so feed, update,
 * check is the usual order. Sent() hands over the recorded requests and starts afresh, so a bare
 * call discards those of the steps before it.
 */
#include "social/FamilyFixture.h"

#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "windows/social/FamilyInfoMenu.h"
#include "windows/social/FamilyMemberMenu.h"
#include "windows/social/FamilyNoticeMenu.h"

namespace {

// Expected captions and tips as escaped bytes: they are compared byte for byte, so the same
// characters saved in another encoding would no longer match.
const char kDeputy[] = "\xb8\xb1\xb9\xd9";                                                     // 副官
// The literal is broken before 100 because a hex escape takes in every hex digit after it; joined
// up, \xfd and 100 would be read as one escape too large for a char.
const char kTooLong[] = "\xbe\xfc\xcd\xc5\xb9\xab\xb8\xe6\xb2\xbb\xb5\xc3\xb3\xac\xb9\xfd" "100\xb8\xf6\xd7\xd6\xb7\xfb";
const char kNoRight[] = "\xc3\xbb\xd3\xd0\xcf\xe0\xd3\xa6\xb5\xc4\xc8\xa8\xcf\xde";
const char kEntered[] = "\xb1\xbe\xc8\xd5\xd2\xd1\xbd\xf8\xc8\xeb\xb9\xfd\xa3\xac\xce\xde\xb7\xa8\xd4\xd9\xb4\xce\xcc\xf4\xd5\xbd\xa3\xa1";
const char kEscort[] = "\xc4\xe3\xd5\xfd\xd4\xda\xbb\xa4\xcb\xcd\xc9\xcc\xb6\xd3\xa3\xac\xce\xde\xb7\xa8\xbd\xf8\xc8\xeb\xb8\xb1\xb1\xbe\xa3\xa1";
const char kPickFirst[] = "\xc7\xeb\xcf\xc8\xd1\xa1\xd4\xf1\xd2\xbb\xce\xbb\xb3\xc9\xd4\xb1";
const char kNotSelf[] = "\xb2\xbb\xc4\xdc\xd1\xa1\xd4\xf1\xd7\xd4\xbc\xba";
const char kNoRank[] = "\xc8\xa8\xcf\xde\xb2\xbb\xd7\xe3";
const char kLeaderStays[] = "\xbe\xfc\xcd\xc5\xb3\xa4\xb2\xbb\xc4\xdc\xcd\xcb\xb3\xf6";

// The notice dialog is tested here as well, since it is reached through a button of the
// information window.
class FamilyInfoTest : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        info = pMainMenu->pFamilyInfoMenu;
        ASSERT_TRUE(info && info->pForm);
    }
    // The player comes first and is counted in n, so Members(32, 2) is the player plus 31 others.
    // The others get ids from 101 up, which cannot meet kMe (77), and are offline with duty 0 and
    // the default contribution of 5.
    std::vector<Mem> Members(int n, uint8_t myDuty) {
        std::vector<Mem> out{{kMe, myDuty, 1, "me", 120}};
        for (int i = 1; i < n; i++) out.push_back({uint32_t(100 + i), 0, 0, "m" + std::to_string(i)});
        return out;
    }
    FamilyInfoMenu* info = nullptr;
};

TEST_F(FamilyInfoTest, OpeningAsksForTheInformationAndTheAnswerFillsTheTab) {
    Connect();
    info->Open(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 7, std::vector<uint8_t>(11, 0)));
    // The cap comes from the player's state and the 120 from the player's own record in the list;
    // together they make 120/900.
    player->contribCap = 900;
    FeedInfo(1, 4321, 2, Members(32, 2), 0, GbkText("团结"));
    info->Update();
    EXPECT_EQ(Caption("juntuan1", "nameC4"), "Wolves");
    EXPECT_EQ(Caption("juntuan1", "lv"), "1");
    EXPECT_EQ(Caption("juntuan1", "res"), "4321");
    EXPECT_EQ(Caption("juntuan1", "contri"), "120/900");
    EXPECT_EQ(Caption("juntuan1", "post"), kDeputy);
    EXPECT_EQ(Caption("juntuan1", "gonggao"), GbkText("团结"));
    // More members than the level's cap show the count twice.
    EXPECT_EQ(Caption("juntuan1", "cy"), "32/32");
    // Duty 2 may edit the notice (bj) but not dissolve the guild (js), which takes duty 3; duty 0
    // below loses bj too.
    EXPECT_TRUE(Shown("juntuan1", "bj"));
    EXPECT_FALSE(Shown("juntuan1", "js"));

    // Still level 1, whose cap is 30: 12 members read 12/30, while the 32 above went past the cap
    // and read 32/32.
    FeedInfo(1, 0, 0, Members(12, 0));
    info->Update();
    EXPECT_EQ(Caption("juntuan1", "cy"), "12/30");
    EXPECT_FALSE(Shown("juntuan1", "bj"));
    // A level past the table is drawn with the top level's cap; an unknown duty shows empty.
    FeedInfo(200, 0, 0, {{kMe, 9, 1, "me"}});
    info->Update();
    EXPECT_EQ(Caption("juntuan1", "cy"), "1/75");
    EXPECT_EQ(Caption("juntuan1", "post"), "");
}

// A duty packet alone, 3 to 2 and back to 3, must move the button: no new member list is fed, and
// one Update() follows each change.
TEST_F(FamilyInfoTest, TheDissolveButtonFollowsTheMemberListWithinOneFrameAndAsksFirst) {
    Connect();
    info->Open(1);
    Sent();
    FeedInfo(3, 0, 3, Members(2, 3));
    info->Update();
    EXPECT_TRUE(Shown("juntuan1", "js"));
    Bytes duty;
    duty.u32(kMe).u8(2);
    Feed(FamilyPacket::CMD_DUTY, duty);
    info->Update();
    EXPECT_FALSE(Shown("juntuan1", "js"));
    Feed(FamilyPacket::CMD_DUTY, Bytes().u32(kMe).u8(3));
    info->Update();
    ASSERT_TRUE(Shown("juntuan1", "js"));
    // The click only raises the question. A refusal sends nothing and uses the question up, so a
    // second click has to raise it again before command 32 can go.
    Click("juntuan1", "js");
    Answer(false);
    EXPECT_TRUE(Sent().empty());
    Click("juntuan1", "js");
    Answer(true);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 51);
    EXPECT_EQ(sent[0].cmd, 32);
}

TEST_F(FamilyInfoTest, TheGuildCopyChecksTheDayBeforeTheEscortAndThenEnters) {
    Connect();
    info->Open(1);
    Sent();
    // Both obstacles are set up before the first click, so the tip that appears tells which check
    // runs first: the day's entry, then the escort.
    player->flagCenter->mapCPLimit[404] = 1;
    auto* escort = new ClientQuest;
    escort->wQuestID = 5002;
    // The list keeps this very object, not a copy: changing wQuestID through the pointer further
    // down is what lifts the escort check.
    player->questCenter->pListCur->Add(escort);
    Click("juntuan1", "fb");
    EXPECT_EQ(TakeTip(), kEntered);
    player->flagCenter->mapCPLimit[404] = 0;
    Click("juntuan1", "fb");
    EXPECT_EQ(TakeTip(), kEscort);
    EXPECT_TRUE(Sent().empty());
    // The flag is 0 and the quest is no longer 5002, so nothing stops the click: the request goes
    // out and the window closes.
    escort->wQuestID = 17;
    Click("juntuan1", "fb");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(50, 97, std::vector<uint8_t>(11, 0)));
    EXPECT_FALSE(Form("juntuan1")->bOpened);
}

TEST_F(FamilyInfoTest, TheNoticeGoesOutBelowOneHundredBytesAndOnlyForOfficers) {
    Connect();
    // Duty 1 is enough to send a notice; the refusal at the end of the test is for duty 0.
    FeedInfo(2, 0, 1, Members(2, 1));
    Click("juntuan1", "bj");
    ASSERT_TRUE(Form("juntuan9")->bOpened);
    // 49 Chinese characters and one letter: 99 bytes, sent with its terminating zero.
    std::string text;
    for (int i = 0; i < 49; i++) text += GbkText("军");
    text += "a";
    ASSERT_EQ(text.size(), 99u);
    Comp("juntuan9", "txt")->SetEdit(text.c_str());
    Click("juntuan9", "ok");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The payload is 100 bytes: 99 of text, and the last one left at zero by the fill as the
    // terminator.
    std::vector<uint8_t> want(100, 0);
    std::memcpy(want.data(), text.data(), text.size());
    EXPECT_EQ(sent[0].raw, Frame(51, 23, want));
    EXPECT_FALSE(Form("juntuan9")->bOpened);

    // The dialog opens empty, not with the last text.
    pMainMenu->pFamilyNoticeMenu->Open();
    EXPECT_STREQ(Comp("juntuan9", "txt")->GetEdit(), "");
    // One byte more makes 100, the first length refused. The dialog stays open so the text can be
    // shortened.
    Comp("juntuan9", "txt")->SetEdit((text + "b").c_str());
    Click("juntuan9", "ok");
    EXPECT_EQ(TakeTip(), kTooLong);
    EXPECT_TRUE(Form("juntuan9")->bOpened);
    // An ordinary member is refused, but only once the length has passed.
    player->homeDuty = 0;
    Click("juntuan9", "ok");
    EXPECT_EQ(TakeTip(), kTooLong);
    // With a short text the length check passes, and only now does the duty of 0 set above bring
    // its own tip.
    Comp("juntuan9", "txt")->SetEdit("hi");
    Click("juntuan9", "ok");
    EXPECT_EQ(TakeTip(), kNoRight);
    EXPECT_TRUE(Form("juntuan9")->bOpened);
    EXPECT_TRUE(Sent().empty());
}

class FamilyMemberTest : public FamilyFixture {
protected:
    // The window is opened before a test calls Connect(), so the requests counted in these tests
    // are those of their own clicks and no opening request has to be dropped first.
    void SetUp() override {
        FamilyFixture::SetUp();
        members = pMainMenu->pFamilyMemberMenu;
        ASSERT_TRUE(members && members->pForm);
        members->Open(1);
    }
    // myDuty goes into the packet's head and into the player's own record, so the two agree. With
    // 3 the list holds two members of that duty, the player and boss.
    void Load(uint8_t myDuty) {
        // Three online and five offline, mixed in arrival order.
        FeedInfo(3, 0, myDuty,
                 {{201, 0, 0, "off1"}, {kMe, myDuty, 1, "me"}, {202, 1, 0, "off2"}, {203, 2, 1, "dep"},
                  {204, 0, 0, "off3"}, {205, 3, 0, "boss"}, {206, 1, 1, "eld"}, {207, 0, 0, "off5"}});
        members->Update();
    }
    // Rows are sorted, so tests look a member up by the name drawn instead of relying on a fixed
    // row. It reads the captions of the last redraw and gives -1 if the name is not there.
    int RowOf(const std::string& name) {
        for (int i = 0; i < List("juntuan2")->GetFPCnt(); i++)
            if (RowCaption("juntuan2", i, "name") == name) return i;
        return -1;
    }
    FamilyMemberMenu* members = nullptr;
};

TEST_F(FamilyMemberTest, OnlineMembersComeFirstTintedWhiteAndTheOnlineCountIsShown) {
    Load(0);
    ASSERT_EQ(List("juntuan2")->GetFPCnt(), 8);
    for (int i = 0; i < 8; i++) {
        // The member behind a row and the row's tint are checked together, so a sort that moved
        // the records but not the drawing would show up.
        const HomeMember* m = members->RowMember(i);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(bool(m->byOnline), i < 3) << i;
        DComponent* name = List("juntuan2")->GetFPComp(i, "name");
        EXPECT_EQ(name->nColorR, i < 3 ? 255 : 125);
    }
    EXPECT_EQ(Caption("juntuan2", "num"), "3");
    const int dep = RowOf("dep");
    // Stops here if the name was not found, as -1 is no row to read captions from.
    ASSERT_GE(dep, 0);
    EXPECT_EQ(RowCaption("juntuan2", dep, "post"), kDeputy);
    EXPECT_EQ(RowCaption("juntuan2", dep, "lvl"), "30");
    EXPECT_EQ(RowCaption("juntuan2", dep, "contri"), "5");
}

TEST_F(FamilyMemberTest, TheButtonsFollowThePlayersDuty) {
    struct Case {
        uint8_t duty;
        bool tc, renming, bm, fire, yuanlao;
    } cases[] = {{0, true, false, false, false, false},
                 {1, true, false, false, false, false},
                 {2, true, true, true, true, false},
                 {3, false, true, true, true, true}};
    // The duties are loaded one after another into the same open window, so buttons must be hidden
    // again as well as shown: tc goes away at 3, while yuanlao appears only there.
    for (const Case& c : cases) {
        Load(c.duty);
        EXPECT_EQ(Shown("juntuan2", "tc"), c.tc) << int(c.duty);
        EXPECT_EQ(Shown("juntuan2", "renming"), c.renming) << int(c.duty);
        EXPECT_EQ(Shown("juntuan2", "bm"), c.bm) << int(c.duty);
        EXPECT_EQ(Shown("juntuan2", "fire"), c.fire) << int(c.duty);
        EXPECT_EQ(Shown("juntuan2", "yuanlao"), c.yuanlao) << int(c.duty);
        EXPECT_TRUE(Shown("juntuan2", "list"));
    }
}

TEST_F(FamilyMemberTest, AppointmentsNeedAnotherSelectedMemberAndCarryDutyAndId) {
    Connect();
    Load(3);
    Click("juntuan2", "renming");
    EXPECT_EQ(TakeTip(), kPickFirst);
    ClickRow("juntuan2", RowOf("me"), "n1");
    members->Update();
    // The mark xz shows the player's own row as selected: picking oneself is allowed, and it is
    // the four actions that refuse it.
    EXPECT_TRUE(List("juntuan2")->GetFPComp(RowOf("me"), "xz")->bVisible);
    for (const char* b : {"renming", "yuanlao", "bm", "zhuanrang"}) {
        Click("juntuan2", b);
        EXPECT_EQ(TakeTip(), kNotSelf) << b;
    }
    EXPECT_TRUE(Sent().empty());
    // One selection serves all three requests, so sending one must not clear it.
    ClickRow("juntuan2", RowOf("eld"), "n1");
    Click("juntuan2", "renming");
    Click("juntuan2", "yuanlao");
    Click("juntuan2", "bm");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    // In click order: renming gives duty 2, yuanlao 1 and bm 0. The payload is two zero bytes, the
    // duty, then the id with its low byte first, so 206 fits in the first of four bytes.
    const uint8_t duties[] = {2, 1, 0};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(sent[i].raw, Frame(51, 3, {0, 0, duties[i], 206, 0, 0, 0})) << i;
    // A selection past the end of a shrunken list finds no one and sends nothing.
    members->Select(7);
    // No Update() follows, so the clicks meet the eight old rows with a list of one member behind
    // them.
    FeedInfo(3, 0, 3, {{kMe, 3, 1, "me"}});
    Click("juntuan2", "renming");
    Click("juntuan2", "fire");
    EXPECT_TRUE(Sent().empty());
}

// A new member list frees the records the rows were drawn from: a touch before the redraw
// names the member its row showed if the new list still has it, and nobody once it is gone.
TEST_F(FamilyMemberTest, ARowTouchedAfterANewMemberListNamesItsOwnMemberOrNobody) {
    Connect();
    Load(3);
    ClickRow("juntuan2", RowOf("eld"), "n1");
    // The same members in another order: the rows are not redrawn yet.
    FeedInfo(3, 0, 3, {{206, 1, 1, "eld"}, {kMe, 3, 1, "me"}, {201, 0, 0, "off1"}});
    // The selection is tied to the member's id and not to a place in the list: eld has moved to
    // the front of the new data and is still found as 206.
    ASSERT_NE(members->GetSelectMember(), nullptr);
    EXPECT_EQ(members->GetSelectMember()->dwUin, 206u);
    Click("juntuan2", "renming");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 3, {0, 0, 2, 206, 0, 0, 0}));
    // 206 is missing from this list, so the selection must come back null rather than pass to
    // whoever now has its place.
    FeedInfo(3, 0, 3, {{kMe, 3, 1, "me"}, {201, 0, 0, "off1"}, {207, 0, 0, "off5"}});
    EXPECT_EQ(members->GetSelectMember(), nullptr);
    Click("juntuan2", "renming");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FamilyMemberTest, KickNeedsALowerDutyAndTheAnswerKeepsTheAskedMember) {
    Connect();
    Load(2);
    // The player has duty 2: boss (3) is above, dep (2) is equal and both are refused; eld (1) is
    // below, so the question comes up.
    ClickRow("juntuan2", RowOf("boss"), "n1");
    Click("juntuan2", "fire");
    EXPECT_EQ(TakeTip(), kNoRank);
    ClickRow("juntuan2", RowOf("dep"), "n1");
    Click("juntuan2", "fire");
    EXPECT_EQ(TakeTip(), kNoRank);
    ClickRow("juntuan2", RowOf("eld"), "n1");
    Click("juntuan2", "fire");
    EXPECT_EQ(AskText(), GbkText("是否将eld移出军团?"));
    // The list is re-sorted under the open question: the answer still names the elder.
    FeedInfo(3, 0, 2, {{206, 1, 0, "eld"}, {kMe, 2, 1, "me"}, {301, 0, 1, "new"}});
    // eld is offline now and falls behind the two online members, so an answer that went by the
    // old row could hit someone else.
    members->Update();
    Answer(true);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 4, {0, 0, 206, 0, 0, 0}));
}

TEST_F(FamilyMemberTest, TransferAsksAndSendsLeaderDutyForTheMemberAskedAbout) {
    Connect();
    Load(3);
    ClickRow("juntuan2", RowOf("dep"), "n1");
    Click("juntuan2", "zhuanrang");
    // The selection moves to eld while the question about dep is open; the request must still
    // carry 203, with duty 3.
    members->Select(RowOf("eld"));
    Answer(true);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 3, {0, 0, 3, 203, 0, 0, 0}));
}

TEST_F(FamilyMemberTest, TheLeaderCannotLeaveOthersLeaveWithTheirOwnIdAndTheGroupCloses) {
    Connect();
    Load(3);
    // Load(3) hides this button, but the click still reaches its handler, which has to refuse the
    // leader by itself.
    Click("juntuan2", "tc");
    EXPECT_EQ(TakeTip(), kLeaderStays);
    Load(1);
    Form("juntuan2")->Close();
    pMainMenu->pFamilyTab->Open(1, 1);
    ASSERT_TRUE(pMainMenu->pFamilyTab->IsOpened());
    Click("juntuan2", "tc");
    Answer(false);
    EXPECT_TRUE(Sent().empty());
    Click("juntuan2", "tc");
    Answer(true);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Leaving uses the same command 4 as a kick, with the player's own id. kMe is a constant that
    // fits a byte, so the braces accept it without a narrowing error.
    EXPECT_EQ(sent[0].raw, Frame(51, 4, {0, 0, kMe, 0, 0, 0}));
    EXPECT_FALSE(pMainMenu->pFamilyTab->IsOpened());
}

TEST_F(FamilyMemberTest, TheApplicantButtonOpensTheApplicantList) {
    Connect();
    // The list opens and asks for the applicants at once, with command 5.
    Click("juntuan2", "list");
    EXPECT_TRUE(Form("juntuan8")->bOpened);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 51);
    EXPECT_EQ(sent[0].cmd, 5);
}

}  // namespace
