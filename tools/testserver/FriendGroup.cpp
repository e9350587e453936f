/*
 * Handles a role's friend commands and keeps both players' screens in step with the store.
 * OnRequest reads the payload, then adding goes through _ask and _befriend, while removal and
 * gifts are done in place; the store is changed first and the packets follow from it. The asking
 * session is answered through the line, the other player through the roster, where a role without
 * a connection is skipped. A pair shares one 32-bit gift word, split into halves by id order.
 * OnDisconnected needs the closed connection to be out of the roster already, or the friends are
 * not told.
 */
#include "FriendGroup.h"

#include <cstdlib>
#include <cstring>

#include "LineServer.h"
#include "MapGroup.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"
#include "windows/social/FriendPacket.h"

namespace {

using namespace FriendPacket;

// GBK: "好友申请已发送", "没有找到该玩家", "不能添加自己为好友", "对方已经是你的好友".
const char kAsked[] = "\xba\xc3\xd3\xd1\xc9\xea\xc7\xeb\xd2\xd1\xb7\xa2\xcb\xcd";  // 好友申请已发送
const char kNobody[] = "\xc3\xbb\xd3\xd0\xd5\xd2\xb5\xbd\xb8\xc3\xcd\xe6\xbc\xd2";  // 没有找到该玩家
const char kSelf[] = "\xb2\xbb\xc4\xdc\xcc\xed\xbc\xd3\xd7\xd4\xbc\xba\xce\xaa\xba\xc3\xd3\xd1";  // 不能添加自己为好友
const char kAlready[] = "\xb6\xd4\xb7\xbd\xd2\xd1\xbe\xad\xca\xc7\xc4\xe3\xb5\xc4\xba\xc3\xd3\xd1";  // 对方已经是你的好友
// Bounds the id range in isVillager, and through it the loops that walk the village players, so
// raising it widens both at once.
constexpr int kVillagePlayers = 3;
constexpr int kSeedFriends = 0;

// Low byte first: 90000 is 0x15F90 and becomes 90 5F 01 00.
std::vector<uint8_t> u32Bytes(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The half of the pair's word that belongs to `who`: the smaller id keeps the low half.
uint32_t shiftOf(uint32_t who, uint32_t other) { return who > other ? 16 : 0; }
// The shifted word is not masked, so `bit` must lie within the low 16 bits; a higher one would
// read the other player's half when `who` has the smaller id.
bool bitOf(uint32_t word, uint32_t who, uint32_t other, uint32_t bit) {
    return (word >> shiftOf(who, other)) & bit;
}
// Sets a bit and leaves the rest of the word alone. For ids 5 and 90000, a bit of 5 stays where it
// is and the same bit of 90000 moves up by 16.
uint32_t withBit(uint32_t word, uint32_t who, uint32_t other, uint32_t bit) { return word | (bit << shiftOf(who, other)); }

// Village players have no connection and no pending requests to answer, so callers test this
// before they look in the roster or wait for consent.
bool isVillager(uint32_t id) { return id >= MapGroup::kPlayerIdBase && id < MapGroup::kPlayerIdBase + kVillagePlayers; }

// The name of the role's guild, empty without one.
std::string guildOf(TestStore& store, uint32_t id) {
    // Both lookups must succeed: a member record whose guild is gone gives an empty name too.
    TestStore::GuildMember member;
    TestStore::Guild guild;
    if (!store.FindMember(id, &member) || !store.FindGuild(member.guildId, &guild)) return "";
    return guild.name;
}

}  // namespace

FriendGroup::FriendGroup(RoleRoster& roster) : m_roster(roster) {}

uint8_t FriendGroup::Group() const { return kGroup; }

// The entry is copied out of the roster before the send. False covers both a role that is not
// connected and a send that failed.
bool FriendGroup::SendToRole(uint32_t role, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    RoleRoster::Entry to;
    return m_roster.Find(role, &to) && RoleRoster::Send(to, group, cmd, payload);
}

// A village player counts as online at all times; for a role the null argument asks for presence
// alone.
bool FriendGroup::IsOnline(uint32_t id) { return isVillager(id) || m_roster.Find(id, nullptr); }

// Eight bytes: a count of 1, then the id, in the same layout as the longer list sent on entry.
std::vector<uint8_t> FriendGroup::_onlineOne(uint32_t id) {
    std::vector<uint8_t> online = u32Bytes(1);
    const std::vector<uint8_t> bytes = u32Bytes(id);
    online.insert(online.end(), bytes.begin(), bytes.end());
    return online;
}

// The outputs are written only on success, so callers can preset defaults and keep them when the
// id is unknown. A village id is tried in the map first and falls through to the stored roles if
// the map has no such player.
bool FriendGroup::Describe(TestStore& store, uint32_t id, std::string* name, uint8_t* level, uint8_t* job,
                           uint8_t* country) {
    MapGroup::Creature c;
    if (isVillager(id) && MapGroup::OtherPlayer(id, c)) {
        *name = c.name;
        *level = c.level;
        *job = c.job;
        *country = 1;
        return true;
    }
    TestStore::Role role;
    if (id == 0 || !store.FindRole(id, &role)) return false;
    *name = role.name;
    *level = role.level;
    *job = role.job;
    *country = role.country;
    return true;
}

// The result of Describe is ignored on purpose of layout: an id that can't be described still
// gives a full record, with an empty name and level, job and country 1, so the friend list keeps
// an entry for every stored friendship it reaches.
std::vector<uint8_t> FriendGroup::FriendRecord(TestStore& store, uint32_t id, uint32_t gift) {
    const std::string home = guildOf(store, id);
    std::string name;
    uint8_t level = 1, job = 1, country = 1;
    Describe(store, id, &name, &level, &job, &country);
    PacketWriter w(kGroup, CMD_ADD, uint16_t(kFriendSize));
    w.PutU32(kFriendUin, id);
    w.PutText(kFriendName, kFriendNameWidth, name.c_str(), kFriendNameWidth);
    w.PutU8(kFriendLevel, level);
    w.PutU8(kFriendRelation, kRelationFriend);
    w.PutU32(kFriendGift, gift);
    w.PutText(kFriendHome, kFriendHomeWidth, home.c_str(), kFriendHomeWidth - 1);
    w.PutU8(kFriendJob, job);
    w.PutU8(kFriendCountry, country);
    return payloadOf(w);
}

// Unlike FriendRecord this gives an empty vector for an unknown id, and callers must test for that
// before sending.
std::vector<uint8_t> FriendGroup::SuitRecord(TestStore& store, uint32_t id) {
    std::string name;
    uint8_t level = 1, job = 1, country = 1;
    if (!Describe(store, id, &name, &level, &job, &country)) return {};
    const std::string home = guildOf(store, id);
    PacketWriter w(kGroup, CMD_REQUEST, uint16_t(kSuitSize));
    w.PutU32(kSuitUin, id);
    w.PutText(kSuitName, kSuitNameWidth, name.c_str(), kSuitNameWidth - 1);
    w.PutU8(kSuitCountry, country);
    w.PutU8(kSuitLevel, level);
    w.PutU8(kSuitJob, job);
    w.PutText(kSuitHome, kSuitHomeWidth, home.c_str(), kSuitHomeWidth - 1);
    return payloadOf(w);
}

// The + 1 keeps the terminating zero in the payload.
void FriendGroup::_tip(LineServer& line, Session& session, const char* text) {
    line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_TIP, std::vector<uint8_t>(text, text + std::strlen(text) + 1));
}

