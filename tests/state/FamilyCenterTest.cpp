/*
 * Feeds hand-built group packets to a FamilyCenter and checks the lists, counters and player
 * fields they leave behind. Small builders lay out whole records byte by byte, Feed wraps them in
 * a packet for PacketProcess, and the assertions then read the center's lists directly. The
 * player's uin and country, set before each test, decide which member row and which legions the
 * center picks out. One test repeats the commands as literal numbers, and the last one connects to
 * a fake server to count what is really sent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "StatePackets.h"
#include "core/xnList.h"
#include "net/PacketCenter.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"

namespace FP = FamilyPacket;

namespace {

// One record is 28 bytes: 1 + 16 + 4 + 1 + 4 + 1 + 1. Members and applicants share this layout, so
// both kinds of packet are built with it; the fixed 2 comes back as byJob in the applicant test.
Bytes& Member(Bytes& b, uint32_t uin, uint8_t duty, int32_t contribute, uint8_t online, const std::string& name = "Mem") {
    return b.u8(10).text(name, 16).u32(uin).u8(duty).i32(contribute).u8(2).u8(online);
}

// One record is 47 bytes: 1 + 20 + 2 + 2 + 20 + 1 + 1.
Bytes& Legion(Bytes& b, uint8_t level, uint16_t id, uint8_t country, const std::string& leader = "Boss") {
    return b.u8(level).text("Legion" + std::to_string(id), 20).u16(id).u16(12).text(leader, 20).u8(country).u8(0);
}

// The 134-byte header that the member records follow. The count is only announced here; the caller
// appends the records, so a test can make the two disagree.
Bytes Info(uint16_t members, uint32_t homeId, uint8_t duty) {
    Bytes b;
    b.text("Wolves", 20).u8(3).u32(5000).u16(members).text("be brave", 100).u8(9).u32(homeId).u8(duty).u8(2);
    return b;
}

class FamilyCenterTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // GetDuty and GetContribute look up the member row with this uin, and the legion list
        // keeps this country, so records carrying 77 or country 1 are the ones that matter below.
        player->uin = 77;
        player->country = 1;
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload = {}) {
        PacketCopy p(FP::kGroup, cmd, payload);
        return guild.PacketProcess(p.packet);
    }
    // Neither the index nor the cast is checked, so assert nCount before using these two.
    HomeMember* MemberAt(int i) { return static_cast<HomeMember*>(guild.pListMember->pItems[i]); }
    HomeInfo* LegionAt(int i) { return static_cast<HomeInfo*>(guild.pListHome->pItems[i]); }
    FamilyCenter guild;
};

TEST_F(FamilyCenterTest, LegionInfoFillsMembersAndThePlayersLegion) {
    Bytes b = Info(3, 321, 2);
    Member(b, 5, 0, 10, 1);
    Member(b, 77, 2, 450, 1, std::string(30, 'q'));  // over-long name: cut to its field
    Member(b, 9, 1, 3, 0);
    const uint32_t marks = guild.dwUpdateCnt;
    EXPECT_EQ(Feed(FP::CMD_INFO, b), 1);
    EXPECT_STREQ(guild.szName, "Wolves");
    EXPECT_STREQ(guild.szNotice, "be brave");
    EXPECT_EQ(guild.byLv, 3);
    EXPECT_EQ(guild.dwResource, 5000u);
    EXPECT_EQ(guild.byResearchLv, 2);
    EXPECT_EQ(player->homeID, 321u);
    EXPECT_EQ(player->homeDuty, 2u);
    ASSERT_EQ(guild.pListMember->nCount, 3);
    EXPECT_EQ(std::strlen(MemberAt(1)->szName), 15u);
    EXPECT_EQ(guild.GetDuty(), 2);
    EXPECT_EQ(guild.GetContribute(), 450);
    EXPECT_EQ(guild.GetOnlineCount(), 2);
    EXPECT_GT(guild.dwUpdateCnt, marks);

    // A member count past the payload reads only the whole records that came.
    Bytes shortList = Info(40, 321, 2);
    // The header says duty 2 and this record says 3, so the 3 from GetDuty shows that the member
    // row decides. The two bytes after it begin a record that never completes and must not become
    // a member.
    Member(shortList, 77, 3, 1, 1);
    shortList.u8(1).u8(2);
    Feed(FP::CMD_INFO, shortList);
    ASSERT_EQ(guild.pListMember->nCount, 1);
    EXPECT_EQ(guild.GetDuty(), 3);
    // A short header changes nothing.
    Feed(FP::CMD_INFO, Bytes(Info(0, 1, 0)).cut(FP::kInfoMembers - 1));
    // The cut packet carried home id 1; 321 shows that a header one byte short is dropped before
    // its id is stored.
    EXPECT_EQ(player->homeID, 321u);

    // Duty changes follow the id; leaving keeps the members until the legion is gone.
    Feed(FP::CMD_DUTY, Bytes().u32(77).u8(1));
    EXPECT_EQ(guild.GetDuty(), 1);
    Feed(FP::CMD_DUTY, Bytes().u32(12345).u8(3));
    EXPECT_EQ(guild.GetDuty(), 1);
    Feed(FP::CMD_LEFT);
    EXPECT_EQ(player->homeID, 0u);
    // The row for 77 is still in the list with duty 1, so GetDuty does not depend on homeID being
    // set.
    EXPECT_EQ(guild.GetDuty(), 1);
    Feed(FP::CMD_GONE);
    EXPECT_EQ(guild.pListMember->nCount, 0);
    EXPECT_EQ(guild.szName[0], 0);
    EXPECT_EQ(guild.GetDuty(), 0);
}

TEST_F(FamilyCenterTest, LegionListKeepsTheCountrySortedAndAppliedFlags) {
    Bytes b;
    // Clear flag 1, then the count. Two of the three records are of country 1, and the higher
    // level goes first: 13 at level 4, then 11 at level 2.
    b.u8(1).u16(3);
    Legion(b, 2, 11, 1);
    Legion(b, 5, 12, 2);  // the other country
    Legion(b, 4, 13, 1, "Chief");
    Feed(FP::CMD_LEGIONS, b);
    ASSERT_EQ(guild.pListHome->nCount, 2);
    EXPECT_EQ(LegionAt(0)->wHomeID, 13);
    EXPECT_STREQ(LegionAt(0)->szLeader, "Chief");
    // Clear 0 appends; a count past the payload takes the whole records only.
    Bytes more;
    more.u8(0).u16(9);
    // Level 9 beats 4 and 2, so the appended legion moves to the front: the sort covers old and
    // new entries together.
    Legion(more, 9, 14, 1);
    more.u8(1);
    Feed(FP::CMD_LEGIONS, more);
    ASSERT_EQ(guild.pListHome->nCount, 3);
    EXPECT_EQ(LegionAt(0)->wHomeID, 14);
    // The applied flag raises only the list's own counter, by one, and leaves the general one
    // alone.
    const uint32_t listMarks = guild.dwHomeListCnt, marks = guild.dwUpdateCnt;
    Feed(FP::CMD_APPLIED, Bytes().u16(11));
    EXPECT_EQ(guild.GetHomeInfoByID(11)->byApplied, 1);
    EXPECT_EQ(guild.dwHomeListCnt, listMarks + 1);
    EXPECT_EQ(guild.dwUpdateCnt, marks);
    Feed(FP::CMD_WITHDRAWN, Bytes().u16(11));
    EXPECT_EQ(guild.GetHomeInfoByID(11)->byApplied, 0);
    EXPECT_EQ(guild.GetHomeInfoByID(0), nullptr);
    EXPECT_EQ(guild.GetHomeInfoByID(99), nullptr);
}

TEST_F(FamilyCenterTest, ApplicantsAreReplacedAndKeepOnlyTheirListFields) {
    Bytes b;
    b.i32(2);
    // Duty 3 and contribution 99 are nonzero on purpose: the zeros expected below show that the
    // center drops them for applicants.
    Member(b, 5, 3, 99, 1);
    Member(b, 6, 0, 0, 0);
    Feed(FP::CMD_APPLICANTS, b);
    ASSERT_EQ(guild.pListApply->nCount, 2);
    const HomeMember* a = static_cast<HomeMember*>(guild.pListApply->pItems[0]);
    EXPECT_EQ(a->dwUin, 5u);
    EXPECT_EQ(a->byJob, 2);
    EXPECT_EQ(a->byDuty, 0);
    EXPECT_EQ(a->nContribute, 0);
    Bytes lying;
    // A million announced, one record sent: one entry results, and the two earlier applicants are
    // gone. A negative count likewise leaves the list empty.
    lying.i32(1000000);
    Member(lying, 8, 0, 0, 0);
    Feed(FP::CMD_APPLICANTS, lying);
    EXPECT_EQ(guild.pListApply->nCount, 1);
    Feed(FP::CMD_APPLICANTS, Bytes().i32(-5));
    EXPECT_EQ(guild.pListApply->nCount, 0);
    EXPECT_EQ(Feed(FP::CMD_RESEARCH, Bytes().u8(4)), 1);
    EXPECT_EQ(guild.byResearchLv, 4);
    EXPECT_EQ(Feed(12), 1);
    EXPECT_EQ(Feed(FP::CMD_NEW_TIPS), 1);
    PacketCopy other(52, 0, {});
    EXPECT_EQ(guild.PacketProcess(other.packet), 0);
}

// The group's command numbers written out rather than taken from the layout the test server
// shares, over the records' bytes laid down in their wire order: a slip in those constants
// shows here.
TEST_F(FamilyCenterTest, TheWireMatchesTheGroupsOwnNumbers) {
    auto feed = [&](uint8_t cmd, const std::vector<uint8_t>& payload = {}) {
        PacketCopy p(51, cmd, payload);
        return guild.PacketProcess(p.packet);
    };
    Bytes info = Info(1, 321, 2);
    Member(info, 77, 2, 450, 1);
    // Checking the size first makes a wrong builder fail here and not as a puzzling value further
    // down.
    ASSERT_EQ(std::vector<uint8_t>(info).size(), 134u + 28u);
    feed(14, info);
    EXPECT_STREQ(guild.szName, "Wolves");
    EXPECT_EQ(player->homeID, 321u);
    ASSERT_EQ(guild.pListMember->nCount, 1);
    EXPECT_EQ(guild.GetContribute(), 450);
    // Integers go low byte first: 77 as four bytes, then duty 1. The legion ids below are two
    // bytes, 11 then 0.
    feed(17, {77, 0, 0, 0, 1});
    EXPECT_EQ(guild.GetDuty(), 1);
    feed(26, {4});
    EXPECT_EQ(guild.byResearchLv, 4);

    Bytes legions;
    legions.u8(1).u16(1);
    Legion(legions, 2, 11, 1);
    ASSERT_EQ(std::vector<uint8_t>(legions).size(), 3u + 47u);
    feed(15, legions);
    ASSERT_EQ(guild.pListHome->nCount, 1);
    feed(27, {11, 0});
    EXPECT_EQ(guild.GetHomeInfoByID(11)->byApplied, 1);
    feed(29, {11, 0});
    EXPECT_EQ(guild.GetHomeInfoByID(11)->byApplied, 0);

    Bytes applicants;
    applicants.i32(1);
    Member(applicants, 5, 3, 99, 1);
    feed(16, applicants);
    ASSERT_EQ(guild.pListApply->nCount, 1);
    EXPECT_EQ(static_cast<HomeMember*>(guild.pListApply->pItems[0])->dwUin, 5u);

    feed(4);
    EXPECT_EQ(player->homeID, 0u);
    feed(31);
    EXPECT_EQ(guild.pListMember->nCount, 0);
}

TEST_F(FamilyCenterTest, OnlyTheLeaderDissolves) {
    FakeGameServer server;
    ASSERT_TRUE(StartAndConnect(server));
    Bytes b = Info(1, 5, 2);
    Member(b, 77, 2, 0, 1);
    Feed(FP::CMD_INFO, b);
    guild.DissolveHome();   // a deputy: a tip, nothing sent
    // The promotion arrives by packet, so the second DissolveHome differs from the first only in
    // the duty of row 77.
    Feed(FP::CMD_DUTY, Bytes().u32(77).u8(3));
    guild.DissolveHome();
    guild.SendCmd(51, 7);   // a marker: everything before it has arrived
    ASSERT_TRUE(server.WaitForRequest(51, 7));
    EXPECT_EQ(server.CountOf(51, FP::CMD_DISSOLVE), 1u);
    // The packet center is global and outlives this test, so it is stopped and its receive times
    // are zeroed for whichever test runs next.
    g_packetCenter.Stop();
    server.Stop();
    g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
}

} // namespace
