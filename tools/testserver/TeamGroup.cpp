/*
 * Answers for teams, mail, duels, views of other players and team loot. Two kinds of team live
 * side by side: a connection's team with village players, kept in m_teams, and teams of real
 * roles, kept in m_realTeams by leader with m_leaderOf pointing each member to its leader. Entry
 * sends the welcome mail, a villager's invitation and a challenge; requests then try the real
 * teams first and fall back to the village ones. m_mutex guards these maps, and the underscore
 * helpers other than _answerLoot expect it to be held already.
 */
#include "TeamGroup.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "ItemGroup.h"
#include "LineServer.h"
#include "MapGroup.h"
#include "RolePurse.h"
#include "RoleRoster.h"
#include "ServerWorld.h"
#include "core/xnTime.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/PlayerPacket.h"
#include "windows/hud/DComDisplay.h"

namespace {

namespace PP = PlayerPacket;

// GBK: "系统", "欢迎来到杜斯米尔", "新手礼包已随信附上，请查收。", "切磋开始".
const char kSystem[] = "\xcf\xb5\xcd\xb3";  // 系统
const char kWelcome[] =
    "\xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd\xb6\xc5\xcb\xb9\xc3\xd7\xb6\xfb\xa3\xac\xd0\xc2\xca\xd6\xc0\xf1\xb0\xfc"  // 欢迎来到杜斯米尔，新手礼包
    "\xd2\xd1\xcb\xe6\xd0\xc5\xb8\xbd\xc9\xcf\xa3\xac\xc7\xeb\xb2\xe9\xca\xd5\xa1\xa3";  // 已随信附上，请查收。
const char kDuelStarts[] = "\xc7\xd0\xb4\xe8\xbf\xaa\xca\xbc";  // 切磋开始
// "你掷出了%d点，获得了战利品" (the roll follows the first part).
const char kRolled[] = "\xc4\xe3\xd6\xc0\xb3\xf6\xc1\xcb";                          // 你掷出了
const char kRolledWon[] = "\xb5\xe3\xa3\xac\xbb\xf1\xb5\xc3\xc1\xcb\xd5\xbd\xc0\xfb\xc6\xb7";  // 点，获得了战利品
// GBK: "队伍已满".
const char kTeamFull[] = "\xb6\xd3\xce\xe9\xd2\xd1\xc2\xfa";  // 队伍已满

// Counted from the moment the packet is built, so the welcome mail gets a new term each time it is
// sent.
constexpr uint32_t kMailDays = 30;
// The welcome mail's course among the store's marks of a role (after the friends 0, the
// mentoring 1 and the first seeds 2).
constexpr int kWelcomeRead = 3, kWelcomeTaken = 4, kWelcomeDeleted = 5;
constexpr uint8_t kMailUnread = 1, kMailRead = 5, kMailTaken = 6;

} // namespace

uint8_t TeamGroup::Group() const { return PP::kGroup; }

std::vector<uint8_t> TeamGroup::Mail(uint32_t id, uint8_t state, const std::string& sender, uint32_t gold,
                                     uint32_t item, uint32_t count, const std::string& text) {
    // Longer texts are cut, in bytes, so that the text and its end mark fit into kMailTextMax. The
    // packet is sized to the text it carries, with one byte more than the text for that mark.
    const size_t n = text.size() < PP::kMailTextMax - 1 ? text.size() : PP::kMailTextMax - 1;
    PacketWriter w(PP::kGroup, PP::CMD_MAIL, uint16_t(PP::kMailText + n + 1));
    w.PutU32(0, id);
    w.PutText(PP::kMailSender, PP::kMailSenderWidth, sender.c_str());
    w.PutU8(PP::kMailState, state);
    w.PutU32(PP::kMailGold, gold);
    w.PutU32(PP::kMailItemIds, item);
    w.PutU32(PP::kMailItemCounts, count);
    // 30 * 86400 = 2592000 seconds after the server's present time.
    w.PutU32(PP::kMailExpire, xnGetSecCount() + kMailDays * 86400u);
    w.PutBytes(PP::kMailText, text.data(), n);
    return payloadOf(w);
}

