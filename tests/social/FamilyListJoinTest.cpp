/*
 * Tests the guild list with its applications, the founding dialog and the applicant list, using
 * fed packets as the server and clicks as the player. Row numbers mean the drawn order, after
 * other countries' guilds are left out and the rest sorted by level, so a fed list needs an
 * Update() before its rows are clicked or read. The marks on applied guilds change with the
 * server's answers, not with the click that sent the request. Requests are compared as whole
 * frames, with ids low byte first.
 */
#include "social/FamilyFixture.h"

#include "windows/hud/WindowAheadCenter.h"
#include "windows/social/FamilyCreateMenu.h"
#include "windows/social/FamilyJoinMenu.h"
#include "windows/social/FamilyListMenu.h"

namespace {

// The literal is split before the digits because a hex escape would otherwise swallow them; the
// same goes for the 5 in the next text.
const char kLowLevel[] = "\xb4\xef\xb5\xbd" "20\xbc\xb6\xb2\xc5\xc4\xdc\xc9\xea\xc7\xeb\xbe\xfc\xcd\xc5";
const char kTooMany[] = "\xd7\xee\xb6\xe0\xc9\xea\xc7\xeb" "5\xb8\xf6\xbe\xfc\xcd\xc5";
const char kBadName[] = "\xbe\xfc\xcd\xc5\xc3\xfb\xb3\xa4\xb6\xc8\xb2\xbb\xd5\xfd\xc8\xb7";

// The player starts without a guild, in country 1 and at level 30, so the list opens and the level
// gate is passed unless a test changes that.
class FamilyListTest : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        list = pMainMenu->pFamilyListMenu;
        ASSERT_TRUE(list && list->pForm);
    }
    // The defaults describe a guild of the player's own country that has not been applied to, so a
    // test spells out only what differs.
    struct Home {
        uint8_t level;
        uint16_t id;
        uint16_t members;
        uint8_t country = 1;
        uint8_t applied = 0;
    };
    // The guild list packet: clear flag, count, then the records (the count may exceed them).
    void FeedHomes(const std::vector<Home>& homes, int count = -1) {
        Bytes b;
        // Without a count the true number of records is written. A count given by the test goes
        // out as it is, which lets the packet promise more records than it carries.
        b.u8(1).u16(uint16_t(count < 0 ? homes.size() : size_t(count)));
        for (const Home& h : homes)
            b.u8(h.level).text("G" + std::to_string(h.id), 20).u16(h.id).u16(h.members).text("Lead", 20).u8(h.country)
                .u8(h.applied);
        Feed(FamilyPacket::CMD_LEGIONS, b);
    }
    void Open() {
        list->Open(1);
        list->Update();
    }
    FamilyListMenu* list = nullptr;
};

TEST_F(FamilyListTest, OpeningWithoutAGuildAsksForTheListAndShowsTheOwnCountrysGuilds) {
    Connect();
    Open();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 6, std::vector<uint8_t>(11, 0)));
    // Guild 13 has the highest level but belongs to country 2, so three rows remain and 14 leads.
    // 11 and 12 share level 1 and keep the order they arrived in.
    FeedHomes({{1, 11, 32}, {1, 12, 12}, {4, 13, 3, 2}, {3, 14, 40, 1, 1}});
    list->Update();
    ASSERT_EQ(List("juntuan6")->GetFPCnt(), 3);
    // Highest level first; over the cap the count shows twice.
    EXPECT_EQ(RowCaption("juntuan6", 0, "name"), "G14");
    EXPECT_EQ(RowCaption("juntuan6", 0, "num"), "40/40");
    EXPECT_EQ(RowCaption("juntuan6", 1, "num"), "32/32");
    EXPECT_EQ(RowCaption("juntuan6", 2, "num"), "12/30");
    EXPECT_EQ(RowCaption("juntuan6", 0, "lv"), "3");
    EXPECT_EQ(RowCaption("juntuan6", 0, "leader"), "Lead");
    EXPECT_TRUE(List("juntuan6")->GetFPComp(0, "y1")->bVisible);
    EXPECT_FALSE(List("juntuan6")->GetFPComp(1, "y1")->bVisible);
    EXPECT_EQ(list->nApplied, 1);
}

TEST_F(FamilyListTest, AGuildMemberGetsTheGuildWindowAndNoListRequest) {
    Connect();
    // A guild id other than 0 is what marks the player as a guild member here.
    player->homeID = 321;
    list->Open(1);
    EXPECT_FALSE(list->pForm->bOpened);
    EXPECT_TRUE(pMainMenu->pFamilyTab->IsOpened());
    // The guild window may send requests of its own; only the list request, command 6, must not be
    // among them.
    for (const auto& r : Sent()) EXPECT_FALSE(r.group == 51 && r.cmd == 6);
}