// Also reached when the pair may already be friends, as with a repeated agreement. AddFriendship
// then fails and the stored gift word replaces the argument, so gifts already given are not shown
// as lost.
void FriendGroup::_befriend(LineServer& line, Session& session, uint32_t other, uint32_t gift) {
    TestStore& store = line.World().Store();
    const uint32_t me = session.roleId;
    if (!store.AddFriendship(me, other, gift)) store.FindFriendship(me, other, &gift);
    // Requests are dropped in both directions, since both players may have asked; one left behind
    // would be shown again at the next entry.
    store.RemoveFriendRequest(me, other);
    store.RemoveFriendRequest(other, me);
    // The record goes out before the online list, so the friend is known to the client when its id
    // is marked online.
    line.Send(session, kGroup, CMD_ADD, FriendRecord(store, other, gift));
    if (IsOnline(other)) line.Send(session, kGroup, CMD_ONLINELIST, _onlineOne(other));
    // The online mark follows only if the record was delivered. A village player has nobody to
    // tell.
    if (!isVillager(other) && SendToRole(other, kGroup, CMD_ADD, FriendRecord(store, me, gift)))
        SendToRole(other, kGroup, CMD_ONLINELIST, _onlineOne(me));
}

// The order of the checks matters: self and existing friends are turned away first, a village
// player agrees without a request, and only then must the target be a stored role.
void FriendGroup::_ask(LineServer& line, Session& session, uint32_t target) {
    TestStore& store = line.World().Store();
    const uint32_t me = session.roleId;
    if (target == me) return _tip(line, session, kSelf);
    if (store.FindFriendship(me, target, nullptr)) return _tip(line, session, kAlready);
    if (isVillager(target)) return _befriend(line, session, target, 0);
    if (!store.FindRole(target, nullptr)) return _tip(line, session, kNobody);
    // The asked player may have asked first: that is an agreement.
    for (uint32_t from : store.FriendRequests(me))
        if (from == target) return _befriend(line, session, target, 0);
    // The first argument is the player being asked, the second the one asking. The target is
    // notified only when the store took the request, while the asker gets the same tip either way.
    if (store.AddFriendRequest(target, me)) {
        const std::vector<uint8_t> record = SuitRecord(store, me);
        if (!record.empty()) SendToRole(target, kGroup, CMD_REQUEST, record);
    }
    _tip(line, session, kAsked);
}

void FriendGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    TestStore& store = line.World().Store();
    // Seeding is tied to a stored mark, so a starting friend that was later removed does not come
    // back at the next entry.
    if (store.MarkSocialSeeded(role.id, kSeedFriends)) {
        // The friend's own gave bit is set, which is what CMD_TAKE looks for. For role 5 the
        // friend 90000 has the larger id, so the bit lands in the high half.
        store.AddFriendship(role.id, kFirstFriend, withBit(0, kFirstFriend, role.id, kGiftGave));
        store.AddFriendRequest(role.id, kFirstAsker);
    }
    const std::vector<TestStore::Friendship> friends = store.Friends(role.id);
    std::vector<uint8_t> list;
    std::vector<uint8_t> online;
    uint32_t listed = 0, on = 0;
    for (const TestStore::Friendship& f : friends) {
        const std::vector<uint8_t> rec = FriendRecord(store, f.other, f.gift);
        // The 2 is room for the count put in front later, keeping the payload within 65535 bytes.
        // Friends past that point are neither listed nor told that the role came online.
        if (list.size() + rec.size() + 2 > 0xffff) break;
        list.insert(list.end(), rec.begin(), rec.end());
        ++listed;
        if (f.other == role.id || !IsOnline(f.other)) continue;
        const std::vector<uint8_t> id = u32Bytes(f.other);
        online.insert(online.end(), id.begin(), id.end());
        ++on;
        // The friend sees the role come online. Not by the toggle (34): the friend's client
        // ignores it while it knows no one online, and a second entry would turn it off.
        if (!isVillager(f.other)) SendToRole(f.other, kGroup, CMD_ONLINELIST, _onlineOne(role.id));
    }
    // The list starts with a 2-byte count, the online list below with a 4-byte one. Both are
    // inserted last because the totals are known only after the loop.
    list.insert(list.begin(), {uint8_t(listed), uint8_t(listed >> 8)});
    line.Send(session, kGroup, CMD_LIST, list);
    const std::vector<uint8_t> count = u32Bytes(on);
    online.insert(online.begin(), count.begin(), count.end());
    line.Send(session, kGroup, CMD_ONLINELIST, online);
    // Showing a request does not remove it: it comes up at each entry until it is answered or the
    // pair become friends.
    for (uint32_t from : store.FriendRequests(role.id)) {
        const std::vector<uint8_t> record = SuitRecord(store, from);
        if (!record.empty()) line.Send(session, kGroup, CMD_REQUEST, record);
    }
}

