/*
 * Runs the guild side of the test server: listing, founding, applying, ranks, upgrades and
 * dissolving in GuildGroup, and guild skills and daily quests in GuildPlayerGroup. A guild request
 * is worked out by _request under the mutex; it changes the store and queues packets in two lists,
 * `out` for the asking session and `notes` addressed to roles by id. The packets are sent after
 * the lock is released, replies first. Guild information is rebuilt from the store for each
 * viewer, so changes must be saved before _info or _tellMembers is called. Seeded guilds contain
 * figures, members without a connection.
 */
#include "GuildGroup.h"

#include <cstring>

#include <algorithm>

#include "LineServer.h"
#include "RoleRoster.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/FamilyPacket.h"
#include "state/PlayerPacket.h"
#include "QuestGroup.h"
#include "windows/social/FamilyBuildMenu.h"
#include "windows/social/FamilyInfoMenu.h"
#include "windows/social/FamilyQuestMenu.h"
#include "windows/social/FamilySkillMenu.h"

namespace FP = FamilyPacket;

namespace {

using Guild = TestStore::Guild;
using Member = TestStore::GuildMember;

// Duties are ordered by rank: 0 is a plain member, 1 an elder, 2 a deputy and 3 the leader. The
// checks below compare them as numbers.
constexpr uint8_t kElder = 1, kLeader = 3;

// Low byte first: 3000 is 0x0BB8 and becomes B8 0B.
std::vector<uint8_t> u16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

std::vector<uint8_t> u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// A text field's bytes up to its first zero.
std::string textAt(PacketReader& in, size_t at, size_t width) {
    // Three things end the text: a zero, the field's width and the payload's end. A field filled
    // to the last byte without a zero is therefore taken whole, and a short payload gives what it
    // has.
    std::string out;
    for (size_t i = 0; i < width && at + i < in.Size(); i++) {
        const char c = char(in.U8(at + i));
        if (!c) break;
        out += c;
    }
    return out;
}

// A starting guild with up to three members. A null name marks an unused place in `figures`.
struct Seed {
    const char* name;
    uint8_t level, country;
    uint32_t resource;
    const char* notice;
    struct Figure {
        const char* name;
        uint8_t level, job, duty;
        int32_t contribute;
    } figures[3];
};

// 青龙军团, 白虎军团, 朱雀军团 and their members 苍狼, 铁山, 流云, 星河, 明月.
const Seed kSeeds[] = {
    {"\xc7\xe0\xc1\xfa\xbe\xfc\xcd\xc5", 3, 1, 3000,  // 青龙军团
     "\xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd\xc7\xe0\xc1\xfa\xbe\xfc\xcd\xc5",  // 欢迎来到青龙军团
     {{"\xb2\xd4\xc0\xc7", 45, 1, 3, 900}, {"\xcc\xfa\xc9\xbd", 38, 2, 2, 400}, {"\xc1\xf7\xd4\xc6", 30, 4, 0, 80}}},  // 苍狼 / 铁山 / 流云
    {"\xb0\xd7\xbb\xa2\xbe\xfc\xcd\xc5", 1, 1, 200, "\xcd\xac\xd0\xc4\xd0\xad\xc1\xa6",  // 白虎军团 / 同心协力
     {{"\xd0\xc7\xba\xd3", 33, 3, 3, 150}, {nullptr, 0, 0, 0, 0}, {nullptr, 0, 0, 0, 0}}},  // 星河
    {"\xd6\xec\xc8\xb8\xbe\xfc\xcd\xc5", 2, 2, 800, "",  // 朱雀军团
     {{"\xc3\xf7\xd4\xc2", 40, 2, 3, 300}, {nullptr, 0, 0, 0, 0}, {nullptr, 0, 0, 0, 0}}},  // 明月
};

const char kApplicantName[] = "\xb0\xd7\xd1\xa9";  // 白雪
// GBK: "军团名已存在", "金币不足", "钻石不足", "军团人数已满".
const char kNameTaken[] = "\xbe\xfc\xcd\xc5\xc3\xfb\xd2\xd1\xb4\xe6\xd4\xda";  // 军团名已存在
const char kNoGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";  // 金币不足
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3";  // 钻石不足
const char kGuildFull[] = "\xbe\xfc\xcd\xc5\xc8\xcb\xca\xfd\xd2\xd1\xc2\xfa";  // 军团人数已满

// Ids from this base upward are treated as figures: they are never sent packets by _tellMembers,
// and their online mark is made up in Info.
bool isFigure(uint32_t id) { return id >= GuildGroup::kFigureBase; }

bool contains(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }


// The first member with the leader's duty is taken; a guild without one shows an empty name.
std::string leaderOf(const std::vector<Member>& members) {
    for (const Member& m : members)
        if (m.duty == kLeader) return m.name;
    return "";
}

}  // namespace