// One record fills one slot of the client's team list. State 2 marks the leader and 1 a member;
// uin 0 with state 0 empties the slot, as _leaveReal uses it.
std::vector<uint8_t> TeamGroup::Member(uint8_t slot, uint32_t uin, uint8_t state, uint8_t job, uint32_t level,
                                       const std::string& name, uint8_t sex) {
    PacketWriter w(PP::kGroup, PP::CMD_TEAM_MEMBER, uint16_t(PP::kTeamMember));
    w.PutU8(0, slot);
    w.PutU32(1, uin);
    w.PutU8(6, state);
    // Both hit point fields carry the same constant, so members are always shown at full health.
    w.PutU32(7, uint32_t(MapGroup::kPlayerHp));
    w.PutU32(11, uint32_t(MapGroup::kPlayerHp));
    w.PutU8(15, job);
    w.PutU32(16, level);
    w.PutText(20, PP::kTeamMemberName, name.c_str());
    w.PutU8(PP::kTeamMember - 1, sex);
    return payloadOf(w);
}

std::vector<uint8_t> TeamGroup::TeamState(uint8_t sub, uint8_t slot, const std::string& name) {
    // A leave is a short packet of three bytes with the slot last, and the name is not used; the
    // other states send the long form with the name.
    if (sub == PP::TEAM_LEFT) return {sub, 0, slot};
    PacketWriter w(PP::kGroup, PP::CMD_TEAM_STATE, uint16_t(PP::kTeamStateName + PP::kTeamMemberName));
    w.PutU8(0, sub);
    w.PutU8(PP::kTeamStateRefusedSlot, slot);
    w.PutText(PP::kTeamStateName, PP::kTeamMemberName, name.c_str());
    return payloadOf(w);
}

std::vector<uint8_t> TeamGroup::View(uint32_t uin, const std::string& name, uint8_t job, uint32_t bodySkin,
                                     const std::map<int32_t, ItemGroup::Item>& worn) {
    PacketWriter w(PP::kGroup, PP::CMD_PLAYER_VIEW, uint16_t(PP::kViewRecord));
    w.PutU32(0, uin);
    w.PutText(PP::kViewName, PP::kNameWidth, name.c_str());
    w.PutU8(28, job);
    w.PutU32(29, 1200);
    w.PutU32(33, bodySkin);
    w.PutU32(37, bodySkin + 2000);  // the job's own weapon, as the map dresses the figure
    for (const auto& piece : worn) {
        const int32_t slot = piece.first;
        // A slot outside the view would be written past the item table, so it is passed over.
        if (slot < 0 || slot >= PP::kViewSlots) continue;
        // The item id is made up from the viewed player and the slot: uin 12, slot 3 gives 123.
        const std::vector<uint8_t> data = ItemGroup::ItemData(int32_t(uin * 10u + uint32_t(slot)), piece.second);
        // Each slot has a fixed width, and a longer record would run into the next one, so such a
        // piece is left out.
        if (data.size() > PP::kViewItemWidth) continue;
        w.PutBytes(PP::kViewItems + PP::kViewItemWidth * size_t(slot), data.data(), data.size());
        w.PutU8(PP::kViewItemLens + size_t(slot), uint8_t(data.size()));
    }
    return payloadOf(w);
}

std::vector<uint8_t> TeamGroup::VillagerView(const MapGroup::Creature& c) {
    return View(c.id, c.name, c.job, c.skin, ItemGroup::Outfit(c.job, c.sex, c.level));
}

// Finds the first village player of the other sex, walking the ids up from kPlayerIdBase until one
// is unknown. The result depends on the sex alone, so the invitation sent on entry and the answer
// to it name the same villager without its being stored. With no match the first id is returned.
uint32_t TeamGroup::InviterOf(uint8_t sex) {
    MapGroup::Creature c;
    // Both sides are compared with 1, so every value other than 1 counts as the same sex.
    for (uint32_t id = MapGroup::kPlayerIdBase; MapGroup::OtherPlayer(id, c); ++id)
        if ((c.sex == 1) != (sex == 1)) return id;
    return MapGroup::kPlayerIdBase;
}

void TeamGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_teams[session.connection] = Team{role, {}};
        // Set before _leaveReal, because sendToRole sends nothing while m_world is null.
        m_world = &line.World();
        // A client enters with an empty team: a team it was in goes on without it.
        _leaveReal(role.id);
        // The villager's invitation stands as the pending one until a real role's invitation
        // overwrites it.
        m_invitedBy[role.id] = InviterOf(role.sex);
    }
    TestStore& store = line.World().Store();
    if (!store.SocialSeeded(role.id, kWelcomeDeleted)) {
        // Taken outranks read and read outranks unread. A taken mail is still listed on later
        // entries, but with gold, item and count 0, while a deleted one is not sent again.
        const bool taken = store.SocialSeeded(role.id, kWelcomeTaken);
        const uint8_t state = taken ? kMailTaken : store.SocialSeeded(role.id, kWelcomeRead) ? kMailRead : kMailUnread;
        line.Send(session, PP::kGroup, PP::CMD_MAIL,
                  Mail(kWelcomeMail, state, kSystem, taken ? 0 : kWelcomeGold, taken ? 0 : uint32_t(kWelcomeItem),
                       taken ? 0 : uint32_t(kWelcomeCount), kWelcome));
    }
    MapGroup::Creature inviter, challenger;
    if (MapGroup::OtherPlayer(InviterOf(role.sex), inviter))
        line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_INVITED, 0, inviter.name));
    if (MapGroup::OtherPlayer(kChallenger, challenger)) {
        PacketWriter w(PP::kGroup, PP::CMD_DUEL_REQUEST, uint16_t(PP::kNameWidth));
        w.PutText(0, PP::kNameWidth, challenger.name.c_str());
        line.Send(session, PP::kGroup, PP::CMD_DUEL_REQUEST, payloadOf(w));
    }
}

// The same role and item always roll the same number, from 1 to 100. The products wrap at 32 bits
// by design of unsigned arithmetic. Role 1 and item 1 give 2654435761 + 40503 = 2654476264, whose
// last two digits 64 make a roll of 65.
int TeamGroup::LootRoll(uint32_t roleId, uint32_t item) { return int((roleId * 2654435761u + item * 40503u) % 100u) + 1; }

void TeamGroup::OnKill(LineServer& line, const Session& session) {
    // Members takes and releases m_mutex itself, so it is asked before the lock below. It knows
    // the village members, so a connection whose team has none of them gets no loot, even when its
    // role is in a team of real roles.
    if (!line.World().TeamLoot() || Members(session.connection).empty()) return;
    PacketWriter shown(PP::kGroup, PP::CMD_LOOT_SHOWN, 2);
    shown.PutU16(0, uint16_t(kLootItem));
    line.Send(session, PP::kGroup, PP::CMD_LOOT_SHOWN, payloadOf(shown));
    PacketWriter offer(PP::kGroup, PP::CMD_TEAM_LOOT, 4);
    offer.PutU32(0, uint32_t(kLootItem));
    line.Send(session, PP::kGroup, PP::CMD_TEAM_LOOT, payloadOf(offer));
    std::lock_guard<std::mutex> lock(m_mutex);
    // One entry for each offer: after two kills the same item stands twice and can be answered
    // twice.
    m_loot[session.connection].push_back(uint32_t(kLootItem));
}

