/*
 * Takes guilds through creation, application, acceptance, removal and dissolution on the test
 * server, once with the real client as leader and otherwise between raw socket players. Requests
 * are built at the FamilyPacket offsets, and the results are read from the packets, the client's
 * pLeague lists, the store and the purse. The server hands out the guild's id, so a test must
 * first learn it from the client's homeID or the information packet before anyone can apply. An
 * applicant becomes a member only when the leader answers with its id.
 */
#include <cstring>
#include <string>
#include <vector>

#include "GuildGroup.h"
#include "RealPlayers.h"
#include "RolePurse.h"
#include "core/xnList.h"
#include "state/FamilyPacket.h"

namespace {

namespace FP = FamilyPacket;
namespace PP = PlayerPacket;
using Bytes = std::vector<uint8_t>;

// GBK: "军团名已存在", "金币不足".
const char kNameTaken[] = "\xbe\xfc\xcd\xc5\xc3\xfb\xd2\xd1\xb4\xe6\xd4\xda";
const char kNoGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";


// Option 0 pays with gold and option 1 with diamonds; the server drops other values such as 2.
PacketWriter create(const char* name, uint8_t option) {
    PacketWriter w(FP::kGroup, FP::REQ_CREATE, FP::kCreateSize);
    w.PutText(FP::kCreateName, FP::kCreateNameWidth, name, FP::kCreateNameWidth);
    w.PutU8(FP::kCreateOption, option);
    return w;
}

PacketWriter withGuild(uint8_t cmd, uint16_t id) {
    PacketWriter w(FP::kGroup, cmd, FP::kHomeIdSize);
    w.PutU16(0, id);
    return w;
}

// A member record as the guild center reads it.
Bytes memberBytes(const TestStore::Role& role, uint8_t duty, bool online) {
    // Only the payload is taken from this writer, so the command 0 has no meaning.
    PacketWriter w(FP::kGroup, 0, uint16_t(FP::kMemberSize));
    w.PutU8(FP::kMemberLevel, role.level);
    w.PutText(FP::kMemberName, FP::kMemberNameWidth, role.name.c_str());
    w.PutU32(FP::kMemberUin, role.id);
    w.PutU8(FP::kMemberDuty, duty);
    w.PutU8(FP::kMemberJob, role.job);
    w.PutU8(FP::kMemberOnline, online ? 1 : 0);
    return payloadOf(w);
}

// Record i starts i * kMemberSize past kInfoMembers. A packet too short for it gives an empty
// result, which makes the comparison fail instead of reading past the end.
Bytes memberAt(const RawGameClient::Packet& info, size_t i) {
    const size_t at = FP::kInfoMembers + i * FP::kMemberSize;
    if (info.payload.size() < at + FP::kMemberSize) return {};
    return Bytes(info.payload.begin() + long(at), info.payload.begin() + long(at + FP::kMemberSize));
}

// Searches the client's own list anew at each call and returns null while the player is not in it,
// so callers test the pointer before reading a field. The list keeps the ownership.
HomeMember* memberOf(uint32_t uin) {
    for (int i = 0; i < pLeague->pListMember->nCount; i++) {
        auto* m = static_cast<HomeMember*>(pLeague->pListMember->pItems[i]);
        if (m->dwUin == uin) return m;
    }
    return nullptr;
}

}  // namespace

class RealGuildTest : public RealPlayers {};