TEST_F(FamilyListTest, TheLevelGateComesBeforeTheSelectionAndFiveApplicationsAreTheMost) {
    Connect();
    Open();
    Sent();
    // Nothing is selected yet, so the tip shows that the level is checked before the selection.
    player->level = 19;
    Click("juntuan6", "join");
    EXPECT_EQ(TakeTip(), kLowLevel);
    // 20 is the lowest level allowed. The missing selection then ends the click without a tip or a
    // request.
    player->level = 20;
    Click("juntuan6", "join");
    EXPECT_EQ(TakeTip(), "");
    EXPECT_TRUE(Sent().empty());
    // Four, five and six applications among the listed guilds.
    for (int applied : {4, 5, 6}) {
        std::vector<Home> homes;
        // Levels fall from 10 to 4, so the rows keep this order. The first guilds are the applied
        // ones; row 6, id 46, never is, and so can be applied to in each round.
        for (int i = 0; i < 7; i++) homes.push_back({uint8_t(10 - i), uint16_t(40 + i), 10, 1, uint8_t(i < applied)});
        FeedHomes(homes);
        list->Update();
        ClickRow("juntuan6", 6, "n1");
        list->Update();
        Click("juntuan6", "join");
        auto sent = Sent();
        if (applied < 5) {
            EXPECT_EQ(TakeTip(), "") << applied;
            ASSERT_EQ(sent.size(), 1u) << applied;
            EXPECT_EQ(sent[0].raw, Frame(51, 1, {46, 0}));
        } else {
            EXPECT_EQ(TakeTip(), kTooMany) << applied;
            EXPECT_TRUE(sent.empty()) << applied;
        }
    }
    // An application to a guild of the other country is not listed and does not count.
    FeedHomes({{9, 60, 1, 1, 1}, {8, 61, 1, 1, 1}, {7, 62, 1, 1, 1}, {6, 63, 1, 1, 1}, {5, 64, 1, 2, 1}, {4, 65, 1}});
    list->Update();
    // Guild 64 is of country 2 and gets no row, which makes 65 the fifth row. Four applications
    // are left to count, one below the limit; counting 64 as well would refuse the click.
    ClickRow("juntuan6", 4, "n1");
    Click("juntuan6", "join");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 1, {65, 0}));
}

TEST_F(FamilyListTest, CancelGoesOnlyForAnAppliedGuildAndTheAnswersRedrawTheMarks) {
    Connect();
    Open();
    Sent();
    FeedHomes({{3, 0x1234, 5}, {2, 77, 5, 1, 1}});
    list->Update();
    ClickRow("juntuan6", 0, "n1");
    list->Update();
    EXPECT_FALSE(Shown("juntuan6", "qx"));
    // The button is hidden for a guild without an application, yet the click is still delivered,
    // so its handler must check the mark too.
    Click("juntuan6", "qx");
    EXPECT_TRUE(Sent().empty());
    ClickRow("juntuan6", 1, "n1");
    list->Update();
    EXPECT_TRUE(Shown("juntuan6", "qx"));
    EXPECT_TRUE(List("juntuan6")->GetFPComp(1, "xz")->bVisible);
    Click("juntuan6", "qx");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 28, {77, 0}));
    // The request alone does not clear the mark; this answer does, and it hides the cancel button
    // along with it.
    Feed(FamilyPacket::CMD_WITHDRAWN, Bytes().u16(77));
    list->Update();
    EXPECT_FALSE(List("juntuan6")->GetFPComp(1, "y1")->bVisible);
    EXPECT_FALSE(Shown("juntuan6", "qx"));
    // The withdrawal took the number of applications from 1 to 0 and this answer brings it back to
    // 1, now for the other guild.
    Feed(FamilyPacket::CMD_APPLIED, Bytes().u16(0x1234));
    list->Update();
    EXPECT_TRUE(List("juntuan6")->GetFPComp(0, "y1")->bVisible);
    EXPECT_EQ(list->nApplied, 1);
}

TEST_F(FamilyListTest, ACountPastTheRecordsListsOnlyTheWholeRecords) {
    Open();
    // The packet claims nine records and carries two: reading must stop at the end of the payload
    // without making up rows.
    FeedHomes({{3, 1, 5}, {2, 2, 5}}, 9);
    list->Update();
    EXPECT_EQ(List("juntuan6")->GetFPCnt(), 2);
}