// Locks m_mutex by itself, so it must be called without it; OnRequest branches here before taking
// the lock.
ProtocolGroup::Answer TeamGroup::_answerLoot(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    const uint8_t answer = in.U8(0);
    // The answer is byte 0 and the item starts at byte 5, so a request needs 9 bytes; bytes 1 to 4
    // are not looked at.
    const uint32_t item = in.U32(5);
    if (in.IsShort() || session.roleId == 0) return Answer::Malformed;
    {
        // Only a piece offered to this connection is answered, once.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint32_t>& offered = m_loot[session.connection];
        auto it = std::find(offered.begin(), offered.end(), item);
        if (it == offered.end()) return Answer::Malformed;
        // Erased before the answer is looked at, so a pass uses up the offer just as a roll does.
        offered.erase(it);
    }
    // 1 is a roll, and anything else passes on the piece. There is no rival roll: whoever rolls is
    // told the number and gets the piece.
    if (answer != 1) return Answer::Handled;
    const std::string tip = kRolled + std::to_string(LootRoll(session.roleId, item)) + kRolledWon;
    // The range ends one past the text to send its terminating zero too.
    line.Send(session, PP::kGroup, PP::CMD_TIP, std::vector<uint8_t>(tip.c_str(), tip.c_str() + tip.size() + 1));
    if (m_items) {
        std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
        ItemGroup::Item piece;
        // The low 16 bits are the item's base, the same width CMD_LOOT_SHOWN has for it.
        piece.base = int32_t(item & 0xFFFF);
        piece.count = 1;
        m_items->GiveItem(session.roleId, piece, &records);
        for (const auto& rec : records) line.Send(session, AmzDataManager::kGroup, rec.first, rec.second);
    }
    return Answer::Handled;
}

// Gives a copy taken under the lock, empty for an unknown connection. Callers must not hold
// m_mutex.
std::vector<uint32_t> TeamGroup::Members(int connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_teams.find(connection);
    return found == m_teams.end() ? std::vector<uint32_t>() : found->second.members;
}

void TeamGroup::_join(LineServer& line, Session& session, Team& team, uint32_t leader) {
    // Slot 0 is the leader; the role and the village members follow.
    std::vector<std::vector<uint8_t>> records;
    // Slots are numbered in the order of the records. Under a village leader the leader is 0, the
    // role 1 and the others follow from 2; when the role leads, it is 0 and the villagers start at
    // 1.
    uint8_t slot = 0;
    const TestStore::Role& r = team.role;
    MapGroup::Creature c;
    if (leader != r.id && MapGroup::OtherPlayer(leader, c))
        records.push_back(Member(slot++, c.id, 2, c.job, c.level, c.name, c.sex));
    records.push_back(Member(slot++, r.id, leader == r.id ? 2 : 1, r.job, r.level, r.name, r.sex));
    // The leader is among the members when a villager's invitation was accepted, so it is skipped
    // here to keep it from showing twice.
    for (uint32_t id : team.members)
        if (id != leader && MapGroup::OtherPlayer(id, c)) records.push_back(Member(slot++, c.id, 1, c.job, c.level, c.name, c.sex));
    for (const auto& rec : records) line.Send(session, PP::kGroup, PP::CMD_TEAM_MEMBER, rec);
}

void TeamGroup::WelcomeDeleted(TestStore& store, uint32_t roleId) { store.MarkSocialSeeded(roleId, kWelcomeDeleted); }

// Runs with m_mutex held by OnRequest. Reading and deleting return from inside the switch, so only
// a take reaches the code after it.
ProtocolGroup::Answer TeamGroup::_welcome(LineServer& line, Session& session, uint8_t cmd) {
    TestStore& store = line.World().Store();
    const uint32_t role = session.roleId;
    // Once deleted, the mail can no longer be read, taken or deleted again; each of these is
    // answered as malformed.
    if (store.SocialSeeded(role, kWelcomeDeleted)) return Answer::Malformed;
    std::vector<uint8_t> id(4, 0);
    id[0] = uint8_t(kWelcomeMail);
    switch (cmd) {
    case PP::REQ_READ_MAIL:
        store.MarkSocialSeeded(role, kWelcomeRead);
        return Answer::Handled;
    case PP::REQ_DELETE_MAIL:
        WelcomeDeleted(store, role);
        line.Send(session, PP::kGroup, PP::CMD_MAIL_DELETED, id);
        return Answer::Handled;
    default:
        break;
    }
    // The gift is paid once: a second take finds the mail empty.
    if (!store.MarkSocialSeeded(role, kWelcomeTaken)) return Answer::Handled;
    // The item and the gold are independent: without an item group or a purse that half of the
    // gift is skipped, and the mail still counts as taken.
    if (m_items) {
        std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
        ItemGroup::Item gift;
        gift.base = kWelcomeItem;
        gift.count = kWelcomeCount;
        m_items->GiveItem(role, gift, &records);
        for (const auto& rec : records) line.Send(session, AmzDataManager::kGroup, rec.first, rec.second);
    }
    if (m_purse) {
        PacketWriter w(PP::kGroup, PP::CMD_VALUE, 5);
        w.PutU8(0, PP::VAL_MONEY);
        // The client is sent the role's new total, not the amount of the gift.
        w.PutU32(1, m_purse->AddGold(role, kWelcomeGold));
        line.Send(session, PP::kGroup, PP::CMD_VALUE, payloadOf(w));
    }
    line.Send(session, PP::kGroup, PP::CMD_MAIL_TAKEN, id);
    return Answer::Handled;
}

