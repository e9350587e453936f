/*
 * Puts the mentoring windows through whole exchanges with the server: a payload built byte by byte
 * goes in through Feed, Open or Update brings the form in line with the client's new state, and a
 * click is judged by the caption, tip, question or packet it leaves. Tests that read sent packets
 * call Connect first, and reading them with Sent also empties the record, so each check sees just
 * what was sent since the last one. The player's level and the selected row are often set
 * directly, because the buttons depend on both. The order of feeding, redrawing and clicking
 * therefore matters in each test.
 */
#include "social/FriendFixture.h"

#include <string>
#include <vector>

#include "data/MentoringCfg.h"
#include "state/MentoringClient.h"
#include "state/TeamTable.h"
#include "support/GbkText.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/MRequestMenu.h"
#include "windows/social/MentoringMenu.h"

namespace {

using MC = MentoringClient;

// The mentoring tab, its NPC panel and the request list over the client's forms, fed by the
// player record's mentoring client.
class MentoringWindowTest : public FriendFixture {
protected:
    void SetUp() override {
        FriendFixture::SetUp();
        MentoringCfg* levels = MentoringCfg::GetInstance();
        ASSERT_NE(levels, nullptr);
        // The level table is shared through GetInstance and may still be filled from an earlier
        // test, so the file is read only while the list is empty.
        if (levels->pList->nCount == 0) levels->LoadFile("cfg/MentoringCfg.txt");
        menu = pMainMenu->pMentoringMenu;
        client = player->mentoring;
        ASSERT_TRUE(menu && client);
    }
    // Wraps the payload as a packet of the mentoring group and hands it straight to the client. A
    // result of 1 means the client took it; anything else is reported, but the test goes on.
    void Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(MC::kGroup, cmd, payload);
        EXPECT_EQ(client->PacketProcess(p.packet), 1);
    }
    // Builds one relation record, with the student's gift flag ahead of the teacher's. The names
    // follow from the ids, so teacher 900 becomes "Teach900", which lets a test tell from a
    // caption or a question which side was used.
    static std::vector<uint8_t> Relation(int32_t id, uint32_t teacher, uint32_t student, int32_t value,
                                         uint8_t studentGift = 0, uint8_t teacherGift = 0) {
        return Bytes()
            .i32(id).u8(studentGift).u8(teacherGift).u32(teacher).u32(student)
            .text("Teach" + std::to_string(teacher), 20).text("Stud" + std::to_string(student), 20)
            .u8(2).u8(3).u8(60).u8(12).i32(value);
    }
    // The same record layout serves the teacher list and the request list; only the packet around
    // it differs.
    static std::vector<uint8_t> Entry(int32_t id, uint8_t level, const std::string& name, uint8_t job = 1) {
        return Bytes().i32(id).u8(job).u8(level).u8(0).text(name, 20);
    }
    // The count is passed in rather than taken from the records, so that a test can announce more
    // than it sends, such as 5 with two entries.
    static std::vector<uint8_t> Counted(const std::vector<std::vector<uint8_t>>& records, int32_t count) {
        Bytes b;
        b.i32(count);
        for (const auto& r : records) b.raw(std::string(r.begin(), r.end()));
        return b;
    }
    // A teacher list carries five bytes ahead of its count (one byte and one 32-bit number), so
    // Counted cannot build it. Here the count always matches the entries.
    void Teachers(const std::vector<std::vector<uint8_t>>& entries) {
        Bytes b;
        b.u8(1).i32(7).i32(int32_t(entries.size()));
        for (const auto& r : entries) b.raw(std::string(r.begin(), r.end()));
        Feed(MC::CMD_TEACHERS, b);
    }
    // The component is used without a null check, so the name must exist in the form.
    bool Visible(const char* form, const char* name) { return Comp(form, name)->bVisible; }

    MentoringMenu* menu = nullptr;
    MC* client = nullptr;
};