uint8_t GuildGroup::Group() const { return FP::kGroup; }

// Used for members and applicants alike. The command given to the writer is 0 because only the
// payload is kept, to be appended to a larger packet.
std::vector<uint8_t> GuildGroup::MemberRecord(const Member& m, bool online) {
    PacketWriter w(FP::kGroup, 0, uint16_t(FP::kMemberSize));
    w.PutU8(FP::kMemberLevel, m.level);
    w.PutText(FP::kMemberName, FP::kMemberNameWidth, m.name.c_str());
    w.PutU32(FP::kMemberUin, m.roleId);
    w.PutU8(FP::kMemberDuty, m.duty);
    // The cast keeps the bits of a negative contribution as they are.
    w.PutU32(FP::kMemberContribute, uint32_t(m.contribute));
    w.PutU8(FP::kMemberJob, m.job);
    w.PutU8(FP::kMemberOnline, online ? 1 : 0);
    return payloadOf(w);
}

// A snapshot of the roster. Callers take it once per event and pass it on, so all packets of that
// event agree on who is online.
std::vector<uint32_t> GuildGroup::Online(ServerWorld& world) {
    std::vector<uint32_t> ids;
    for (const RoleRoster::Entry& e : world.Roster().All()) ids.push_back(e.roleId);
    return ids;
}

