/*
 * Plays a guild's life twice against the test server: first with raw packets whose effects are
 * read from `pLeague`, `pChar` and the store, then through the menu's windows, clicked by
 * component name. Answers arrive while frames are pumped, so each step waits for its visible
 * effect before the next one relies on it. Where a request should change nothing there is no
 * effect to wait for, and the tests send a later request or marker and then look at the state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/ComponentClick.h"
#include "ClientWorldFixture.h"
#include "GuildGroup.h"
#include "PlayerGroup.h"
#include "core/xnList.h"
#include "net/PacketWriter.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "support/GbkText.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FamilyListMenu.h"

namespace {

namespace FP = FamilyPacket;

// The client's guild center against the test server's guild answers, kept in the store.
class GuildGroupTest : public ClientWorldFixture {
protected:
    // The groups are added before the world starts, and the guild center is made before Enter so
    // that it exists when the entry's answers arrive. It is made after the record, so the record
    // hears each packet first. The contribution cap reaching its value is the sign that the
    // entry's guild data has come.
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        AddGroup<GuildGroup>();
        AddGroup<GuildPlayerGroup>();
        StartWorld();
        role = AddRole("guilder1", "Walker", 25, 1, 1);
        MakeClient(false);
        pLeague = new FamilyCenter();
        Enter("guilder1", role.id, [] { return pChar->contribCap == GuildGroup::kContribution; });
    }
    void TearDown() override {
        delete pLeague;
        pLeague = nullptr;
        ClientWorldFixture::TearDown();
    }
    // Packets alone: the player record's frames play no part in the guild's answers.
    void Tick() override {}
    // For the requests whose whole payload is one guild id.
    void SendId(uint8_t cmd, uint16_t id) {
        PacketWriter w(FP::kGroup, cmd, FP::kHomeIdSize);
        w.PutU16(0, id);
        pChar->SendPacket(w.Packet());
    }
    void Create(const std::string& name) {
        PacketWriter w(FP::kGroup, FP::REQ_CREATE, FP::kCreateSize);
        w.PutText(FP::kCreateName, FP::kCreateNameWidth, name.c_str(), FP::kCreateNameWidth);
        pChar->SendPacket(w.Packet());
    }
    // The index is not checked: callers first wait for the list to reach the size they need.
    HomeInfo* Home(int i) { return static_cast<HomeInfo*>(pLeague->pListHome->pItems[i]); }
    // Null while the list holds no such member, so a waiting condition has to test the pointer
    // before it reads a field.
    HomeMember* MemberOf(uint32_t uin) {
        for (int i = 0; i < pLeague->pListMember->nCount; i++) {
            auto* m = static_cast<HomeMember*>(pLeague->pListMember->pItems[i]);
            if (m->dwUin == uin) return m;
        }
        return nullptr;
    }

    TestStore::Role role;
};

TEST_F(GuildGroupTest, TheListShowsTheCountrysGuildsAndApplicationsStopAtFive) {
    pChar->SendCmd(FP::kGroup, FP::REQ_LIST);
    ASSERT_TRUE(Frames([] { return pLeague->pListHome->nCount == 2; }));
    EXPECT_STREQ(Home(0)->szName, GbkText("青龙军团").c_str());
    EXPECT_EQ(Home(0)->byLv, 3);
    EXPECT_EQ(Home(0)->wMemberCnt, 3);
    EXPECT_STREQ(Home(0)->szLeader, GbkText("苍狼").c_str());
    // The id is copied and the guild looked up again in each frame, so no pointer into the list is
    // kept while answers may change it.
    const uint16_t first = Home(0)->wHomeID;
    SendId(FP::REQ_APPLY, first);
    ASSERT_TRUE(Frames([&] { return pLeague->GetHomeInfoByID(first)->byApplied == 1; }));
    SendId(FP::REQ_CANCEL, first);
    ASSERT_TRUE(Frames([&] { return pLeague->GetHomeInfoByID(first)->byApplied == 0; }));
    // Five applications are kept; a sixth is refused.
    for (int i = 0; i < 4; i++) {
        TestStore::Guild g;
        g.name = "Extra" + std::to_string(i);
        // The list shows one country's guilds: these four must share the country of the two
        // already shown to make six, one more than the limit.
        g.country = 1;
        ASSERT_TRUE(world->Store().AddGuild(g));
    }
    pChar->SendCmd(FP::kGroup, FP::REQ_LIST);
    ASSERT_TRUE(Frames([] { return pLeague->pListHome->nCount == 6; }));
    // Six requests go out without a wait between them. The marker that follows makes sure the line
    // has read them all before the store is counted.
    for (int i = 0; i < 6; i++) SendId(FP::REQ_APPLY, Home(i)->wHomeID);
    Answered();
    EXPECT_EQ(world->Store().AppliedGuilds(role.id).size(), 5u);
    pChar->SendCmd(FP::kGroup, FP::REQ_LIST);
    // The flags come from a fresh list, so this checks that the server reports the same five
    // applications that the store keeps.
    EXPECT_TRUE(Frames([&] {
        int applied = 0;
        for (int i = 0; i < pLeague->pListHome->nCount; i++) applied += Home(i)->byApplied;
        return applied == 5;
    }));
}

TEST_F(GuildGroupTest, ALeaderCreatesSetsTheNoticeAnswersTheApplicantAndDissolves) {
    // Six GBK characters of two bytes each make 12, and "xy" brings it to 14. The same characters
    // with a single "x" are 13 bytes and pass below, so the two names sit on either side of the
    // limit.
    Create(GbkText("狼群之王者团") + "xy");  // 14 bytes: refused
    Create(GbkText("青龙军团"));             // taken
    Answered();
    // ListGuilds takes no country, so it counts three where the client's list shows two. Neither
    // refused name has added a fourth.
    EXPECT_EQ(world->Store().ListGuilds().size(), 3u);
    const std::string name = GbkText("狼群之王者团") + "x";
    Create(name);
    ASSERT_TRUE(Frames([] { return pChar->homeID != 0; }));
    EXPECT_STREQ(pLeague->szName, name.c_str());
    EXPECT_EQ(pChar->homeDuty, 3u);
    ASSERT_EQ(pLeague->pListMember->nCount, 1);

    PacketWriter notice(FP::kGroup, FP::REQ_NOTICE, FP::kNoticeSize);
    notice.PutText(0, FP::kNoticeSize, GbkText("明日攻城").c_str());
    pChar->SendPacket(notice.Packet());
    ASSERT_TRUE(Frames([] { return std::string(pLeague->szNotice) == GbkText("明日攻城"); }));

    pChar->SendCmd(FP::kGroup, FP::REQ_APPLICANTS);
    ASSERT_TRUE(Frames([] { return pLeague->pListApply->nCount == 1; }));
    // Copied out because the entry leaves the applicant list once it is answered, while the id is
    // still needed for the duty and the kick.
    const uint32_t applicant = static_cast<HomeMember*>(pLeague->pListApply->pItems[0])->dwUin;
    PacketWriter accept(FP::kGroup, FP::REQ_ANSWER, FP::kAnswerSize);
    accept.PutU16(FP::kAnswerValue, 1);
    accept.PutU32(FP::kAnswerUin, applicant);
    pChar->SendPacket(accept.Packet());
    // Accepting moves the applicant from one list to the other; the wait covers both, so neither
    // change has to come first.
    ASSERT_TRUE(Frames([] { return pLeague->pListMember->nCount == 2 && pLeague->pListApply->nCount == 0; }));

    // Appointed deputy, then kicked.
    PacketWriter duty(FP::kGroup, FP::REQ_SET_DUTY, FP::kSetDutySize);
    duty.PutU8(FP::kSetDutyDuty, 2);
    duty.PutU32(FP::kSetDutyUin, applicant);
    pChar->SendPacket(duty.Packet());
    ASSERT_TRUE(Frames([&] { return MemberOf(applicant) && MemberOf(applicant)->byDuty == 2; }));
    // Kicking and leaving are one command, told apart by the id it carries: the applicant's here,
    // the leader's own further down.
    PacketWriter kick(FP::kGroup, FP::REQ_LEAVE, FP::kLeaveSize);
    kick.PutU32(FP::kLeaveUin, applicant);
    pChar->SendPacket(kick.Packet());
    ASSERT_TRUE(Frames([] { return pLeague->pListMember->nCount == 1; }));
    // The leader cannot leave; the guild is in the store until it is dissolved.
    PacketWriter leave(FP::kGroup, FP::REQ_LEAVE, FP::kLeaveSize);
    leave.PutU32(FP::kLeaveUin, role.id);
    pChar->SendPacket(leave.Packet());
    Answered();
    TestStore::GuildMember me;
    // Still being a member shows that the leave was refused. The guild id read here also serves
    // after the dissolution, when the client's own is back to 0.
    ASSERT_TRUE(world->Store().FindMember(role.id, &me));
    TestStore::Guild kept;
    ASSERT_TRUE(world->Store().FindGuild(me.guildId, &kept));
    EXPECT_EQ(kept.notice, GbkText("明日攻城"));
    pLeague->DissolveHome();
    ASSERT_TRUE(Frames([] { return pChar->homeID == 0; }));
    // With a null output only the existence is asked: both the guild and the leader's membership
    // must be gone.
    EXPECT_FALSE(world->Store().FindGuild(me.guildId, nullptr));
    EXPECT_FALSE(world->Store().FindMember(role.id, nullptr));
}

TEST_F(GuildGroupTest, MalformedRequestsAreDroppedAndTheLineKeepsAnswering) {
    const uint8_t cmds[] = {FP::REQ_CREATE, FP::REQ_APPLY, FP::REQ_ANSWER, FP::REQ_SET_DUTY, FP::REQ_LEAVE,
                            FP::REQ_NOTICE, FP::REQ_CANCEL, FP::REQ_UPGRADE, FP::CMD_DISSOLVE, 200};
    // Each command gets a single byte of payload. The list request after them goes over the same
    // connection, so its answer shows that the line has outlived them all.
    for (uint8_t cmd : cmds) {
        PacketWriter w(FP::kGroup, cmd, 1);
        w.PutU8(0, 1);
        pChar->SendPacket(w.Packet());
    }
    pChar->SendCmd(FP::kGroup, FP::REQ_LIST);
    ASSERT_TRUE(Frames([] { return pLeague->pListHome->nCount == 2; }));
    EXPECT_EQ(pChar->homeID, 0u);
}

// The guild windows of the main menu against the same answers, the way a player meets them
// in `make run`.
class GuildWindowsTest : public GuildGroupTest {
protected:
    // The menu is made last because the base's SetUp creates the interface and the record and
    // enters the world.
    void SetUp() override {
        MakeTipCentre();
        GuildGroupTest::SetUp();
        MakeMainMenu();
    }
    // Frames of the client until the condition holds.
    bool Until(const std::function<bool()>& done) {
        // The inherited Tick does nothing in this suite, so the record and the menu are updated
        // here, before the condition is read.
        return Frames([&] {
            pChar->Update();
            pMainMenu->Update();
            return done();
        });
    }
    static DComponent* Comp(const char* form, const char* name) { return pMainInterface->GetComponent(form, name); }
    // A missing component or caption reads as empty text, so a wait can poll a window that has not
    // been filled yet.
    static std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    static void Tap(DComponent* c) { ClickComponent(c, "guild component"); }
    static void Click(const char* form, const char* name) { Tap(Comp(form, name)); }
    static CCtrlFrame* List(const char* form) { return pMainInterface->GetDForm(form)->pFrame; }
    static void ClickRow(const char* form, int row, const char* part) { Tap(List(form)->GetFPComp(row, part)); }
};

TEST_F(GuildWindowsTest, APlayerAppliesCreatesAGuildAnswersItsApplicantBuildsAndTakesTheDaysQuest) {
    pMainMenu->pFamilyListMenu->Open(1);
    ASSERT_TRUE(Until([] { return List("juntuan6")->GetFPCnt() == 2; }));
    // The row is selected first, as the join button belongs to the form and not to the row.
    ClickRow("juntuan6", 0, "n1");
    Click("juntuan6", "join");
    ASSERT_TRUE(Until([] { return List("juntuan6")->GetFPComp(0, "y1")->bVisible; }));

    Click("juntuan6", "jl");
    Comp("juntuan7", "name")->SetEdit(GbkText("铁血军团").c_str());
    Click("juntuan7", "ok");
    // The guild's own window takes the list's place.
    ASSERT_TRUE(Until([] { return pChar->homeID != 0 && Caption("juntuan1", "nameC4") == GbkText("铁血军团"); }));
    EXPECT_TRUE(pMainMenu->pFamilyTab->IsOpened());
    EXPECT_EQ(Caption("juntuan1", "cy"), "1/30");
    EXPECT_EQ(Caption("juntuan1", "contri"), "0/1200");
    Click("juntuan1", "bj");
    Comp("juntuan9", "txt")->SetEdit(GbkText("每晚八点集合").c_str());
    Click("juntuan9", "ok");
    ASSERT_TRUE(Until([] { return Caption("juntuan1", "gonggao") == GbkText("每晚八点集合"); }));

    Click("juntuan1", "page2");
    ASSERT_TRUE(Until([] { return List("juntuan2")->GetFPCnt() == 1; }));
    Click("juntuan2", "list");
    ASSERT_TRUE(Until([] { return List("juntuan8")->GetFPCnt() == 1; }));
    // The same pattern as joining: select the applicant's row, then confirm. The entry then leaves
    // this window and appears as the second member.
    ClickRow("juntuan8", 0, "n1");
    Click("juntuan8", "ok");
    ASSERT_TRUE(Until([] { return List("juntuan8")->GetFPCnt() == 0 && List("juntuan2")->GetFPCnt() == 2; }));
    EXPECT_EQ(Caption("juntuan2", "num"), "1");

    // The institute is built with guild resources, then the first skill needs contribution.
    pMainInterface->GetDForm("juntuan8")->Close();
    Click("juntuan2", "page4");
    ClickRow("juntuan4", 1, "up");
    // 950 resources are left after this, the base for the quest's reward: 950 + 20 gives the 970
    // awaited at the end.
    ASSERT_TRUE(Until([] { return pLeague->byResearchLv == 1; }));
    EXPECT_EQ(Caption("juntuan4", "res"), "950");

    Click("juntuan4", "page5");
    const uint16_t quest = GuildPlayerGroup::kQuests[0];
    // The caption reads 3 before the quest is taken, the contribution that handing it in then
    // brings. It reads 6 once the next quest has its place.
    ASSERT_TRUE(Until([] { return Caption("juntuan5", "money") == "3"; }));
    EXPECT_TRUE(Comp("juntuan5", "bt1")->bVisible);
    EXPECT_FALSE(Comp("juntuan5", "bt2")->bVisible);
    Click("juntuan5", "bt1");
    // Waits for the button as well as the quest, since the next click needs bt2 to be shown.
    ASSERT_TRUE(Until([&] { return pChar->questCenter->GetCurQuest(quest) && Comp("juntuan5", "bt2")->bVisible; }));
    Click("juntuan5", "bt2");
    // Handing in removes the quest and sets flag 2 to the id of the next in the table, so both are
    // awaited.
    ASSERT_TRUE(Until([&] {
        return !pChar->questCenter->GetCurQuest(quest) && pChar->flagCenter->GetFlag(2) == GuildPlayerGroup::kQuests[1];
    }));
    ASSERT_TRUE(Until([] { return pLeague->GetContribute() == 3 && pLeague->dwResource == 970; }));
    EXPECT_EQ(Caption("juntuan5", "money"), "6");
}

}  // namespace