TEST_F(MentoringWindowTest, ApplyingToATeacherTakesLevelsTenToFortyFive) {
    Connect();
    menu->Open(0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, MC::CMD_ASK_TEACHERS);
    Teachers({Entry(900, 60, "Aldo", 2), Entry(901, 55, "Bero", 9)});
    player->level = 30;
    menu->Update();
    DForm* panel = Form("shitu1");
    ASSERT_EQ(panel->pFrame->GetFPCnt(), 2);
    EXPECT_EQ(RowCaption(panel, 0, "name"), "Aldo");
    EXPECT_EQ(RowCaption(panel, 0, "job"), GbkText("法师"));
    EXPECT_EQ(RowCaption(panel, 1, "job"), "");  // a job outside the table
    EXPECT_EQ(RowCaption(panel, 0, "lv"), "60");
    EXPECT_TRUE(Visible("shitu1", "qx"));
    // Rows count from 0. Choosing the second one here is what makes the applications below name
    // teacher 901 and not 900.
    ClickRow(panel, 1, "n1");
    EXPECT_EQ(menu->nSelTeacher, 1);
    const struct {
        int level;
        const char* tip;
    } cases[] = {{9, "等级小于10级不能拜师。"}, {10, nullptr}, {45, nullptr}, {46, "等级大于45级不能拜师。"}};
    // Both limits are tried from either side: 9 and 46 must give a tip and send nothing, while 10
    // and 45 must send one application each.
    for (const auto& c : cases) {
        player->level = uint8_t(c.level);
        Click("shitu1", "qx");
        sent = Sent();
        if (c.tip) {
            EXPECT_TRUE(sent.empty()) << c.level;
            EXPECT_EQ(TakeLastTip(), GbkText(c.tip)) << c.level;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.level;
            EXPECT_EQ(sent[0].cmd, MC::CMD_STUDY);
            EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(Bytes().i32(901)));
        }
    }
    // Once both teachers are asked, "qx" hides and the asked marks show.
    Feed(MC::CMD_ASKED, Counted({Bytes().i32(900), Bytes().i32(901)}, 2));
    // The loop ended on level 46, which is outside the range. Going back to 30, where "qx" was
    // visible before, ties its hiding to the asked marks and not to the level.
    player->level = 30;
    menu->Update();
    EXPECT_FALSE(Visible("shitu1", "qx"));
    EXPECT_TRUE(RowVisible(panel, 0, "y1"));
    // Private chat with the selected teacher closes the tab.
    Click("shitu1", "sl");
    EXPECT_FALSE(panel->bOpened);
    EXPECT_STREQ(pMainMenu->pChatMenu->szTarget, "Bero");
    // Each opening without a relation asks again; with a relation nothing is sent.
    menu->Open(0);
    EXPECT_EQ(Sent().size(), 1u);
    // The player is the student in this relation, and that is enough for the next Open(0) to show
    // "shitu2" in place of the teacher list.
    Feed(MC::CMD_RELATIONS, Counted({Relation(1, 900, player->uin, 0)}, 1));
    menu->Close();
    menu->Open(0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Form("shitu2")->bOpened);
}

// One panel serves both roles, and the side of the relation that holds the player's uin decides
// which is drawn. The test goes through the teacher's view first, then clears the list and enters
// as a student.
TEST_F(MentoringWindowTest, TheTeacherSeesFreePlacesAndTheStudentTheTeachersTitle) {
    player->level = 60;
    // Value 600 is the second level (cap 3): two students leave one place.
    Feed(MC::CMD_RELATIONS, Counted({Relation(1, player->uin, 201, 600, 1, 0), Relation(2, player->uin, 202, 600)}, 2));
    menu->Open(0);
    menu->Update();
    DForm* panel = Form("shitu2");
    ASSERT_TRUE(panel->bOpened);
    ASSERT_EQ(panel->pFrame->GetFPCnt(), 2);
    EXPECT_EQ(RowCaption(panel, 0, "gx"), GbkText("学生"));
    // The title column is filled for a teacher; a student's row reads "无".
    EXPECT_EQ(RowCaption(panel, 0, "ch"), GbkText("无"));
    EXPECT_EQ(RowCaption(panel, 0, "name"), "Stud201");
    // Relation 1 was fed with the student's gift flag set, which "y1" marks. The teacher's flag
    // has its own mark, "y", checked in the student's half.
    EXPECT_TRUE(RowVisible(panel, 0, "y1"));
    EXPECT_EQ(Caption("shitu2", "num"), "1/3");
    EXPECT_EQ(Caption("shitu2", "sw"), "600");
    for (const char* name : {"z1", "sw", "z", "num"}) EXPECT_TRUE(Visible("shitu2", name)) << name;
    // Row 0: the student's gift waits, so the teacher sends ("song1"), nothing to take.
    EXPECT_FALSE(Visible("shitu2", "song1"));
    EXPECT_FALSE(Visible("shitu2", "lingqu"));
    EXPECT_TRUE(Visible("shitu2", "st"));
    // Relation 2 has both gift flags at 0, so moving the selection to it brings the send button
    // back after the redraw.
    ClickRow(panel, 1, "n1");
    menu->Update();
    EXPECT_TRUE(Visible("shitu2", "song1"));
    // More students than the cap: no place left.
    Feed(MC::CMD_RELATION_ADD, Relation(3, player->uin, 203, 600));
    Feed(MC::CMD_RELATION_ADD, Relation(4, player->uin, 204, 600));
    menu->Update();
    // Four students against a cap of 3 would give 3 - 4 = -1; the caption must stop at 0.
    EXPECT_EQ(Caption("shitu2", "num"), "0/3");
    // A registered teacher sees no "st" on either panel.
    Feed(MC::CMD_REGISTERED, {1});
    menu->Update();
    EXPECT_FALSE(Visible("shitu2", "st"));
    menu->Close();
    // With the list empty, the next Open(0) leads to "shitu1", where the same button has to be
    // hidden too. The registered flag is set by hand so that it holds whatever ClearList does to
    // it.
    client->ClearList();
    client->byInstruct = 1;
    menu->Open(0);
    menu->Update();
    EXPECT_FALSE(Visible("shitu1", "st"));
    menu->Close();
    // A student: the teacher's title ("见习助教" below the first level), the figures hidden.
    client->ClearList();
    player->level = 20;
    // The selection still points at row 1 from the click above, but the list fed next has a single
    // row, so it must go back to 0 for the gift buttons to have a relation.
    menu->nSelRelation = 0;
    Feed(MC::CMD_RELATIONS, Counted({Relation(5, 900, player->uin, 50, 0, 1)}, 1));
    menu->Open(0);
    menu->Update();
    EXPECT_EQ(RowCaption(panel, 0, "gx"), GbkText("老师"));
    EXPECT_EQ(RowCaption(panel, 0, "ch"), GbkText("见习助教"));
    EXPECT_TRUE(RowVisible(panel, 0, "y"));
    for (const char* name : {"z1", "sw", "z", "num"}) EXPECT_FALSE(Visible("shitu2", name)) << name;
    EXPECT_FALSE(Visible("shitu2", "song"));  // a gift already waits for the teacher
    // The record replaces the one with the same id 5. Its value goes from 50 to 150, which reaches
    // the first level and changes the title, and its gift flags swap, so the student can now both
    // send and take.
    Feed(MC::CMD_RELATION_SET, Relation(5, 900, player->uin, 150, 1, 0));
    menu->Update();
    EXPECT_EQ(RowCaption(panel, 0, "ch"), GbkText("助教"));
    EXPECT_TRUE(Visible("shitu2", "song"));
    EXPECT_FALSE(Visible("shitu2", "song1"));  // the teacher's send button shown above
    EXPECT_TRUE(Visible("shitu2", "lingqu1"));
}