// The real client leads here, so the applicant, the new member and its online mark are checked in
// the lists the client itself keeps.
TEST_F(RealGuildTest, OneCreatesForGoldAnotherAppliesIsAcceptedAndBothSeeTheMembersOnline) {
    EnterWalker();
    EnterRaw(riderRaw, "rider01", rider);
    const uint32_t gold = pChar->money;
    // Client and server must agree on the gold beforehand, or the drop awaited below would prove
    // nothing about the price.
    ASSERT_EQ(gold, world->Purse().Gold(walker.id));
    PacketWriter found = create("Duskguard", 0);
    Send(found);
    // homeID is 0 while the player has no guild. The price is awaited together with it, so neither
    // is read too early.
    ASSERT_TRUE(Frames([&] { return pChar->homeID != 0 && pChar->money == gold - GuildGroup::kCreateGold; }));
    TestStore::GuildMember lead;
    ASSERT_TRUE(world->Store().FindMember(walker.id, &lead));
    EXPECT_EQ(lead.guildId, pChar->homeID);
    EXPECT_EQ(lead.duty, FP::kDutyLeader);
    // The apply request and the list carry the id in 16 bits, while the client's value is wider.
    const uint16_t guild = uint16_t(pChar->homeID);

    // Rider finds the guild in the list and applies: the leader hears of the applicant.
    ASSERT_TRUE(riderRaw.Send(FP::kGroup, FP::REQ_LIST, Bytes(11, 0)));
    RawGameClient::Packet list;
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_LEGIONS), &list));
    bool listed = false;
    PacketReader legions(list.payload.data(), list.payload.size());
    // The record count is a 16-bit value at byte 1, after a leading byte. The guild is recognised
    // by its id and its leader's name together.
    for (size_t i = 0; i < legions.U16(1); i++) {
        const size_t at = FP::kLegionListRecords + i * FP::kLegionSize;
        listed = listed || (legions.U16(at + FP::kLegionID) == guild &&
                            legions.Text(at + FP::kLegionLeader, FP::kLegionCountry - FP::kLegionLeader) == "Walker");
    }
    EXPECT_TRUE(listed);
    ASSERT_TRUE(riderRaw.Send(withGuild(FP::REQ_APPLY, guild)));
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_APPLIED, [&](PacketReader& in) { return in.U16(0) == guild; })));
    // The applicant has to reach the client's own list, which shows that the client also parsed
    // the packet.
    ASSERT_TRUE(Frames([&] {
        for (int i = 0; i < pLeague->pListApply->nCount; i++)
            if (static_cast<HomeMember*>(pLeague->pListApply->pItems[i])->dwUin == rider.id) return true;
        return false;
    }));

    // Walker accepts: Rider gets the guild's information as a member, both online.
    PacketWriter accept(FP::kGroup, FP::REQ_ANSWER, FP::kAnswerSize);
    // Value 1 accepts, and the id is the applicant's, not the leader's.
    accept.PutU16(FP::kAnswerValue, 1);
    accept.PutU32(FP::kAnswerUin, rider.id);
    Send(accept);
    RawGameClient::Packet info;
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_INFO), &info));
    PacketReader in(info.payload.data(), info.payload.size());
    EXPECT_EQ(in.Text(FP::kInfoName, FP::kInfoLevel - FP::kInfoName), "Duskguard");
    EXPECT_EQ(in.U32(FP::kInfoHomeID), guild);
    // This is the duty of the player who gets the packet: 0 for a plain member, kDutyLeader when
    // the founder receives it.
    EXPECT_EQ(in.U8(FP::kInfoDuty), 0);
    ASSERT_EQ(in.U16(FP::kInfoMemberCount), 2);
    // The order matters: the leader comes first, then the new member.
    EXPECT_EQ(memberAt(info, 0), memberBytes(walker, FP::kDutyLeader, true));
    EXPECT_EQ(memberAt(info, 1), memberBytes(rider, 0, true));
    EXPECT_TRUE(riderRaw.WaitPacket(Packet(PP::kGroup, PP::CMD_LEGION_NOTE)));
    ASSERT_TRUE(Frames([&] { return memberOf(rider.id) && memberOf(rider.id)->byOnline == 1; }));
    TestStore::GuildMember joined;
    ASSERT_TRUE(world->Store().FindMember(rider.id, &joined));
    EXPECT_EQ(joined.guildId, guild);
    // Acceptance must take the application away. Others may remain, so only Rider's id is looked
    // for.
    for (const TestStore::GuildMember& a : world->Store().ListApplications(guild)) EXPECT_NE(a.roleId, rider.id);

    // Rider goes offline: the leader's list shows it so.
    riderRaw.Close();
    // The record has to stay with its mark at 0, since losing the connection is not leaving the
    // guild.
    ASSERT_TRUE(Frames([&] { return memberOf(rider.id) && memberOf(rider.id)->byOnline == 0; }));
}

// Rider takes a name first, then Sage tries each refusal in turn before a valid creation with
// diamonds.
TEST_F(RealGuildTest, ATakenNameOrAnEmptyPurseCreatesNothingAndDiamondsBuildAGrandGuild) {
    EnterRaw(riderRaw, "rider01", rider);
    EnterRaw(sageRaw, "sage01", sage);
    ASSERT_TRUE(riderRaw.Send(create("Duskguard", 0)));
    Settled(riderRaw);
    // The name must be taken before Sage asks for it, or the first refusal below would depend on
    // timing.
    ASSERT_TRUE(riderRaw.WaitCount(FP::kGroup, FP::CMD_CREATED, 1));
    const uint32_t gold = world->Purse().Gold(sage.id);
    // Leaves the purse exactly one short of the price: with 250 gold and a price of 100, 151 is
    // paid and 99 stays.
    ASSERT_TRUE(world->Purse().PayGold(sage.id, gold - (GuildGroup::kCreateGold - 1)));
    const size_t tipsBefore = Tips(sageRaw).size();
    // Sage is short of gold here too, yet the tip expected is the one about the name, so the name
    // is checked before the purse.
    ASSERT_TRUE(sageRaw.Send(create("Duskguard", 0)));   // taken
    ASSERT_TRUE(sageRaw.Send(create("Sagehold", 0)));    // one gold short
    ASSERT_TRUE(sageRaw.Send(create("Sagehold", 2)));    // no such option: dropped
    Settled(sageRaw);
    const std::vector<std::string> tips = Tips(sageRaw);
    // Exactly two tips for three requests: the unknown option is dropped without one. Tips from
    // before, such as those at entry, are skipped by the count taken above.
    EXPECT_EQ(std::vector<std::string>(tips.begin() + long(tipsBefore), tips.end()),
              (std::vector<std::string>{kNameTaken, kNoGold}));
    EXPECT_TRUE(sageRaw.ReceivedOf(FP::kGroup, FP::CMD_CREATED).empty());
    // A refused creation must not cost anything, so the purse still holds what was left in it.
    EXPECT_EQ(world->Purse().Gold(sage.id), GuildGroup::kCreateGold - 1);
    EXPECT_FALSE(world->Store().FindMember(sage.id, nullptr));

    const uint32_t diamonds = world->Purse().Diamonds(sage.id);
    // The name refused for lack of gold is still free, as the failed attempt did not reserve it.
    ASSERT_TRUE(sageRaw.Send(create("Sagehold", 1)));
    // The packet carries the kind of value in byte 0 and then the new total, not the amount spent.
    ASSERT_TRUE(sageRaw.WaitPacket(Packet(PP::kGroup, PP::CMD_VALUE, [&](PacketReader& v) {
        return v.U8(0) == PP::VAL_RMB && v.U32(1) == diamonds - GuildGroup::kCreateDiamonds;
    })));
    RawGameClient::Packet info;
    ASSERT_TRUE(sageRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_INFO), &info));
    PacketReader in(info.payload.data(), info.payload.size());
    // Paying with diamonds starts the guild at level 2.
    EXPECT_EQ(in.U8(FP::kInfoLevel), 2);
    EXPECT_EQ(in.U8(FP::kInfoDuty), FP::kDutyLeader);
}