// A fixed head followed by one record per member. The head contains the viewer's own duty, so the
// result must not be reused for another member.
std::vector<uint8_t> GuildGroup::Info(const Guild& g, const std::vector<Member>& members, uint32_t viewer,
                                      const std::vector<uint32_t>& online) {
    PacketWriter w(FP::kGroup, FP::CMD_INFO, uint16_t(FP::kInfoMembers));
    // A text field's width is the distance to the offset of the next field.
    w.PutText(FP::kInfoName, FP::kInfoLevel - FP::kInfoName, g.name.c_str());
    w.PutU8(FP::kInfoLevel, g.level);
    w.PutU32(FP::kInfoResource, g.resource);
    w.PutU16(FP::kInfoMemberCount, uint16_t(members.size()));
    w.PutText(FP::kInfoNotice, FP::kInfoByte - FP::kInfoNotice, g.notice.c_str());
    w.PutU32(FP::kInfoHomeID, g.id);
    // Nothing is written here when the viewer is not among the members.
    for (const Member& m : members)
        if (m.roleId == viewer) w.PutU8(FP::kInfoDuty, m.duty);
    w.PutU8(FP::kInfoResearch, g.research);
    std::vector<uint8_t> out = payloadOf(w);
    // The figures take turns being online; the viewer always is.
    for (size_t i = 0; i < members.size(); i++) {
        const uint32_t id = members[i].roleId;
        // A figure's mark depends on its place in the list: places 0 and 2 are online, place 1 is
        // not. A member leaving ahead of it can therefore flip the mark.
        const bool on = id == viewer || (isFigure(id) ? i % 2 == 0 : contains(online, id));
        const std::vector<uint8_t> r = MemberRecord(members[i], on);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// Both callers hold the mutex, which m_seeded relies on. The flag is set before the store is
// looked at, so the check runs once per object even if guilds already exist.
void GuildGroup::_seed(TestStore& store) {
    if (m_seeded) return;
    m_seeded = true;
    // A store that already has guilds is left as it is; otherwise a restart would try to add the
    // same guilds again.
    if (!store.ListGuilds().empty()) return;
    uint32_t figure = kFigureBase;
    for (const Seed& s : kSeeds) {
        Guild g;
        g.name = s.name;
        g.level = s.level;
        g.country = s.country;
        g.resource = s.resource;
        g.notice = s.notice;
        // AddGuild fills in g.id, which the members below need. A guild that can't be added is
        // skipped with its figures.
        if (!store.AddGuild(g)) continue;
        for (const Seed::Figure& f : s.figures) {
            if (!f.name) continue;
            Member m;
            // Ids run on across guilds and empty places use none: with all three guilds added, the
            // five figures get the base plus 0 to 4.
            m.roleId = figure++;
            m.guildId = g.id;
            m.name = f.name;
            m.level = f.level;
            m.job = f.job;
            m.duty = f.duty;
            m.contribute = f.contribute;
            // One byte per skill holding its level, all starting at 0.
            m.skills.assign(FP::kSkillCount, '\0');
            store.SaveMember(m);
        }
    }
}

// Queues nothing for a role without a guild, so asking for the information then counts as handled
// but brings no packet.
void GuildGroup::_info(TestStore& store, uint32_t roleId, Out& out, const std::vector<uint32_t>& online) {
    Member me;
    Guild g;
    if (!store.FindMember(roleId, &me) || !store.FindGuild(me.guildId, &g)) return;
    out.push_back({FP::CMD_INFO, Info(g, store.ListMembers(g.id), roleId, online)});
}

// Tells the members in the game about a change that is already saved. `except` is the role behind
// the change: it is told by _info or by its own reply, or it has just gone.
void GuildGroup::_tellMembers(TestStore& store, uint32_t guildId, uint32_t except, const std::vector<uint32_t>& online,
                              Notes& notes) {
    Guild g;
    if (!store.FindGuild(guildId, &g)) return;
    const std::vector<Member> members = store.ListMembers(guildId);
    // The member list is read once, but the information is built anew for each receiver because
    // the duty in its head differs.
    for (const Member& m : members)
        if (m.roleId != except && !isFigure(m.roleId) && contains(online, m.roleId))
            notes.push_back({m.roleId, FP::kGroup, FP::CMD_INFO, Info(g, members, m.roleId, online)});
}

// Lists guilds of every country, although applying is refused for a foreign one.
void GuildGroup::_list(TestStore& store, const TestStore::Role& role, Out& out) {
    const std::vector<uint32_t> applied = store.AppliedGuilds(role.id);
    std::vector<uint8_t> records;
    uint16_t count = 0;
    for (const Guild& g : store.ListGuilds()) {
        const std::vector<Member> members = store.ListMembers(g.id);
        PacketWriter w(FP::kGroup, 0, uint16_t(FP::kLegionSize));
        w.PutU8(FP::kLegionLevel, g.level);
        w.PutText(FP::kLegionName, FP::kLegionID - FP::kLegionName, g.name.c_str());
        // The id travels as 16 bits, and applications send it back in that form.
        w.PutU16(FP::kLegionID, uint16_t(g.id));
        w.PutU16(FP::kLegionMembers, uint16_t(members.size()));
        w.PutText(FP::kLegionLeader, FP::kLegionCountry - FP::kLegionLeader, leaderOf(members).c_str());
        w.PutU8(FP::kLegionCountry, g.country);
        // Marks guilds the role has applied to, so that its client can tell them from the others.
        bool mine = false;
        for (uint32_t id : applied) mine = mine || id == g.id;
        w.PutU8(FP::kLegionApplied, mine ? 1 : 0);
        const std::vector<uint8_t> r = payloadOf(w);
        records.insert(records.end(), r.begin(), r.end());
        ++count;
    }
    // The payload is a byte of 1, a 2-byte count and the records. The count is inserted after the
    // loop, once it is known.
    std::vector<uint8_t> p = {1};
    const std::vector<uint8_t> n = u16(count);
    p.insert(p.end(), n.begin(), n.end());
    p.insert(p.end(), records.begin(), records.end());
    out.push_back({FP::CMD_LEGIONS, p});
}

void GuildGroup::_applicants(TestStore& store, uint32_t guildId, Out& out) {
    const std::vector<Member> applicants = store.ListApplications(guildId);
    // The count has four bytes here, not two as in the guild list. Applicants are all marked
    // offline, whether or not they are connected.
    std::vector<uint8_t> p = u32(uint32_t(applicants.size()));
    for (const Member& a : applicants) {
        const std::vector<uint8_t> r = MemberRecord(a, false);
        p.insert(p.end(), r.begin(), r.end());
    }
    out.push_back({FP::CMD_APPLICANTS, p});
}

// Packets are gathered under the lock and sent after it, so a slow connection does not hold up
// other guild requests.
void GuildGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    Out out;
    Notes notes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        TestStore& store = line.World().Store();
        _seed(store);
        Member me;
        if (store.FindMember(role.id, &me)) {
            // The role's own record follows its level, name and job.
            me.level = role.level;
            me.name = role.name;
            me.job = role.job;
            // Saved before the information is built, since _info and _tellMembers read the member
            // back from the store.
            store.SaveMember(me);
            const std::vector<uint32_t> online = Online(line.World());
            _info(store, role.id, out, online);
            // The other members see the role come online.
            _tellMembers(store, me.guildId, role.id, online, notes);
        }
    }
    // Sent to a role without a guild as well, because it may found or join one later in the
    // session.
    line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_CONTRIB_CAP, u32(kContribution));
    for (const auto& p : out) line.Send(session, FP::kGroup, p.first, p.second);
    _deliver(line.World(), notes);
}

