#include "TeamGroup.h"

#include <cstring>
#include <ctime>

#include "LineServer.h"
#include "MapGroup.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"

namespace {

namespace PP = PlayerPacket;

// GBK: "系统", "欢迎来到杜斯米尔", "新手礼包已随信附上，请查收。", "切磋开始".
const char kSystem[] = "\xcf\xb5\xcd\xb3";
const char kWelcome[] =
    "\xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd\xb6\xc5\xcb\xb9\xc3\xd7\xb6\xfb\xa3\xac\xd0\xc2\xca\xd6\xc0\xf1\xb0\xfc"
    "\xd2\xd1\xcb\xe6\xd0\xc5\xb8\xbd\xc9\xcf\xa3\xac\xc7\xeb\xb2\xe9\xca\xd5\xa1\xa3";
const char kDuelStarts[] = "\xc7\xd0\xb4\xe8\xbf\xaa\xca\xbc";

constexpr uint32_t kWelcomeGold = 500;
constexpr uint32_t kWelcomeItem = 30001;
constexpr uint32_t kMailDays = 30;

std::vector<uint8_t> payloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

} // namespace

uint8_t TeamGroup::Group() const { return PP::kGroup; }

std::vector<uint8_t> TeamGroup::Mail(uint32_t id, uint8_t state, const std::string& sender, uint32_t gold,
                                     uint32_t item, uint32_t count, const std::string& text) {
    const size_t n = text.size() < PP::kMailTextMax - 1 ? text.size() : PP::kMailTextMax - 1;
    PacketWriter w(PP::kGroup, PP::CMD_MAIL, uint16_t(PP::kMailText + n + 1));
    w.PutU32(0, id);
    w.PutText(PP::kMailSender, PP::kMailSenderWidth, sender.c_str());
    w.PutU8(PP::kMailState, state);
    w.PutU32(PP::kMailGold, gold);
    w.PutU32(PP::kMailItemIds, item);
    w.PutU32(PP::kMailItemCounts, count);
    w.PutU32(PP::kMailExpire, uint32_t(std::time(nullptr)) + kMailDays * 86400u);
    w.PutBytes(PP::kMailText, text.data(), n);
    return payloadOf(w);
}

std::vector<uint8_t> TeamGroup::Member(uint8_t slot, uint32_t uin, uint8_t state, uint8_t job, uint32_t level,
                                       const std::string& name, uint8_t sex) {
    PacketWriter w(PP::kGroup, PP::CMD_TEAM_MEMBER, uint16_t(PP::kTeamMember));
    w.PutU8(0, slot);
    w.PutU32(1, uin);
    w.PutU8(6, state);
    w.PutU32(7, uint32_t(MapGroup::kPlayerHp));
    w.PutU32(11, uint32_t(MapGroup::kPlayerHp));
    w.PutU8(15, job);
    w.PutU32(16, level);
    w.PutText(20, PP::kTeamMemberName, name.c_str());
    w.PutU8(PP::kTeamMember - 1, sex);
    return payloadOf(w);
}

std::vector<uint8_t> TeamGroup::TeamState(uint8_t sub, uint8_t slot, const std::string& name) {
    if (sub == PP::TEAM_LEFT) return {sub, 0, slot};
    PacketWriter w(PP::kGroup, PP::CMD_TEAM_STATE, uint16_t(PP::kTeamStateName + PP::kTeamMemberName));
    w.PutU8(0, sub);
    w.PutU8(PP::kTeamStateRefusedSlot, slot);
    w.PutText(PP::kTeamStateName, PP::kTeamMemberName, name.c_str());
    return payloadOf(w);
}

std::vector<uint8_t> TeamGroup::View(uint32_t uin, const std::string& name, uint8_t job, uint32_t bodySkin) {
    PacketWriter w(PP::kGroup, PP::CMD_PLAYER_VIEW, uint16_t(PP::kViewRecord));
    w.PutU32(0, uin);
    w.PutText(PP::kViewName, PP::kNameWidth, name.c_str());
    w.PutU8(28, job);
    w.PutU32(29, 1200);
    w.PutU32(33, bodySkin);
    return payloadOf(w);
}

void TeamGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_teams[session.connection] = Team{role, {}};
    }
    line.Send(session, PP::kGroup, PP::CMD_MAIL,
              Mail(kWelcomeMail, 1, kSystem, kWelcomeGold, kWelcomeItem, 2, kWelcome));
    MapGroup::Creature inviter, challenger;
    if (MapGroup::OtherPlayer(kInviter, inviter))
        line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_INVITED, 0, inviter.name));
    if (MapGroup::OtherPlayer(kChallenger, challenger)) {
        PacketWriter w(PP::kGroup, PP::CMD_DUEL_REQUEST, uint16_t(PP::kNameWidth));
        w.PutText(0, PP::kNameWidth, challenger.name.c_str());
        line.Send(session, PP::kGroup, PP::CMD_DUEL_REQUEST, payloadOf(w));
    }
}

