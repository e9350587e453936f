/*
 * Plays the friend requests between the real client (Walker, seen through pChar) and raw socket
 * players on one test server. The helpers build whole payloads at the FriendPacket offsets, and
 * the tests match them byte for byte against what the server sends. Each step is checked where it
 * shows: in the packets a raw player got, in the client's friends map and in the server's store. A
 * player must have entered before it sends, and each check waits for the server's reaction before
 * it reads the store.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FriendGroup.h"
#include "RealPlayers.h"
#include "windows/social/FriendPacket.h"

namespace {

namespace FP = FriendPacket;
using Bytes = std::vector<uint8_t>;

// GBK: "好友申请已发送", "没有找到该玩家", "不能添加自己为好友", "对方已经是你的好友".
const char kAsked[] = "\xba\xc3\xd3\xd1\xc9\xea\xc7\xeb\xd2\xd1\xb7\xa2\xcb\xcd";
const char kNobody[] = "\xc3\xbb\xd3\xd0\xd5\xd2\xb5\xbd\xb8\xc3\xcd\xe6\xbc\xd2";
const char kSelf[] = "\xb2\xbb\xc4\xdc\xcc\xed\xbc\xd3\xd7\xd4\xbc\xba\xce\xaa\xba\xc3\xd3\xd1";
const char kAlready[] = "\xb6\xd4\xb7\xbd\xd2\xd1\xbe\xad\xca\xc7\xc4\xe3\xb5\xc4\xba\xc3\xd3\xd1";


// Lowest byte first, as the 32-bit fields travel: 258 becomes 02 01 00 00.
Bytes u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// An online list of a single friend: the count 1, then the id, eight bytes in all. Matched
// exactly, it also demands that no other friend is listed.
Bytes onlineOne(uint32_t id) {
    Bytes p = u32(1);
    const Bytes b = u32(id);
    p.insert(p.end(), b.begin(), b.end());
    return p;
}

// What the friends window reads of a real role that became a friend.
Bytes friendRecord(const TestStore::Role& role, uint32_t gift) {
    // The payload is one whole record, so a comparison also covers the bytes that no Put call here
    // sets.
    PacketWriter w(FP::kGroup, FP::CMD_ADD, uint16_t(FP::kFriendSize));
    w.PutU32(FP::kFriendUin, role.id);
    w.PutText(FP::kFriendName, FP::kFriendNameWidth, role.name.c_str());
    w.PutU8(FP::kFriendLevel, role.level);
    w.PutU8(FP::kFriendRelation, FP::kRelationFriend);
    w.PutU32(FP::kFriendGift, gift);
    w.PutU8(FP::kFriendJob, role.job);
    w.PutU8(FP::kFriendCountry, role.country);
    return payloadOf(w);
}

// The role is the one who asks, not the one who gets the packet.
Bytes requestRecord(const TestStore::Role& role) {
    PacketWriter w(FP::kGroup, FP::CMD_REQUEST, uint16_t(FP::kSuitSize));
    w.PutU32(FP::kSuitUin, role.id);
    w.PutText(FP::kSuitName, FP::kSuitNameWidth, role.name.c_str());
    w.PutU8(FP::kSuitCountry, role.country);
    w.PutU8(FP::kSuitLevel, role.level);
    w.PutU8(FP::kSuitJob, role.job);
    return payloadOf(w);
}

// The name field has a fixed width, so the payload is kAddNameSize long however short the name is.
PacketWriter addByName(const char* name) {
    PacketWriter w(FP::kGroup, FP::CMD_ADDNAME, uint16_t(FP::kAddNameSize));
    w.PutText(FP::kAddNameText, FP::kAddNameWidth, name);
    return w;
}

// Serves the requests whose payload is nothing but a four-byte id: removing a friend and asking by
// id.
PacketWriter withId(uint8_t cmd, uint32_t id) {
    PacketWriter w(FP::kGroup, cmd, 4);
    w.PutU32(0, id);
    return w;
}

// The id names the player who asked; the answering one is known by its connection. Answer 1
// agrees.
PacketWriter agree(uint32_t id, uint8_t answer) {
    PacketWriter w(FP::kGroup, FP::CMD_REQANSWER, 5);
    w.PutU32(0, id);
    w.PutU8(4, answer);
    return w;
}

// The payload is captured by value, so the match stays valid after the temporary it was built from
// is gone.
RawGameClient::Match exactly(uint8_t cmd, const Bytes& payload) {
    return [cmd, payload](const RawGameClient::Packet& p) {
        return p.group == FP::kGroup && p.cmd == cmd && p.payload == payload;
    };
}

}  // namespace

class RealFriendsTest : public RealPlayers {};

// Follows one friendship through its whole life: asked, agreed, offline, online again, removed.
// Each stage builds on the state the last one left.
TEST_F(RealFriendsTest, ARequestByNameIsAgreedAndBothSeeEachOtherComeAndGoUntilRemoved) {
    EnterWalker();
    EnterRaw(riderRaw, "rider01", rider);
    // Walker asks Rider by name: Rider's request window gets Walker's record at once.
    PacketWriter ask = addByName("Rider");
    Send(ask);
    // Sending does not wait for the server, so this packet is the sign that the request was
    // handled and the store can be read.
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(FP::CMD_REQUEST, requestRecord(walker))));
    // (The village's third player asked at Rider's first entry.)
    std::vector<uint32_t> asking = world->Store().FriendRequests(rider.id);
    // The order of the requests is not under test; sorting lets them be compared with a fixed
    // list, in which Walker's id is the lower one.
    std::sort(asking.begin(), asking.end());
    EXPECT_EQ(asking, (std::vector<uint32_t>{walker.id, FriendGroup::kFirstAsker}));

    // Rider agrees: each gets the other's record and sees it online.
    ASSERT_TRUE(riderRaw.Send(agree(walker.id, 1)));
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(FP::CMD_ADD, friendRecord(walker, 0))));
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(FP::CMD_ONLINELIST, onlineOne(walker.id))));
    // The map entry and the online mark are separate facts, so both are awaited. The client keys
    // its friends by int32_t, hence the casts.
    ASSERT_TRUE(Frames([&] { return pChar->friends.count(int32_t(rider.id)) == 1 && pChar->CheckFriendOnline(rider.id); }));
    // Indexing the map would insert an empty record for a missing id; the count awaited above
    // rules that out.
    EXPECT_STREQ(pChar->friends[int32_t(rider.id)].szName, "Rider");
    EXPECT_EQ(pChar->friends[int32_t(rider.id)].byRelation, FP::kRelationFriend);
    EXPECT_TRUE(world->Store().FindFriendship(walker.id, rider.id, nullptr));
    // Agreeing uses up Walker's request alone; the other asker's is still open.
    EXPECT_EQ(world->Store().FriendRequests(rider.id), std::vector<uint32_t>{FriendGroup::kFirstAsker});

    // Rider's connection drops: Walker sees it offline; its next entry brings it back online
    // and lists Walker as an online friend.
    riderRaw.Close();
    // Going offline clears only the online mark, and the friend itself stays in the map.
    ASSERT_TRUE(Frames([&] { return !pChar->CheckFriendOnline(rider.id); }));
    EXPECT_EQ(pChar->friends.count(int32_t(rider.id)), 1u);
    EnterRaw(riderRaw, "rider01", rider);
    ASSERT_TRUE(Frames([&] { return pChar->CheckFriendOnline(rider.id); }));
    RawGameClient::Packet list;
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_LIST), &list));
    PacketReader in(list.payload.data(), list.payload.size());
    bool listed = false;
    // A 16-bit count leads the list, so record i starts at 2 + i * kFriendSize. Walker may stand
    // at any place in it.
    for (size_t i = 0; i < in.U16(0); i++) {
        const Bytes rec(list.payload.begin() + long(2 + i * FP::kFriendSize),
                        list.payload.begin() + long(2 + (i + 1) * FP::kFriendSize));
        listed = listed || rec == friendRecord(walker, 0);
    }
    EXPECT_TRUE(listed);
    RawGameClient::Packet online;
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(FP::kGroup, FP::CMD_ONLINELIST), &online));
    PacketReader ids(online.payload.data(), online.payload.size());
    bool on = false;
    // This list has a 32-bit count, then bare ids: the first at byte 4, the second at byte 8.
    for (size_t i = 0; i < ids.U32(0); i++) on = on || ids.U32(4 + 4 * i) == walker.id;
    EXPECT_TRUE(on);

    // Walker removes Rider: both lists lose the other, and so does the store.
    PacketWriter remove = withId(FP::CMD_DELETE, rider.id);
    Send(remove);
    // Each side is told the other's id, so Rider's packet carries Walker's.
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(FP::CMD_REMOVE, u32(walker.id))));
    ASSERT_TRUE(Frames([&] { return pChar->friends.count(int32_t(rider.id)) == 0; }));
    EXPECT_FALSE(world->Store().FindFriendship(walker.id, rider.id, nullptr));
}

// Sage has not entered when the request is made, so it can only be kept in the store and delivered
// at entry.
TEST_F(RealFriendsTest, AnOfflinePlayersRequestWaitsForItsEntryAndAskingBackAgrees) {
    EnterWalker();
    PacketWriter ask = addByName("Sage");
    Send(ask);
    Answered();
    // Walker's is the only request here, because the village's own asker adds its request at
    // Sage's first entry.
    EXPECT_EQ(world->Store().FriendRequests(sage.id), std::vector<uint32_t>{walker.id});
    EnterRaw(sageRaw, "sage01", sage);
    EXPECT_TRUE(sageRaw.WaitPacket(exactly(FP::CMD_REQUEST, requestRecord(walker))));
    // Sage asks Walker in turn (by id through the recommendations): that is the agreement.
    ASSERT_TRUE(sageRaw.Send(withId(FP::CMD_SUITADD, walker.id)));
    // Neither side sent an answer packet: the request in the opposite direction completed the
    // friendship.
    ASSERT_TRUE(sageRaw.WaitPacket(exactly(FP::CMD_ADD, friendRecord(walker, 0))));
    ASSERT_TRUE(Frames([&] { return pChar->friends.count(int32_t(sage.id)) == 1 && pChar->CheckFriendOnline(sage.id); }));
    EXPECT_TRUE(world->Store().FindFriendship(walker.id, sage.id, nullptr));
}

TEST_F(RealFriendsTest, WrongNamesSelfAndFriendsAreRefusedWithATipAndShortRequestsDropped) {
    EnterRaw(riderRaw, "rider01", rider);
    EnterRaw(sageRaw, "sage01", sage);
    // Written straight into the store, so Rider never had a request open with Sage; the checks
    // below rely on that.
    ASSERT_TRUE(world->Store().AddFriendship(rider.id, sage.id, 0));
    // A cut request (one byte short) and one with no name are dropped without an answer.
    ASSERT_TRUE(riderRaw.Send(FP::kGroup, FP::CMD_ADDNAME, Bytes(FP::kAddNameSize - 1, 0)));
    ASSERT_TRUE(riderRaw.Send(FP::kGroup, FP::CMD_ADDNAME, Bytes(FP::kAddNameSize, 0)));
    ASSERT_TRUE(riderRaw.Send(FP::kGroup, FP::CMD_SUITADD, Bytes(3, 0)));
    // The table's order is both the order of sending and the order in which the tips must come.
    const struct {
        const char* name;
        const char* tip;
    } cases[] = {{"Nobody", kNobody}, {"Rider", kSelf}, {"Sage", kAlready}, {"Walker", kAsked}};
    for (const auto& c : cases) ASSERT_TRUE(riderRaw.Send(addByName(c.name)));
    Settled(riderRaw);
    std::vector<std::string> tips;
    // Other tips, such as those of the entry, are left out. A dropped request that was answered
    // with one of these four texts would still show as a fifth entry.
    for (const std::string& t : Tips(riderRaw))
        for (const auto& c : cases)
            if (t == c.tip) tips.push_back(t);
    EXPECT_EQ(tips, (std::vector<std::string>{kNobody, kSelf, kAlready, kAsked}));
    // Walker never entered in this test; a request to an offline player is stored all the same.
    EXPECT_EQ(world->Store().FriendRequests(walker.id), std::vector<uint32_t>{rider.id});
    EXPECT_EQ(world->Store().FriendRequests(sage.id), std::vector<uint32_t>{FriendGroup::kFirstAsker});
    for (const RawGameClient::Packet& p : sageRaw.ReceivedOf(FP::kGroup, FP::CMD_REQUEST))
        EXPECT_NE(p.payload, requestRecord(rider));
    // A friend request answered by someone who was never asked changes nothing.
    ASSERT_TRUE(sageRaw.Send(agree(walker.id, 1)));
    // Without this wait the check below could pass merely because the server had not read the
    // answer yet.
    Settled(sageRaw);
    EXPECT_FALSE(world->Store().FindFriendship(sage.id, walker.id, nullptr));
}