ProtocolGroup::Answer TeamGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    // Sorts the commands before any lock is taken: foreign ones are left as Unknown, and the loot
    // answer goes to a method that locks for itself. A new command has to be added both here and
    // in the switch below.
    switch (r.cmd) {
    case PP::REQ_INVITE:
    case PP::REQ_TEAM_STATE:
    case PP::REQ_DUEL_ANSWER:
    case PP::REQ_VIEW_PLAYER:
    case PP::REQ_TAKE_MAIL:
    case PP::REQ_READ_MAIL:
    case PP::REQ_DELETE_MAIL:
    case PP::REQ_DELETE_MAILS:
        break;
    case kLootAnswer:
        return _answerLoot(line, session, r);
    default:
        return Answer::Unknown;
    }
    // Held to the end of the request, sends included. The mutex is not recursive, so nothing
    // called from here on may use Members, TeamOf or _answerLoot.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_teams.find(session.connection);
    // A connection has a team record from its role's entry on; before that none of these requests
    // makes sense.
    if (found == m_teams.end() || session.roleId == 0) return Answer::Malformed;
    Team& team = found->second;
    MapGroup::Creature c;
    switch (r.cmd) {
    case PP::REQ_INVITE: {
        const uint32_t id = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        // Village ids are tried first and accept at once. Any other id is looked for among the
        // real roles, where the answer comes later from the invited client.
        if (!MapGroup::OtherPlayer(id, c)) {
            if (_inviteReal(line, team.role, id)) return Answer::Handled;
            // Nobody by that id: the invitation is refused for the slot the client booked.
            line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_REFUSED, 1, "?"));
            return Answer::Handled;
        }
        bool already = false;
        for (uint32_t m : team.members) already = already || m == id;
        // The role itself takes one of the kTeamSlots, so at most kTeamSlots - 1 villagers are
        // kept.
        if (!already && team.members.size() < size_t(PP::kTeamSlots - 1)) team.members.push_back(id);
        line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_JOINED, 0, c.name));
        _join(line, session, team, team.role.id);
        return Answer::Handled;
    }
    case PP::REQ_TEAM_STATE: {
        const uint8_t state = in.U8(0);
        if (in.IsShort()) return Answer::Malformed;
        // A pending invitation of a real role is answered first. _answerReal returns false when
        // the pending one is a villager's or there is none, and the village branch below then
        // takes over.
        if (state == PP::TEAM_JOINED || state == PP::TEAM_REFUSED) {
            if (_answerReal(line, team.role, state == PP::TEAM_JOINED)) return Answer::Handled;
        } else if (state == PP::TEAM_LEFT && _leaveReal(team.role.id)) {
            return Answer::Handled;
        }
        // Worked out again instead of remembered, which gives the villager named on entry.
        // Refusing that villager changes nothing and sends nothing.
        const uint32_t inviter = InviterOf(team.role.sex);
        if (state == PP::TEAM_JOINED && MapGroup::OtherPlayer(inviter, c)) {
            // Accepting replaces the members gathered so far: the team starts again with the
            // inviter as leader.
            team.members = {inviter};
            line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_JOINED, 0, team.role.name));
            _join(line, session, team, inviter);
        } else if (state == PP::TEAM_LEFT) {
            // The role's own slot: the client empties its whole team.
            const uint8_t mySlot = team.members.size() && team.members[0] == inviter ? 1 : 0;
            team.members.clear();
            line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_LEFT, mySlot, ""));
        }
        return Answer::Handled;
    }
    case PP::REQ_DUEL_ANSWER: {
        const uint8_t accept = in.U8(0);
        if (in.IsShort()) return Answer::Malformed;
        // sizeof counts the terminating zero, which goes out with the text. A refusal is taken
        // without an answer.
        if (accept == 1) line.Send(session, PP::kGroup, PP::CMD_TIP, std::vector<uint8_t>(kDuelStarts, kDuelStarts + sizeof kDuelStarts));
        return Answer::Handled;
    }
    case PP::REQ_VIEW_PLAYER: {
        const uint32_t id = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        RoleRoster::Entry other;
        // An id that is neither a villager nor a role in the game is handled without a packet.
        if (MapGroup::OtherPlayer(id, c)) {
            line.Send(session, PP::kGroup, PP::CMD_PLAYER_VIEW, VillagerView(c));
        } else if (m_items && line.World().Roster().Find(id, &other)) {
            // A real player in the game: what its bag wears.
            line.Send(session, PP::kGroup, PP::CMD_PLAYER_VIEW,
                      View(other.roleId, other.name, other.job, uint32_t(DefaultBodySkin(other.job, other.sex)),
                           m_items->Worn(other.roleId)));
        }
        return Answer::Handled;
    }
    case PP::REQ_TAKE_MAIL:
    case PP::REQ_READ_MAIL:
    case PP::REQ_DELETE_MAIL: {
        const uint32_t id = in.U32(0);
        if (in.IsShort() || id != kWelcomeMail || session.roleId == 0) return Answer::Malformed;
        return _welcome(line, session, r.cmd);
    }
    case PP::REQ_DELETE_MAILS: {
        const uint16_t n = in.U16(0);
        // The count is checked against the payload before the ids are read or copied: 3 mails need
        // 3 * 4 + 2 = 14 bytes.
        if (in.IsShort() || size_t(n) * 4 + 2 > r.payload.size()) return Answer::Malformed;
        for (size_t i = 0; i < n; ++i)
            if (in.U32(2 + 4 * i) == kWelcomeMail) WelcomeDeleted(line.World().Store(), session.roleId);
        // The count and ids are sent back as they came, and bytes after them are dropped. Ids
        // other than the welcome mail's are confirmed too, though nothing is stored for them.
        line.Send(session, PP::kGroup, PP::CMD_MAILS_DELETED,
                  std::vector<uint8_t>(r.payload.begin(), r.payload.begin() + 2 + 4 * size_t(n)));
        return Answer::Handled;
    }
    default:
        return Answer::Unknown;
    }
}