std::vector<uint32_t> TeamGroup::Members(int connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_teams.find(connection);
    return found == m_teams.end() ? std::vector<uint32_t>() : found->second.members;
}

void TeamGroup::_join(LineServer& line, Session& session, Team& team, uint32_t leader) {
    // Slot 0 is the leader; the role and the village members follow.
    std::vector<std::vector<uint8_t>> records;
    uint8_t slot = 0;
    const TestStore::Role& r = team.role;
    MapGroup::Creature c;
    if (leader != r.id && MapGroup::OtherPlayer(leader, c))
        records.push_back(Member(slot++, c.id, 2, c.job, c.level, c.name, c.sex));
    records.push_back(Member(slot++, r.id, leader == r.id ? 2 : 1, r.job, r.level, r.name, r.sex));
    for (uint32_t id : team.members)
        if (id != leader && MapGroup::OtherPlayer(id, c)) records.push_back(Member(slot++, c.id, 1, c.job, c.level, c.name, c.sex));
    for (const auto& rec : records) line.Send(session, PP::kGroup, PP::CMD_TEAM_MEMBER, rec);
}

ProtocolGroup::Answer TeamGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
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
    default:
        return Answer::Unknown;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_teams.find(session.connection);
    if (found == m_teams.end() || session.roleId == 0) return Answer::Malformed;
    Team& team = found->second;
    MapGroup::Creature c;
    switch (r.cmd) {
    case PP::REQ_INVITE: {
        const uint32_t id = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        if (!MapGroup::OtherPlayer(id, c)) {
            // Nobody by that id: the invitation is refused for the slot the client booked.
            line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_REFUSED, 1, "?"));
            return Answer::Handled;
        }
        bool already = false;
        for (uint32_t m : team.members) already = already || m == id;
        if (!already && team.members.size() < size_t(PP::kTeamSlots - 1)) team.members.push_back(id);
        line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_JOINED, 0, c.name));
        _join(line, session, team, team.role.id);
        return Answer::Handled;
    }
    case PP::REQ_TEAM_STATE: {
        const uint8_t state = in.U8(0);
        if (in.IsShort()) return Answer::Malformed;
        if (state == PP::TEAM_JOINED && MapGroup::OtherPlayer(kInviter, c)) {
            team.members = {kInviter};
            line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_JOINED, 0, team.role.name));
            _join(line, session, team, kInviter);
        } else if (state == PP::TEAM_LEFT) {
            // The role's own slot: the client empties its whole team.
            const uint8_t mySlot = team.members.size() && team.members[0] == kInviter ? 1 : 0;
            team.members.clear();
            line.Send(session, PP::kGroup, PP::CMD_TEAM_STATE, TeamState(PP::TEAM_LEFT, mySlot, ""));
        }
        return Answer::Handled;
    }
    case PP::REQ_DUEL_ANSWER: {
        const uint8_t accept = in.U8(0);
        if (in.IsShort()) return Answer::Malformed;
        if (accept == 1) line.Send(session, PP::kGroup, PP::CMD_TIP, std::vector<uint8_t>(kDuelStarts, kDuelStarts + sizeof kDuelStarts));
        return Answer::Handled;
    }
    case PP::REQ_VIEW_PLAYER: {
        const uint32_t id = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        if (MapGroup::OtherPlayer(id, c)) line.Send(session, PP::kGroup, PP::CMD_PLAYER_VIEW, View(c.id, c.name, c.job, c.skin));
        return Answer::Handled;
    }
    case PP::REQ_TAKE_MAIL:
    case PP::REQ_READ_MAIL:
    case PP::REQ_DELETE_MAIL: {
        const uint32_t id = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        if (r.cmd != PP::REQ_READ_MAIL) {
            const uint8_t answer = r.cmd == PP::REQ_TAKE_MAIL ? PP::CMD_MAIL_TAKEN : PP::CMD_MAIL_DELETED;
            line.Send(session, PP::kGroup, answer, std::vector<uint8_t>(r.payload.begin(), r.payload.begin() + 4));
        }
        return Answer::Handled;
    }
    case PP::REQ_DELETE_MAILS: {
        const uint16_t n = in.U16(0);
        if (in.IsShort() || size_t(n) * 4 + 2 > r.payload.size()) return Answer::Malformed;
        line.Send(session, PP::kGroup, PP::CMD_MAILS_DELETED,
                  std::vector<uint8_t>(r.payload.begin(), r.payload.begin() + 2 + 4 * size_t(n)));
        return Answer::Handled;
    }
    default:
        return Answer::Unknown;
    }
}