void GuildGroup::OnDisconnected(LineServer& line, const Session& session) {
    Notes notes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        TestStore& store = line.World().Store();
        Member me;
        // A newer connection keeps the role in the game.
        if (session.roleId == 0 || line.World().Roster().Find(session.roleId, nullptr) ||
            !store.FindMember(session.roleId, &me))
            return;
        // The role is already out of the roster, so the fresh snapshot shows it offline to the
        // others.
        _tellMembers(store, me.guildId, session.roleId, Online(line.World()), notes);
    }
    _deliver(line.World(), notes);
}

// The roster is searched again at delivery: a role that left after its note was queued is skipped.
// Notes keep their order, which matters where one role gets several.
void GuildGroup::_deliver(ServerWorld& world, const Notes& notes) {
    for (const Note& n : notes) {
        RoleRoster::Entry to;
        if (world.Roster().Find(n.role, &to)) RoleRoster::Send(to, n.group, n.cmd, n.payload);
    }
}

// The caller holds the mutex. Commands open to outsiders come first; after the membership check
// the second switch can rely on `me` and `g`. A refused request returns before it changes the
// store or queues a packet.
ProtocolGroup::Answer GuildGroup::_request(TestStore& store, RolePurse& purse, const TestStore::Role& role,
                                           const FakeGameServer::Request& r, const std::vector<uint32_t>& online,
                                           Out& out, Notes& notes) {
    // The tip goes to the asking role as a note, so it arrives after the direct replies in `out`.
    const auto tip = [&](const char* text) {
        notes.push_back({role.id, PlayerPacket::kGroup, PlayerPacket::CMD_TIP, QuestGroup::Tip(text)});
    };
    // The officers in the game hear of a new applicant or a withdrawn one.
    const auto tellOfficers = [&](uint32_t guildId, bool added) {
        // Must be called after the application is stored or removed, since the list is read from
        // the store. _applicants queues exactly one packet, which is why list[0] is enough for all
        // officers.
        Out list;
        _applicants(store, guildId, list);
        for (const Member& m : store.ListMembers(guildId)) {
            if (isFigure(m.roleId) || m.duty < kElder || !contains(online, m.roleId)) continue;
            // The new-applicant notice goes ahead of the list, and a withdrawal sends the list
            // alone.
            if (added) notes.push_back({m.roleId, FP::kGroup, FP::CMD_NEW_TIPS, {}});
            notes.push_back({m.roleId, FP::kGroup, list[0].first, list[0].second});
        }
    };
    PacketReader in(r.payload.data(), r.payload.size());
    Member me;
    // `me` is filled only when this is true.
    const bool inGuild = store.FindMember(role.id, &me);
    switch (r.cmd) {
    case FP::REQ_LIST:
        _list(store, role, out);
        return Answer::Handled;
    case FP::REQ_INFO:
        _info(store, role.id, out, online);
        return Answer::Handled;
    case FP::REQ_APPLICANTS:
        // Any member may see the applicants; answering them takes at least an elder.
        if (!inGuild) return Answer::Malformed;
        _applicants(store, me.guildId, out);
        return Answer::Handled;
    case FP::REQ_CREATE: {
        // A role is in one guild at a time, so a member can't found another.
        if (in.Size() < FP::kCreateSize || inGuild) return Answer::Malformed;
        Guild g;
        g.name = textAt(in, FP::kCreateName, FP::kCreateNameWidth);
        const uint8_t option = in.U8(FP::kCreateOption);
        // The length is counted in bytes, and a Chinese character takes two in GBK: five
        // characters count as 10. Option 0 pays in gold, option 1 in diamonds.
        if (g.name.empty() || g.name.size() > size_t(kNameMax) || option > 1) return Answer::Malformed;
        // Names are compared before payment, so the usual clash costs nothing and needs no refund.
        for (const Guild& other : store.ListGuilds())
            if (other.name == g.name) {
                tip(kNameTaken);
                return Answer::Handled;
            }
        // The payment itself is the test for enough money: the purse is asked to pay, and a false
        // result ends the request with nothing founded.
        if (option == 0 ? !purse.PayGold(role.id, kCreateGold) : !purse.PayDiamonds(role.id, kCreateDiamonds)) {
            tip(option == 0 ? kNoGold : kNoDiamonds);
            return Answer::Handled;
        }
        g.country = role.country;
        // Paying in diamonds starts the guild one level higher, at 2.
        g.level = option == 0 ? 1 : 2;
        g.resource = 1000;
        if (!store.AddGuild(g)) {
            // Nothing is lost: the price goes back.
            if (option == 0) purse.AddGold(role.id, kCreateGold);
            else purse.AddDiamonds(role.id, kCreateDiamonds);
            tip(kNameTaken);
            return Answer::Handled;
        }
        // The balance is read after the payment, so the client shows what is left.
        notes.push_back({role.id, PlayerPacket::kGroup, PlayerPacket::CMD_VALUE,
                         option == 0 ? QuestGroup::Value(PlayerPacket::VAL_MONEY, purse.Gold(role.id))
                                     : QuestGroup::Value(PlayerPacket::VAL_RMB, purse.Diamonds(role.id))});
        Member lead;
        lead.roleId = role.id;
        lead.guildId = g.id;
        lead.name = role.name;
        lead.level = role.level;
        lead.job = role.job;
        // AddGuild has set g.id by now. The founder is saved as leader right away; without that
        // the guild would have nobody who could hand over or dissolve it.
        lead.duty = kLeader;
        lead.skills.assign(FP::kSkillCount, '\0');
        store.SaveMember(lead);
        // Applications to other guilds are withdrawn, so no officer can later accept someone who
        // leads a guild.
        for (uint32_t applied : store.AppliedGuilds(role.id)) store.RemoveApplication(role.id, applied);
        // Someone wants in at once, so the new leader has an applicant to answer.
        Member asker;
        asker.roleId = kApplicantId;
        asker.guildId = g.id;
        asker.name = kApplicantName;
        asker.level = 26;
        asker.job = 2;
        store.AddApplication(asker);
        // The client hears that the guild exists, then gets its information, then the notice about
        // the waiting applicant.
        out.push_back({FP::CMD_CREATED, {}});
        _info(store, role.id, out, online);
        out.push_back({FP::CMD_NEW_TIPS, {}});
        return Answer::Handled;
    }
    case FP::REQ_APPLY:
    case FP::REQ_CANCEL: {
        // Members can neither apply nor cancel; their open applications were removed when they
        // joined or founded a guild.
        if (in.Size() < FP::kHomeIdSize || inGuild) return Answer::Malformed;
        const uint16_t id = in.U16(0);
        Guild g;
        // The guild must exist and belong to the role's country, for a cancel as well.
        if (!store.FindGuild(id, &g) || g.country != role.country) return Answer::Malformed;
        const std::vector<uint32_t> applied = store.AppliedGuilds(role.id);
        bool already = false;
        for (uint32_t a : applied) already = already || a == id;
        if (r.cmd == FP::REQ_CANCEL) {
            // Cancelling needs an open application to that guild.
            if (!already) return Answer::Malformed;
            store.RemoveApplication(role.id, id);
            out.push_back({FP::CMD_WITHDRAWN, u16(id)});
            tellOfficers(id, false);
            return Answer::Handled;
        }
        // The limit holds for new applications only: a role at the limit may still repeat one it
        // has already made.
        if (!already && applied.size() >= size_t(kApplyMax)) return Answer::Malformed;
        Member a;
        a.roleId = role.id;
        a.guildId = id;
        // Name, level and job are copied into the application, so officers see the role as it was
        // when it applied.
        a.name = role.name;
        a.level = role.level;
        a.job = role.job;
        store.AddApplication(a);
        out.push_back({FP::CMD_APPLIED, u16(id)});
        tellOfficers(id, true);
        return Answer::Handled;
    }
    default:
        break;
    }
    // The rest is for members only.
    if (!inGuild) return Answer::Malformed;
    Guild g;
    // A member record whose guild can't be found is refused here, so the cases below always have a
    // valid `g`.
    if (!store.FindGuild(me.guildId, &g)) return Answer::Malformed;
    switch (r.cmd) {
    case FP::REQ_ANSWER: {
        if (in.Size() < FP::kAnswerSize || me.duty < kElder) return Answer::Malformed;
        const uint16_t accept = in.U16(FP::kAnswerValue);
        const uint32_t uin = in.U32(FP::kAnswerUin);
        Member applicant;
        bool found = false;
        // The search is limited to this guild's own applications, so an officer can't answer for
        // another guild.
        for (const Member& a : store.ListApplications(g.id))
            if (a.roleId == uin) {
                applicant = a;
                found = true;
            }
        if (!found) return Answer::Malformed;
        Member already;
        // The applicant may have joined another guild since applying.
        const bool member = store.FindMember(uin, &already);
        // The limit comes from the guild's level, and levels above 10 use the entry for 10. It is
        // tested only when someone would really join, so refusing works in a full guild too.
        if (accept && !member && store.ListMembers(g.id).size() >= size_t(nHomeMemberMax[g.level < 10 ? g.level : 10])) {
            tip(kGuildFull);  // the application stays for when there is room
            return Answer::Handled;
        }
        // From here on the application is settled, whether accepted or refused.
        store.RemoveApplication(uin, g.id);
        // An acceptance that comes too late, after the applicant became a member, takes the other
        // branch: the application is gone and the applicant is told it was withdrawn.
        if (accept && !member) {
            // Duty and contribution start at zero and the skills at level 0; name, level, job and
            // guild come from the application.
            applicant.duty = 0;
            applicant.contribute = 0;
            applicant.skills.assign(FP::kSkillCount, '\0');
            store.SaveMember(applicant);
            // A member applies nowhere else.
            for (uint32_t other : store.AppliedGuilds(uin)) store.RemoveApplication(uin, other);
            _info(store, role.id, out, online);
            // A row of zeros tells the new member's client that no guild skill is learned yet. The
            // guild information reaches it through _tellMembers, as it is now a saved member.
            notes.push_back({uin, PlayerPacket::kGroup, PlayerPacket::CMD_LEGION_NOTE, std::vector<uint8_t>(FP::kSkillCount, 0)});
            _tellMembers(store, g.id, role.id, online, notes);
        } else {
            notes.push_back({uin, FP::kGroup, FP::CMD_WITHDRAWN, u16(uint16_t(g.id))});
        }
        // The officer gets the shortened list after an acceptance and after a refusal.
        _applicants(store, g.id, out);
        return Answer::Handled;
    }
    // A deputy (2) can move members of duty 0 or 1 to 0 or 1, and an elder can't appoint at all.
    // The leader (3) can set 0 to 2, or give 3 away. Nobody can change their own duty, and the
    // target must be in the same guild.
    case FP::REQ_SET_DUTY: {
        if (in.Size() < FP::kSetDutySize) return Answer::Malformed;
        const uint8_t duty = in.U8(FP::kSetDutyDuty);
        const uint32_t uin = in.U32(FP::kSetDutyUin);
        Member target;
        if (uin == role.id || duty > kLeader || !store.FindMember(uin, &target) || target.guildId != g.id)
            return Answer::Malformed;
        // Officers above elder appoint below their own rank; the leader alone hands over.
        if (duty == kLeader ? me.duty != kLeader : (me.duty <= kElder || duty >= me.duty || target.duty >= me.duty))
            return Answer::Malformed;
        target.duty = duty;
        store.SaveMember(target);
        // Five bytes: the member's id, then the new duty.
        out.push_back({FP::CMD_DUTY, [&] {
                           std::vector<uint8_t> p = u32(uin);
                           p.push_back(duty);
                           return p;
                       }()});
        // The new leader is already saved, and the old one now steps down to deputy. Skipping this
        // would leave two leaders, each able to dissolve the guild.
        if (duty == kLeader) {
            me.duty = 2;
            store.SaveMember(me);
        }
        _info(store, role.id, out, online);
        _tellMembers(store, g.id, role.id, online, notes);
        return Answer::Handled;
    }
    case FP::REQ_LEAVE: {
        if (in.Size() < FP::kLeaveSize) return Answer::Malformed;
        const uint32_t uin = in.U32(FP::kLeaveUin);
        if (uin == role.id) {
            // The leader must hand over or dissolve first, or the guild would be left without one.
            if (me.duty == kLeader) return Answer::Malformed;
            store.RemoveMember(role.id);
            out.push_back({FP::CMD_LEFT, {}});
            // The role is out of the store by now, so the others get a list without it.
            _tellMembers(store, g.id, role.id, online, notes);
            return Answer::Handled;
        }
        Member target;
        // Removing someone takes a higher duty than theirs: an elder can remove a plain member but
        // not another elder, and a plain member can remove nobody.
        if (!store.FindMember(uin, &target) || target.guildId != g.id || target.duty >= me.duty) return Answer::Malformed;
        store.RemoveMember(uin);
        // The removed role hears it through its own note, because _tellMembers no longer finds it
        // in the guild.
        notes.push_back({uin, FP::kGroup, FP::CMD_LEFT, {}});
        _info(store, role.id, out, online);
        _tellMembers(store, g.id, role.id, online, notes);
        return Answer::Handled;
    }
    case FP::REQ_NOTICE:
        if (in.Size() < FP::kNoticeSize || me.duty < kElder) return Answer::Malformed;
        // The last byte of the field is left out, so the notice is at most kNoticeSize - 1 bytes.
        // An empty one clears the old notice.
        g.notice = textAt(in, 0, FP::kNoticeSize - 1);
        store.SaveGuild(g);
        _info(store, role.id, out, online);
        _tellMembers(store, g.id, role.id, online, notes);
        return Answer::Handled;
    case FP::REQ_UPGRADE: {
        // The leader and the deputies build; the institute stays below the guild level.
        if (in.Size() < FP::kUpgradeSize || me.duty < 2) return Answer::Malformed;
        const uint8_t building = in.U8(0);
        uint32_t cost;
        if (building == 0 && g.level < 10) {
            // Costs are indexed by the level being left: going from 3 to 4 takes entry 3. The
            // bound of 10 keeps the index at 9 or below.
            cost = uint32_t(nHomeLvUpRes[g.level]);
        } else if (building == 1 && g.research < g.level && g.research < 10) {
            // In a guild of level 3 the institute can go from 2 to 3 at the price in entry 2; at 3
            // it has to wait for the guild.
            cost = uint32_t(nHomeInstituteRes[g.research]);
        } else {
            return Answer::Malformed;
        }
        // The resource is unsigned, so without this test the subtraction would wrap to a huge
        // amount.
        if (g.resource < cost) return Answer::Malformed;
        g.resource -= cost;
        if (building == 0) ++g.level;
        else ++g.research;
        store.SaveGuild(g);
        _info(store, role.id, out, online);
        _tellMembers(store, g.id, role.id, online, notes);
        return Answer::Handled;
    }
    case FP::CMD_DISSOLVE:
        if (me.duty != kLeader) return Answer::Malformed;
        // The members are read before the guild is deleted, while the store can still list them.
        // The leader is left out because its reply is queued below.
        for (const Member& m : store.ListMembers(g.id))
            if (m.roleId != role.id && !isFigure(m.roleId)) notes.push_back({m.roleId, FP::kGroup, FP::CMD_GONE, {}});
        store.DeleteGuild(g.id);
        out.push_back({FP::CMD_GONE, {}});
        return Answer::Handled;
    default:
        return Answer::Unknown;
    }
}