TEST_F(MentoringWindowTest, GiftsAndBreakingGoThroughTheSelectedRelation) {
    Connect();
    player->level = 20;
    // With the student's flag at 1 and the teacher's at 0, a gift can be taken and one can be
    // sent, so both clicks below must produce a packet.
    Feed(MC::CMD_RELATIONS, Counted({Relation(5, 900, player->uin, 50, 1, 0)}, 1));
    menu->Open(0);
    menu->Update();
    Click("shitu2", "lingqu1");
    Click("shitu2", "song");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, MC::CMD_GET_GIFT);
    EXPECT_EQ(sent[1].cmd, MC::CMD_SEND_GIFT);
    EXPECT_EQ(sent[1].payload, std::vector<uint8_t>(Bytes().i32(5)));
    Click("shitu2", "tuili");
    // The question names the other side of the selected relation, here the teacher, as the player
    // is the student.
    EXPECT_NE(AskText().find("Teach900"), std::string::npos);
    Answer(1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, MC::CMD_BREAK);
    // A row outside the list does nothing.
    menu->nSelRelation = 3;
    // Only index 0 is valid with one relation. Index 3 must be caught by the handlers themselves,
    // before they read a record.
    Click("shitu2", "song");
    Click("shitu2", "tuili");
    EXPECT_TRUE(Sent().empty());
    // No callback means no question is waiting, so the breaking button stopped before asking and
    // not merely before sending.
    EXPECT_EQ(box->pfnCallback, nullptr);
    Click("shitu2", "shuoming");
    EXPECT_TRUE(Form("shitu4")->bOpened);
    Click("shitu4", "close");
    EXPECT_FALSE(Form("shitu4")->bOpened);
    // The register button asks first.
    player->level = 55;
    menu->Update();
    Click("shitu2", "st");
    EXPECT_EQ(AskText(), GbkText("导师需要尽心尽责的教育学生。是否确定要在学院登记寻找学生。"));
    Answer(1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, MC::CMD_INSTRUCT);
}