void FriendGroup::OnDisconnected(LineServer& line, const Session& session) {
    // A newer connection of the role keeps it online.
    if (session.roleId == 0 || m_roster.Find(session.roleId, nullptr)) return;
    // The friends' clients hold it online (set by 35), so the toggle turns it off.
    for (const TestStore::Friendship& f : line.World().Store().Friends(session.roleId))
        if (!isVillager(f.other)) SendToRole(f.other, kGroup, CMD_ONLINE, u32Bytes(session.roleId));
}

ProtocolGroup::Answer FriendGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Commands are sorted out before the session is checked, so a foreign command is reported as
    // Unknown even when no role is in the game.
    switch (r.cmd) {
    case CMD_DELETE:
    case CMD_GIVE:
    case CMD_TAKE:
    case CMD_ADDNAME:
    case CMD_ANSWER:
    case CMD_SUITASK:
    case CMD_SUITADD:
    case CMD_REQANSWER:
        break;
    default:
        return Answer::Unknown;
    }
    if (session.roleId == 0) return Answer::Malformed;
    TestStore& store = line.World().Store();
    const uint32_t me = session.roleId;
    PacketReader in(r.payload.data(), r.payload.size());
    switch (r.cmd) {
    case CMD_ADDNAME: {
        const std::string text = in.Text(kAddNameText, kAddNameWidth);
        if (in.IsShort() || text.empty()) return Answer::Malformed;
        uint32_t target = 0;
        TestStore::Role role;
        MapGroup::Creature c;
        // A stored role's name wins over a village player's name, and both win over a number: a
        // text of digits that is some role's name finds that role, not the id.
        if (store.FindRoleByName(text, &role)) target = role.id;
        for (uint32_t id = MapGroup::kPlayerIdBase; !target && isVillager(id); ++id)
            if (MapGroup::OtherPlayer(id, c) && c.name == text) target = id;
        // Otherwise the text may be a player id.
        char* end = nullptr;
        // The whole text must be a number, so "12a" leaves `end` at the "a" and is refused. The
        // range test keeps the cast to 32 bits from changing the value.
        const unsigned long number = target ? 0 : std::strtoul(text.c_str(), &end, 10);
        if (!target && end && *end == '\0' && number > 0 && number <= 0xffffffffUL) {
            const uint32_t id = uint32_t(number);
            if (isVillager(id) || store.FindRole(id, nullptr)) target = id;
        }
        if (!target) {
            // An unknown name is a normal outcome for the player, so it is answered with a tip and
            // not reported as malformed.
            _tip(line, session, kNobody);
            return Answer::Handled;
        }
        _ask(line, session, target);
        return Answer::Handled;
    }
    case CMD_SUITADD: {
        const uint32_t target = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        _ask(line, session, target);
        return Answer::Handled;
    }
    case CMD_SUITASK: {
        // Six slots: village players and roles of the line that are not yet friends.
        std::vector<uint32_t> picks;
        for (uint32_t id = MapGroup::kPlayerIdBase; isVillager(id); ++id)
            if (!store.FindFriendship(me, id, nullptr)) picks.push_back(id);
        TestStore::Role self;
        const int myLine = store.FindRole(me, &self) ? self.line : 0;
        // Roles fill the places the village players left, and the size test stops at the number of
        // slots.
        for (const TestStore::Role& role : store.OtherRoles(me, myLine, 16))
            if (picks.size() < size_t(kSuitsInList) && !store.FindFriendship(me, role.id, nullptr)) picks.push_back(role.id);
        std::vector<uint8_t> out;
        for (size_t i = 0; i < size_t(kSuitsInList); ++i) {
            // Unused slots and players that can't be described become zero bytes, so the reply has
            // the same length whatever was found.
            std::vector<uint8_t> rec = i < picks.size() ? SuitRecord(store, picks[i]) : std::vector<uint8_t>();
            rec.resize(kSuitSize, 0);
            out.insert(out.end(), rec.begin(), rec.end());
        }
        line.Send(session, kGroup, CMD_SUITS, out);
        return Answer::Handled;
    }
    case CMD_REQANSWER:
    case CMD_ANSWER: {
        const bool request = r.cmd == CMD_REQANSWER;
        // The two answers differ in layout: CMD_REQANSWER has the id at 0 and the choice at 4,
        // CMD_ANSWER has the id at 4, the kind at 8 and the choice at 9.
        const uint32_t other = in.U32(request ? 0 : 4);
        const uint8_t kind = request ? kInviteFriend : in.U8(8);
        const uint8_t agree = in.U8(request ? 4 : 9);
        if (in.IsShort()) return Answer::Malformed;
        if (kind != kInviteFriend) return Answer::Handled;  // a duel answer: nothing to keep
        // A village player counts as having asked without a stored request; a role must have one,
        // or the answer changes nothing.
        bool asked = isVillager(other);
        for (uint32_t from : store.FriendRequests(me)) asked = asked || from == other;
        if (!asked) return Answer::Handled;
        // Only the value 1 agrees. Any other value drops the request, and the asker is not told.
        if (agree == 1)
            _befriend(line, session, other, 0);
        else
            store.RemoveFriendRequest(me, other);
        return Answer::Handled;
    }
    case CMD_DELETE: {
        const uint32_t other = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        // Both sides are told only if there was a friendship to remove, so a repeated delete sends
        // nothing.
        if (store.RemoveFriendship(me, other)) {
            line.Send(session, kGroup, CMD_REMOVE, u32Bytes(other));
            SendToRole(other, kGroup, CMD_REMOVE, u32Bytes(me));
        }
        return Answer::Handled;
    }
    case CMD_GIVE:
    case CMD_TAKE: {
        const uint32_t other = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        uint32_t gift = 0;
        if (!store.FindFriendship(me, other, &gift)) return Answer::Handled;
        if (r.cmd == CMD_GIVE) {
            // A second gift is ignored until the bit is cleared, and nothing in these commands
            // clears it.
            if (bitOf(gift, me, other, kGiftGave)) return Answer::Handled;
            gift = withBit(gift, me, other, kGiftGave);
            // A village friend gives back at once.
            if (isVillager(other)) gift = withBit(gift, other, me, kGiftGave);
        } else {
            // Taking needs the other's gave bit set and the role's own took bit clear. For ids 5
            // and 9, player 5 looks for the gift in the high half and marks it taken in the low
            // half.
            if (!bitOf(gift, other, me, kGiftGave) || bitOf(gift, me, other, kGiftTook)) return Answer::Handled;
            gift = withBit(gift, me, other, kGiftTook);
        }
        store.SetFriendGift(me, other, gift);
        // Both records carry the same full word; each describes the opposite player.
        std::vector<uint8_t> mine = FriendRecord(store, other, gift);
        line.Send(session, kGroup, CMD_CHANGE, mine);
        SendToRole(other, kGroup, CMD_CHANGE, FriendRecord(store, me, gift));
        return Answer::Handled;
    }
    default:
        return Answer::Unknown;
    }
}