void TeamGroup::OnDisconnected(LineServer&, const Session& session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Goes through the normal leave, so the remaining members' clients empty the slot and a new
    // leader is chosen if needed.
    _leaveReal(session.roleId);
    m_loot.erase(session.connection);
    m_invitedBy.erase(session.roleId);
    // Invitations the role had sent are withdrawn as well, so nobody can accept one from a role
    // that has left. erase returns the next entry, which keeps the loop valid.
    for (auto it = m_invitedBy.begin(); it != m_invitedBy.end();)
        it = it->second == session.roleId ? m_invitedBy.erase(it) : std::next(it);
}

// Lists the real team of a role, itself included and the leader first, with empty slots left out;
// a role in no real team gets an empty list. Takes m_mutex, so it is not for use inside the
// request handlers.
std::vector<uint32_t> TeamGroup::TeamOf(uint32_t roleId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint32_t> out;
    auto leader = m_leaderOf.find(roleId);
    if (leader == m_leaderOf.end()) return out;
    for (uint32_t id : m_realTeams[leader->second])
        if (id) out.push_back(id);
    return out;
}

namespace {

// False when there is no world yet or the role is not in the game. The team code ignores the
// result, so members who are offline simply miss the packet.
bool sendToRole(ServerWorld* world, uint32_t roleId, uint8_t cmd, const std::vector<uint8_t>& payload) {
    RoleRoster::Entry to;
    return world && world->Roster().Find(roleId, &to) && RoleRoster::Send(to, PP::kGroup, cmd, payload);
}

} // namespace