TEST_F(RealGuildTest, TheOfficersHearOfApplicantsAKickedMemberIsToldAndDissolvingReachesEveryMember) {
    EnterRaw(riderRaw, "rider01", rider);
    EnterRaw(sageRaw, "sage01", sage);
    ASSERT_TRUE(riderRaw.Send(create("Riverwatch", 0)));
    RawGameClient::Packet info;
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_INFO), &info));
    const uint16_t guild = uint16_t(PacketReader(info.payload.data(), info.payload.size()).U32(FP::kInfoHomeID));
    // Waits count packets since the connection, so the second round must ask for one more than the
    // first. The leader's notices run one ahead because of the seeded applicant: 2 for the first
    // join, 3 for the second. Sage's information packets match the joins, 1 and then 2.
    const auto join = [&](size_t times) {
        ASSERT_TRUE(sageRaw.Send(withGuild(FP::REQ_APPLY, guild)));
        // The leader's notice bar and applicant list hear of Sage.
        ASSERT_TRUE(riderRaw.WaitCount(FP::kGroup, FP::CMD_NEW_TIPS, times + 1));  // the seeded one first
        // The applicants can include others, so every record is searched for Sage's id; the count
        // here is 32 bits wide.
        ASSERT_TRUE(riderRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_APPLICANTS, [&](PacketReader& in) {
            for (size_t i = 0; i < in.U32(0); i++)
                if (in.U32(FP::kApplicantRecords + i * FP::kMemberSize + FP::kMemberUin) == sage.id) return true;
            return false;
        })));
        PacketWriter accept(FP::kGroup, FP::REQ_ANSWER, FP::kAnswerSize);
        accept.PutU16(FP::kAnswerValue, 1);
        accept.PutU32(FP::kAnswerUin, sage.id);
        ASSERT_TRUE(riderRaw.Send(accept));
        ASSERT_TRUE(sageRaw.WaitCount(FP::kGroup, FP::CMD_INFO, times));
        ASSERT_TRUE(world->Store().FindMember(sage.id, nullptr));
    };
    join(1);
    // The leader removes Sage: Sage is told it is out.
    PacketWriter kick(FP::kGroup, FP::REQ_LEAVE, FP::kLeaveSize);
    // The leave request with another member's id, sent by the leader, removes that member.
    kick.PutU32(FP::kLeaveUin, sage.id);
    ASSERT_TRUE(riderRaw.Send(kick));
    ASSERT_TRUE(sageRaw.WaitCount(FP::kGroup, FP::CMD_LEFT, 1));
    EXPECT_FALSE(world->Store().FindMember(sage.id, nullptr));
    // Back in, then the leader dissolves the guild: Sage hears it is gone.
    join(2);
    ASSERT_TRUE(riderRaw.Send(FP::kGroup, FP::CMD_DISSOLVE, Bytes(11, 0)));
    ASSERT_TRUE(sageRaw.WaitCount(FP::kGroup, FP::CMD_GONE, 1));
    ASSERT_TRUE(riderRaw.WaitCount(FP::kGroup, FP::CMD_GONE, 1));
    EXPECT_FALSE(world->Store().FindMember(sage.id, nullptr));
    // Dissolving ends the leader's own membership as well, not just that of the others.
    EXPECT_FALSE(world->Store().FindMember(rider.id, nullptr));
}