ProtocolGroup::Answer GuildGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (session.roleId == 0) return Answer::Malformed;
    TestStore& store = line.World().Store();
    TestStore::Role role;
    // The role is read afresh for every request, so level, name and country are current when they
    // are copied into a member or an application.
    if (!store.FindRole(session.roleId, &role)) return Answer::Malformed;
    Out out;
    Notes notes;
    Answer answer;
    // Taken once before the lock and shared by every packet of this request.
    const std::vector<uint32_t> online = Online(line.World());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        _seed(store);
        // The purse is used under the same lock, so payment, founding and a refund are not mixed
        // with another guild request.
        answer = _request(store, line.World().Purse(), role, r, online, out, notes);
    }
    for (const auto& p : out) line.Send(session, FP::kGroup, p.first, p.second);
    _deliver(line.World(), notes);
    return answer;
}

// The values stand in the class. This definition gives the array storage, which indexing it at run
// time needs before C++17.
constexpr uint16_t GuildPlayerGroup::kQuests[2];

namespace {

namespace PP = PlayerPacket;

const char kLowContribution[] = "\xb9\xb1\xcf\xd7\xb2\xbb\xd7\xe3";  // 贡献不足

// Six bytes: the flag's id in two, then its value in four.
std::vector<uint8_t> oneFlag(uint16_t id, int32_t value) {
    std::vector<uint8_t> p = u16(id);
    const std::vector<uint8_t> v = u32(uint32_t(value));
    p.insert(p.end(), v.begin(), v.end());
    return p;
}

// The result has one byte per skill even if the stored string is shorter; missing entries read as
// level 0.
std::vector<uint8_t> skillLevels(const Member& m) {
    std::vector<uint8_t> p(FP::kSkillCount, 0);
    for (size_t i = 0; i < p.size() && i < m.skills.size(); i++) p[i] = uint8_t(m.skills[i]);
    return p;
}

}  // namespace