TEST_F(MentoringWindowTest, TheNpcRecruitsATeamMemberOfFortyFiveOrLess) {
    Connect();
    DForm* npc = Form("shitu5");
    // The level-49 row has a fitting student, so its refusal can only come from the player's own
    // level. After that 45 is the highest level taken and 46 the first refused, and a team of
    // three is turned away just like an empty one.
    const struct {
        int level;
        std::vector<int> team;
        const char* tip;
    } cases[] = {
        {49, {49, 30}, "等级达到50级，才可收学生"},
        {50, {50}, nullptr},  // alone: the team's own level-50 player is no student
        {50, {50, 45}, nullptr},
        {50, {50, 46}, "所收玩家等级大于45级，不能成为徒弟"},
        {50, {50, 30, 30}, "请组队带上你收徒的玩家。"},
        {50, {}, "请组队带上你收徒的玩家。"},
    };
    for (const auto& c : cases) {
        player->level = uint8_t(c.level);
        // Slots are wiped in each round, or members of a longer team would remain: the empty team
        // comes right after one of three.
        for (_TeamNet& s : player->team.slots) s = _TeamNet{};
        for (size_t i = 0; i < c.team.size(); ++i) {
            _TeamNet& s = player->team.slots[i];
            // The player takes slot 0 as leader. The others get 500 plus their slot, so the one in
            // slot 1 is 501, the id expected in the invitation.
            s.dwUin = i == 0 ? player->uin : uint32_t(500 + i);
            s.byState = i == 0 ? 2 : 1;
            s.nLv = c.team[i];
        }
        // A successful invitation closes the panel, so each round opens it again.
        npc->Open(1);
        Click("shitu5", "a3");
        const auto sent = Sent();
        // This case comes before the check on the tip because its row holds no tip, yet it must be
        // refused: the only level found in the team is the player's own 50, which is above 45.
        if (c.team.size() == 1) {
            EXPECT_EQ(TakeLastTip(), GbkText("所收玩家等级大于45级，不能成为徒弟"));
            EXPECT_TRUE(sent.empty());
            continue;
        }
        if (c.tip) {
            EXPECT_EQ(TakeLastTip(), GbkText(c.tip)) << c.level << " " << c.team.size();
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].cmd, MC::CMD_INVITE);
        EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(Bytes().u32(501)));
        EXPECT_FALSE(npc->bOpened);
    }
    // "a1" registers from level 50; "a2" opens the mentoring tab while there is no relation.
    player->level = 49;
    Click("shitu5", "a1");
    EXPECT_EQ(TakeLastTip(), GbkText("您等级还低，不能申请成为导师。"));
    player->level = 50;
    Click("shitu5", "a1");
    EXPECT_EQ(Sent()[0].cmd, MC::CMD_INSTRUCT);
    Click("shitu5", "a2");
    EXPECT_TRUE(Form("shitu1")->bOpened);
    Feed(MC::CMD_RELATIONS, Counted({Relation(1, player->uin, 201, 0)}, 1));
    Click("shitu5", "a2");
    EXPECT_EQ(TakeLastTip(), GbkText("您已收满学生，进入人物学院界面，好好教导您的学生吧。"));
    // The relation is unchanged and still has the player as teacher; the level alone now switches
    // the tip to the student's wording.
    player->level = 20;
    Click("shitu5", "a2");
    EXPECT_EQ(TakeLastTip(), GbkText("您已找到导师，好好和导师学习吧。"));
}

TEST_F(MentoringWindowTest, RequestsAreListedAndAnswered) {
    Connect();
    Feed(MC::CMD_REQUESTS, Counted({Entry(31, 20, "Aldo", 1), Entry(32, 44, "Bero", 3)}, 5));  // three past the payload
    MRequestMenu* requests = pMainMenu->pMRequestMenu;
    requests->Open();
    requests->Update();
    DForm* form = Form("shitu3");
    ASSERT_EQ(form->pFrame->GetFPCnt(), 2);
    EXPECT_EQ(RowCaption(form, 1, "name"), "Bero");
    EXPECT_EQ(RowCaption(form, 1, "lv"), "44");
    EXPECT_EQ(RowCaption(form, 1, "job"), GbkText("枪手"));
    EXPECT_EQ(RowCaption(form, 1, "jun"), GbkText("平民"));
    // Before any click the first row carries the selection mark.
    EXPECT_TRUE(RowVisible(form, 0, "xz"));
    ClickRow(form, 1, "n1");
    requests->Update();
    EXPECT_TRUE(RowVisible(form, 1, "xz"));
    EXPECT_FALSE(RowVisible(form, 0, "xz"));
    Click("shitu3", "ok");
    // The selection is set directly, so the answer has to take its id from the index at the moment
    // of the click.
    requests->nSelect = 0;
    Click("shitu3", "no");
    // Index 2 lies past the last row whether or not an answered request leaves the list. The third
    // click must add no packet, which is why two are expected below.
    requests->nSelect = 2;
    Click("shitu3", "ok");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, MC::CMD_DEAL);
    // An answer is the request's own id followed by 1 to accept or 0 to refuse, so row 1 gives 32
    // and 1.
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(Bytes().i32(32).u8(1)));
    EXPECT_EQ(sent[1].payload, std::vector<uint8_t>(Bytes().i32(31).u8(0)));
}

}  // namespace