TEST_F(FamilyListTest, TheCreationNameIsOneToThirteenBytesAndGoesWithTheOption) {
    Connect();
    Open();
    Sent();
    Click("juntuan6", "jl");
    ASSERT_TRUE(Form("juntuan7")->bOpened);
    EXPECT_TRUE(Shown("juntuan7", "g1"));
    EXPECT_FALSE(Shown("juntuan7", "g2"));
    // Either button flips the option.
    Click("juntuan7", "gg1");
    EXPECT_FALSE(Shown("juntuan7", "g1"));
    EXPECT_TRUE(Shown("juntuan7", "g2"));
    const std::string six = GbkText("狼群之王者团");  // 12 bytes
    struct Case {
        std::string name;
        bool sent;
    } cases[] = {{"", false}, {six + "x", true}, {six + "xy", false}, {six + GbkText("军"), false}};
    // The empty name has to stay first: its check that no pictures are held ahead is true only
    // until a founding request has gone out. The limit counts bytes, so 12 plus one letter (13)
    // passes, while two letters or one more Chinese character (14) do not.
    for (const Case& c : cases) {
        pMainMenu->pFamilyCreateMenu->Open();
        Comp("juntuan7", "name")->SetEdit(c.name.c_str());
        Click("juntuan7", "ok");
        auto sent = Sent();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.name.size();
            // The name fills a field of 20 bytes padded with zeros, and the option follows at
            // index 20. It is 1 since the single flip above, because opening the dialog does not
            // reset it.
            std::vector<uint8_t> want(21, 0);
            std::memcpy(want.data(), c.name.data(), c.name.size());
            want[20] = 1;
            EXPECT_EQ(sent[0].raw, Frame(51, 0, want));
            EXPECT_FALSE(Form("juntuan7")->bOpened);
            // The answer opens the guild's window: its pictures are decoded meanwhile.
            EXPECT_TRUE(pMainMenu->pWindowAhead->Holds("juntuan1"));
        } else {
            EXPECT_EQ(TakeTip(), kBadName) << c.name.size();
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(Form("juntuan7")->bOpened);
            if (c.name.empty()) EXPECT_FALSE(pMainMenu->pWindowAhead->Holds("juntuan1"));  // before any founding
        }
    }
    // The option is kept when the dialog opens again.
    pMainMenu->pFamilyCreateMenu->Open();
    EXPECT_TRUE(Shown("juntuan7", "g2"));
}

class FamilyJoinTest : public FamilyFixture {
protected:
    // The records have the field order of the guild's member list. The count is given apart from
    // the people, so it can exceed them.
    void FeedApplicants(int count, const std::vector<std::pair<uint32_t, std::string>>& people) {
        Bytes b;
        b.i32(count);
        for (const auto& p : people) b.u8(25).text(p.second, 16).u32(p.first).u8(0).i32(0).u8(3).u8(1);
        Feed(FamilyPacket::CMD_APPLICANTS, b);
    }
};

TEST_F(FamilyJoinTest, OfficersAnswerTheSelectedApplicant) {
    Connect();
    FamilyJoinMenu* join = pMainMenu->pFamilyJoinMenu;
    join->Open(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw, Frame(51, 5, std::vector<uint8_t>(11, 0)));
    // Nothing selected: nothing goes.
    Click("juntuan8", "ok");
    EXPECT_TRUE(Sent().empty());
    // 30 letters in a name field of 16 bytes leave 15 and the terminator. The ids are chosen so
    // that the byte order shows in the requests.
    FeedApplicants(2, {{0x01020304, "Ann"}, {900, std::string(30, 'z')}});
    join->Update();
    ASSERT_EQ(List("juntuan8")->GetFPCnt(), 2);
    EXPECT_EQ(RowCaption("juntuan8", 0, "name"), "Ann");
    EXPECT_EQ(RowCaption("juntuan8", 1, "name"), std::string(15, 'z'));
    EXPECT_EQ(RowCaption("juntuan8", 0, "lv"), "25");
    EXPECT_EQ(RowCaption("juntuan8", 0, "job"), GbkText("枪手"));
    ClickRow("juntuan8", 0, "n1");
    join->Update();
    EXPECT_TRUE(List("juntuan8")->GetFPComp(0, "xz")->bVisible);
    Click("juntuan8", "ok");
    // The second answer follows without an Update() between, so it must go by the new selection
    // and not by the mark still drawn.
    ClickRow("juntuan8", 1, "n1");
    Click("juntuan8", "no");
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The first byte is the answer, 1 for ok and 0 for no, then a zero byte and the id: 0x01020304
    // travels as 4, 3, 2, 1, and 900, which is 0x384, as 0x84, 3, 0, 0.
    EXPECT_EQ(sent[0].raw, Frame(51, 2, {1, 0, 4, 3, 2, 1}));
    EXPECT_EQ(sent[1].raw, Frame(51, 2, {0, 0, 0x84, 3, 0, 0}));
    // A count past the payload keeps the whole records only.
    FeedApplicants(50, {{5, "Bo"}});
    join->Update();
    EXPECT_EQ(List("juntuan8")->GetFPCnt(), 1);
    // Applicant 900, selected before, is not in the new list, so ok finds nobody; it must not fall
    // to the one person left.
    Click("juntuan8", "ok");
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