// True means the request is dealt with, not that an invitation went out. False is for the role
// itself or an id not in the game, and the caller then sends the refusal.
bool TeamGroup::_inviteReal(LineServer& line, const TestStore::Role& from, uint32_t to) {
    RoleRoster::Entry invited;
    if (to == from.id || !line.World().Roster().Find(to, &invited)) return false;
    auto team = m_leaderOf.find(from.id);
    // Both are in the same team already: nothing is sent and the invited role's pending invitation
    // stays as it was.
    if (team != m_leaderOf.end() && m_leaderOf.count(to) && m_leaderOf[to] == team->second) return true;
    // A role has one pending invitation, and the latest wins over an earlier one or the villager's
    // from entry.
    m_invitedBy[to] = from.id;
    line.World().Log("team: role %u invites role %u", unsigned(from.id), unsigned(to));
    RoleRoster::Send(invited, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_INVITED, 0, from.name));
    return true;
}

bool TeamGroup::_answerReal(LineServer& line, const TestStore::Role& role, bool accept) {
    auto invite = m_invitedBy.find(role.id);
    MapGroup::Creature villager;
    if (invite == m_invitedBy.end() || MapGroup::OtherPlayer(invite->second, villager)) return false;
    // Copied out before the erase, which ends the life of the iterator. Erasing first also means
    // an invitation can be answered once, whatever happens below.
    const uint32_t from = invite->second;
    m_invitedBy.erase(invite);
    // Roles that left the game cannot lead or be told anything, so the answer ends here without a
    // team.
    if (!line.World().Roster().Find(from, nullptr)) {
        line.World().Log("team: role %u answered role %u, who is gone", unsigned(role.id), unsigned(from));
        return true;
    }
    const auto inviterTeam = m_leaderOf.find(from);
    // The inviter need not be the leader: if role 5 belongs to the team of role 3, accepting role
    // 5 joins the team of role 3.
    const uint32_t leader = inviterTeam != m_leaderOf.end() ? inviterTeam->second : from;
    Slots& slots = m_realTeams[leader];
    if (slots.empty()) slots = Slots(PP::kTeamSlots, 0);
    // A new team gets its inviter as leader in slot 0 even before the answer is looked at, so that
    // the search for a free slot counts it and starts a fresh team's guests at slot 1.
    if (!slots[0]) {
        slots[0] = from;
        m_leaderOf[from] = from;
    }
    size_t free = 0;
    while (free < slots.size() && slots[free]) ++free;
    if (!accept) {
        // The slot the inviter's client booked for the invitation: the first free one.
        sendToRole(m_world, from, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_REFUSED, uint8_t(free), role.name));
        if (free == 1) {  // nobody but the inviter: no team after all
            m_leaderOf.erase(from);
            m_realTeams.erase(leader);
        }
        return true;
    }
    auto mine = m_leaderOf.find(role.id);
    // Already in this team, so a second acceptance must not seat the role twice.
    if (mine != m_leaderOf.end() && mine->second == leader) return true;
    // Tested before the old team is left, so a role that finds no room keeps the team it had.
    if (free == slots.size()) {
        sendToRole(m_world, role.id, PP::CMD_TIP, std::vector<uint8_t>(kTeamFull, kTeamFull + sizeof kTeamFull));
        return true;
    }
    // A role belongs to one real team at a time. Leaving first lets its old team be told and its
    // m_leaderOf entry go before the new one is written.
    if (mine != m_leaderOf.end()) _leaveReal(role.id);
    Slots& team = m_realTeams[leader];  // the old team's leave leaves this one in place
    team[free] = role.id;
    m_leaderOf[role.id] = leader;
    line.World().Log("team: role %u joins the team of role %u", unsigned(role.id), unsigned(leader));
    // Everyone, the newcomer included, first hears the name of who joined and then gets the full
    // list, which is how the newcomer learns of the others.
    for (uint32_t id : team)
        if (id) sendToRole(m_world, id, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_JOINED, 0, role.name));
    _sendRecords(team);
    return true;
}