uint8_t GuildPlayerGroup::Group() const { return PP::kGroup; }

void GuildPlayerGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    Member me;
    if (line.World().Store().FindMember(role.id, &me)) line.Send(session, PP::kGroup, PP::CMD_LEGION_NOTE, skillLevels(me));
    Day day;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A role seen for the first time gets a default entry here. The copy lets the sends below
        // run without the lock.
        day = m_days[role.id];
    }
    // The day's quest flags come whether or not the role is in a guild yet: one it creates
    // or joins later finds them set.
    line.Send(session, PP::kGroup, PP::CMD_ONE_FLAG, oneFlag(FamilyQuestMenu::kFlagTaken, day.taken));
    line.Send(session, PP::kGroup, PP::CMD_ONE_FLAG, oneFlag(FamilyQuestMenu::kFlagQuest, kQuests[day.next]));
}

// The player's group number is shared with other handlers, so commands that are not about guild
// skills or quests are returned as Unknown.
ProtocolGroup::Answer GuildPlayerGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case FP::REQ_LEARN_SKILL: case FP::REQ_TAKE_QUEST: case FP::REQ_DONE_QUEST: case FP::REQ_GIVE_UP_QUEST:
        break;
    default:
        return Answer::Unknown;
    }
    PacketReader in(r.payload.data(), r.payload.size());
    // Read before the command is known to carry a quest id, because the giving-up test needs it.
    // The quest cases check the payload size again before they rely on it.
    const uint16_t quest = in.U16(0);
    // A quest given up that is not a guild quest is the quest group's.
    if (r.cmd == FP::REQ_GIVE_UP_QUEST && quest != kQuests[0] && quest != kQuests[1]) return Answer::Unknown;
    // One byte is enough for learning a skill; the quest commands ask for more below.
    if (session.roleId == 0 || in.Size() < 1) return Answer::Malformed;
    TestStore& store = line.World().Store();
    Member me;
    Guild g;
    if (!store.FindMember(session.roleId, &me) || !store.FindGuild(me.guildId, &g)) return Answer::Malformed;
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Day& day = m_days[session.roleId];
        switch (r.cmd) {
        case FP::REQ_LEARN_SKILL: {
            const uint8_t skill = in.U8(0);
            if (skill >= FP::kSkillCount) return Answer::Malformed;
            // Brings a shorter stored string to full length, so the index below is valid.
            me.skills.resize(FP::kSkillCount, '\0');
            const int lv = uint8_t(me.skills[skill]);
            // The research level caps each skill: with research 2 a skill can be learned up to
            // level 2, and the third step is refused.
            if (lv >= FamilySkillMenu::kMaxLevel || lv >= g.research) return Answer::Malformed;
            // The price is indexed by the current level, so the first step takes entry 0. Too
            // little contribution is answered with a tip and changes nothing.
            if (me.contribute < nHomeSkillCost[lv]) {
                out.push_back({PP::CMD_TIP, QuestGroup::Tip(kLowContribution)});
                break;
            }
            me.contribute -= nHomeSkillCost[lv];
            me.skills[skill] = char(lv + 1);
            store.SaveMember(me);
            out.push_back({PP::CMD_LEGION_NOTE, skillLevels(me)});
            break;
        }
        case FP::REQ_TAKE_QUEST:
            if (in.Size() < FP::kQuestIdSize || quest != kQuests[day.next] || day.held ||
                day.taken >= FamilyQuestMenu::kDayMax)
                return Answer::Malformed;
            day.held = true;
            // The count goes up on taking, not on finishing, so a quest given up still uses one of
            // the day's places.
            ++day.taken;
            out.push_back({PP::CMD_QUEST_INFO, QuestGroup::QuestInfo(quest, {})});
            out.push_back({PP::CMD_ONE_FLAG, oneFlag(FamilyQuestMenu::kFlagTaken, day.taken)});
            out.push_back({PP::CMD_LEGION_QUEST, {}});
            break;
        case FP::REQ_DONE_QUEST:
        case FP::REQ_GIVE_UP_QUEST: {
            // The quest must be the one on offer and be held; finishing and giving up share this
            // test.
            if (in.Size() < FP::kQuestIdSize || quest != kQuests[day.next] || !day.held) return Answer::Malformed;
            const bool done = r.cmd == FP::REQ_DONE_QUEST;
            day.held = false;
            out.push_back({PP::CMD_QUEST_REMOVED, QuestGroup::QuestRemoved(quest, done)});
            if (done) {
                // A held quest means `taken` is at least 1, so the index can't go below 0.
                // Finishing the day's third quest pays entry 2.
                me.contribute += nHomeQuestAward[day.taken - 1];
                store.SaveMember(me);
                g.resource += kQuestResource;
                store.SaveGuild(g);
                // Switches between the two quests, 0 to 1 and back. Giving up skips this, so the
                // same quest is offered again.
                day.next = 1 - day.next;
                out.push_back({PP::CMD_ONE_FLAG, oneFlag(FamilyQuestMenu::kFlagQuest, kQuests[day.next])});
            }
            out.push_back({PP::CMD_LEGION_QUEST2, {}});
            break;
        }
        default:
            break;
        }
    }
    // The lock is released before anything is sent. `g` holds the new resources at this point, and
    // the member list is read again to pick up the saved contribution.
    for (const auto& p : out) line.Send(session, PP::kGroup, p.first, p.second);
    // The contribution and the resources changed: the guild windows redraw from the information.
    if (r.cmd != FP::REQ_TAKE_QUEST && r.cmd != FP::REQ_GIVE_UP_QUEST)
        line.Send(session, FP::kGroup, FP::CMD_INFO,
                  GuildGroup::Info(g, store.ListMembers(g.id), session.roleId, GuildGroup::Online(line.World())));
    return Answer::Handled;
}