// Takes a role out of its real team and repairs what remains; false when it is in none. Example:
// in {7, 8, 0, 9} role 7 leaves, so all are told that slot 0 empties. Role 8 moves from slot 1 to
// slot 0, giving {8, 0, 0, 9}, and the team is kept under 8 from then on.
bool TeamGroup::_leaveReal(uint32_t roleId) {
    auto found = m_leaderOf.find(roleId);
    if (found == m_leaderOf.end()) return false;
    const uint32_t leader = found->second;
    // A copy, because the entry is erased below and the team may come back under another leader's
    // id.
    Slots slots = m_realTeams[leader];
    size_t at = 0;
    while (at < slots.size() && slots[at] != roleId) ++at;
    // Every client clears the leaver's slot; the leaver's own clears its whole team.
    for (uint32_t id : slots)
        if (id) sendToRole(m_world, id, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_LEFT, uint8_t(at), ""));
    // Cleared after the messages above, so that the leaver was still among those told.
    if (at < slots.size()) slots[at] = 0;
    m_leaderOf.erase(found);
    // The entry goes in every case; a team that still has two members or more is put back at the
    // end.
    m_realTeams.erase(leader);
    size_t left = 0, last = 0;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) ++left, last = i;
    if (left == 1) {
        // A team of one is no team: the last member's client empties it too.
        sendToRole(m_world, slots[last], PP::CMD_TEAM_STATE, TeamState(PP::TEAM_LEFT, uint8_t(last), ""));
        m_leaderOf.erase(slots[last]);
        return true;
    }
    if (left == 0) return true;
    if (!slots[0]) {
        // The leader left: the next member leads from slot 0 and its old slot empties.
        for (size_t i = 1; i < slots.size(); ++i)
            if (slots[i]) {
                slots[0] = slots[i];
                slots[i] = 0;
                // The list sent at the end holds occupied slots only, so the slot the new leader
                // came from has to be emptied by a record of its own.
                for (uint32_t id : slots)
                    if (id) sendToRole(m_world, id, PP::CMD_TEAM_MEMBER, Member(uint8_t(i), 0, 0, 0, 0, "", 0));
                break;
            }
    }
    // Slot 0 always holds the leader, and its id is the team's key. Both maps are rewritten
    // together, since a member still pointing to the old leader would look up a team that is gone.
    m_realTeams[slots[0]] = slots;
    for (uint32_t id : slots)
        if (id) m_leaderOf[id] = slots[0];
    _sendRecords(slots);
    return true;
}

// Prefers the role as it stands in the game and falls back to the stored one. A role found in
// neither still gets a record, with job 1, level 1 and no name, so that its slot does not look
// empty.
std::vector<uint8_t> TeamGroup::_record(uint8_t slot, uint32_t roleId, bool leader) {
    RoleRoster::Entry e;
    if (m_world && m_world->Roster().Find(roleId, &e))
        return Member(slot, roleId, leader ? 2 : 1, e.job, e.level, e.name, e.sex);
    TestStore::Role r;
    if (m_world && m_world->Store().FindRole(roleId, &r))
        return Member(slot, roleId, leader ? 2 : 1, r.job, r.level, r.name, r.sex);
    return Member(slot, roleId, leader ? 2 : 1, 1, 1, "", 0);
}

// Sends each member the record of every occupied slot, its own included. The records are built
// once and are the same for all. Empty slots are not sent, so a client clears those only through
// the leave messages or an empty record.
void TeamGroup::_sendRecords(const Slots& slots) {
    std::vector<std::vector<uint8_t>> records;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) records.push_back(_record(uint8_t(i), slots[i], i == 0));
    for (uint32_t id : slots)
        if (id)
            for (const auto& rec : records) sendToRole(m_world, id, PP::CMD_TEAM_MEMBER, rec);
}
