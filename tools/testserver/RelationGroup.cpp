/*
 * Answers the couple commands of a role from a state kept in memory per role id. A request is
 * first filtered by its command, then the role is looked up in the store, and the change itself is
 * made while m_mutex is held. Replies collect in two queues, one for this group and one for the
 * player group, and are sent after the lock is released. The stage of the marriage gates the
 * commands: engagement comes before the wedding, and the wedding before the couple quest and the
 * model title. Apart from a divorce, a changed couple is shown by sending its whole record again.
 */
#include "RelationGroup.h"

#include <string>

#include "LineServer.h"
#include "MapGroup.h"
#include "QuestGroup.h"
#include "RolePurse.h"
#include "ServerWorld.h"
#include "TeamGroup.h"
#include "core/xnList.h"
#include "data/MentoringCfg.h"
#include "state/PlayerPacket.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/MarryClient.h"

namespace {

using MA = MarryClient;

constexpr uint8_t kGroup = 207;

std::vector<uint8_t> byte(uint8_t v) { return {v}; }

// Lowest byte first, so 31 becomes 1F 00 00 00. The hand-built payloads below rely on this order.
std::vector<uint8_t> i32(int32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The name of the village's second other player (GBK).
const char kAskerName[] = "\xb0\xd7\xd1\xa9";  // 白雪
// "新婚快乐" and "戒指已送出".
const char kRingTitle[] = "\xd0\xc2\xbb\xe9\xbf\xec\xc0\xd6";  // 新婚快乐
const char kRingText[] = "\xbd\xe4\xd6\xb8\xd2\xd1\xcb\xcd\xb3\xf6";  // 戒指已送出
// The marriage NPC's messages (GBK).
const char kNpcTitle[] = "\xd4\xc2\xc0\xcf";  // 月老
const char kEngaged[] = "\xb6\xa9\xbb\xe9\xb3\xc9\xb9\xa6\xa3\xac\xd4\xb8\xc4\xe3\xc3\xc7\xd4\xe7\xbd\xe1\xc1\xac\xc0\xed\xa1\xa3";  // 订婚成功，愿你们早结连理。
const char kNeedMixedTeam[] =
    "\xc7\xf3\xbb\xe9\xd0\xe8\xd2\xaa\xd3\xeb\xd2\xbb\xce\xbb\xd2\xec\xd0\xd4\xcd\xe6\xbc\xd2\xd7\xe9\xb6\xd3\xa1\xa3";  // 求婚需要与一位异性玩家组队。
const char kAlreadyBound[] = "\xc4\xe3\xc3\xc7\xd2\xd1\xd3\xd0\xbb\xe9\xd4\xbc\xa1\xa3";  // 你们已有婚约。
const char kNeedEngaged[] = "\xb6\xa9\xbb\xe9\xba\xf3\xb2\xc5\xc4\xdc\xbe\xd9\xd0\xd0\xbb\xe9\xc0\xf1\xa1\xa3";  // 订婚后才能举行婚礼。
const char kWedded[] = "\xbb\xe9\xc0\xf1\xc0\xf1\xb3\xc9\xa3\xac\xb9\xa7\xcf\xb2\xbd\xe1\xce\xaa\xb7\xf2\xc6\xde\xa3\xa1";  // 婚礼礼成，恭喜结为夫妻！
// The digits are written as escapes because a hex escape takes in every hex digit that follows: a
// plain 1 after \xbd would be read as part of that escape.
const char kNeedModelBond[] = "\xc7\xd7\xc3\xdc\xb6\xc8\xb4\xef\xb5\xbd\x31\x30\x30\x30\x30\xb5\xc4\xb7\xf2\xc6\xde"  // 亲密度达到10000的夫妻
                              "\xb2\xc5\xc4\xdc\xb3\xc9\xce\xaa\xc4\xa3\xb7\xb6\xb7\xf2\xc6\xde\xa1\xa3";  // 才能成为模范夫妻。
const char kModel[] = "\xb9\xa7\xcf\xb2\xb3\xc9\xce\xaa\xc4\xa3\xb7\xb6\xb7\xf2\xc6\xde\xa3\xa1";  // 恭喜成为模范夫妻！
const char kParade[] = "\xbb\xe9\xb3\xb5\xd1\xb2\xd3\xce\xbf\xaa\xca\xbc\xa3\xa1";  // 婚车巡游开始！
const char kNeedMarried[] = "\xbd\xe1\xbb\xe9\xba\xf3\xb2\xc5\xc4\xdc\xd1\xb2\xd3\xce\xa1\xa3";  // 结婚后才能巡游。
const char kLowBond[] = "\xc7\xd7\xc3\xdc\xb6\xc8\xb2\xbb\xd7\xe3\xa1\xa3";  // 亲密度不足。
const char kLowPoints[] = "\xb7\xf2\xc6\xde\xb5\xe3\xca\xfd\xb2\xbb\xd7\xe3\xa1\xa3";  // 夫妻点数不足。
const char kSkillFull[] = "\xb8\xc3\xbc\xbc\xc4\xdc\xd2\xd1\xc2\xfa\xbc\xb6\xa1\xa3";  // 该技能已满级。
const char kNoPartner[] = "\xbb\xb9\xc3\xbb\xd3\xd0\xb0\xe9\xc2\xc2\xa1\xa3";  // 还没有伴侣。
const char kParted[] = "\xc4\xe3\xc3\xc7\xd2\xd1\xbd\xe2\xb3\xfd\xbb\xe9\xd4\xbc\xa1\xa3";  // 你们已解除婚约。
const char kVowRefused[] = "\xb6\xd4\xb7\xbd\xbe\xdc\xbe\xf8\xc1\xcb\xbb\xe9\xc0\xf1\xa1\xa3";  // 对方拒绝了婚礼。
const char kNoGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3\xa1\xa3";      // 金币不足。
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\xa1\xa3";  // 钻石不足。
const char kProposalRefused[] = "\xc4\xe3\xbe\xdc\xbe\xf8\xc1\xcb\xc7\xf3\xbb\xe9\xa1\xa3";  // 你拒绝了求婚。

// Both texts sit in fields of fixed width, so the text starts at kTitleWidth however short the
// title is.
std::vector<uint8_t> message(const char* title, const char* text) {
    PacketWriter w(kGroup, MA::CMD_MESSAGE, uint16_t(MA::kTitleWidth + MA::kTextWidth));
    w.PutText(0, MA::kTitleWidth, title);
    w.PutText(MA::kTitleWidth, MA::kTextWidth, text);
    return payloadOf(w);
}

// Six bytes of the player group: the flag's id in two, its new value in four. The value replaces
// the old one, so callers pass the full mask or count and not the change.
std::vector<uint8_t> flag(uint16_t id, int32_t value) {
    PacketWriter w(PlayerPacket::kGroup, PlayerPacket::CMD_ONE_FLAG, 6);
    w.PutU16(0, id);
    w.PutU32(2, uint32_t(value));
    return payloadOf(w);
}

// The couple skill table as the client ships it, read once.
MarrySkillCfg& coupleTable() {
    // The initializer runs once even when several threads arrive together, and the table is not
    // freed, so gift and skill pointers taken from it stay usable. The path is relative to the
    // working directory.
    static MarrySkillCfg* table = [] {
        MarrySkillCfg* t = new MarrySkillCfg();
        t->LoadFile("cfg/MarrySkillCfg.txt");
        return t;
    }();
    return *table;
}

// Flag 28 carries the couple quest's id or 0, flag 29 a bit for each claimed award, flag 30 the
// count of gold rings.
constexpr uint16_t kFlagQuest = 28, kFlagAwards = 29, kFlagRings = 30;

} // namespace

uint8_t RelationGroup::Group() const { return kGroup; }

// Builds the full couple record with the husband's data ahead of the wife's, whichever of them the
// role is. The partner's name, job and level are looked up anew each time, since the marriage
// keeps just the partner's id.
std::vector<uint8_t> RelationGroup::_record(const TestStore::Role& role, const Marriage& m) {
    MapGroup::Creature partner;
    MapGroup::OtherPlayer(m.partner, partner);
    const bool roleIsHusband = role.sex == 1;
    struct Side {
        uint32_t id;
        std::string name;
        uint8_t job, level;
    } husband{role.id, role.name, role.job, role.level}, wife{partner.id, partner.name, partner.job, partner.level};
    // The sides were filled as if the role were the husband; for any sex other than 1 they change
    // places. Points, bond and skills need no swap because they are already stored husband first.
    if (!roleIsHusband) std::swap(husband, wife);
    PacketWriter w(kGroup, MA::CMD_RELATION_SET, uint16_t(MA::kRelationSize));
    w.PutU32(0, uint32_t(kMarriageId));
    w.PutU8(4, m.stage);
    // Points and bond alternate by side: the husband's pair at 5 and 9, the wife's at 13 and 17.
    w.PutU32(5, uint32_t(m.points[0]));
    w.PutU32(9, uint32_t(m.bond[0]));
    w.PutU32(13, uint32_t(m.points[1]));
    w.PutU32(17, uint32_t(m.bond[1]));
    w.PutU32(21, husband.id);
    w.PutU32(25, wife.id);
    w.PutText(29, MA::kNameWidth, husband.name.c_str());
    w.PutText(49, MA::kNameWidth, wife.name.c_str());
    w.PutU8(109, husband.job);
    w.PutU8(110, wife.job);
    w.PutU8(111, husband.level);
    w.PutU8(112, wife.level);
    // Two runs of five levels, the husband's from 113 and the wife's from 133. Skill 2 is
    // therefore at 121 and 141, and the last byte written is 152.
    for (size_t k = 0; k < 5; k++) {
        w.PutU32(113 + 4 * k, uint32_t(m.skills[0][k]));
        w.PutU32(133 + 4 * k, uint32_t(m.skills[1][k]));
    }
    return payloadOf(w);
}

// Without a purse the payment succeeds and no balance is queued. Callers must make their other
// checks first, because nothing here gives a price back.
bool RelationGroup::_pay(uint32_t role, bool diamonds, uint32_t price, Out& player) {
    if (!m_purse) return true;
    if (!(diamonds ? m_purse->PayDiamonds(role, price) : m_purse->PayGold(role, price))) return false;
    // The balance is read again after paying, as the client is sent the new amount and not the
    // price.
    const uint32_t left = diamonds ? m_purse->Diamonds(role) : m_purse->Gold(role);
    player.push_back({PlayerPacket::CMD_VALUE,
                      QuestGroup::Value(diamonds ? PlayerPacket::VAL_RMB : PlayerPacket::VAL_MONEY, left)});
    return true;
}

// A false return makes OnRequest drop both queues, so each false return comes before any change to
// the state. A refusal the player should read about queues a message and returns true instead.
bool RelationGroup::_marry(Session& session, const TestStore::Role& role, State& s, const FakeGameServer::Request& r,
                           Out& out, Out& player) {
    PacketReader in(r.payload.data(), r.payload.size());
    Marriage& m = s.marriage;
    // This index picks the role's entry in points, bond and skills, and it must agree with the
    // order _record writes.
    const int side = role.sex == 1 ? 0 : 1;  // the role's side: 0 husband, 1 wife
    const auto say = [&](const char* text) { out.push_back({MA::CMD_MESSAGE, message(kNpcTitle, text)}); };
    // Shared by the accepted proposal and the NPC. The marriage is replaced as a whole, so points,
    // bond, skills, awards and the ring count start from zero, and the search and any waiting
    // proposal end with it.
    const auto engage = [&](uint32_t partner) {
        m = Marriage();
        m.stage = 1;
        m.partner = partner;
        s.seeking = 0;
        s.proposal = 0;
        out.push_back({MA::CMD_RELATION_ADD, _record(role, m)});
        out.push_back({MA::CMD_SEEKING, byte(0)});
        say(kEngaged);
    };
    const auto update = [&] { out.push_back({MA::CMD_RELATION_SET, _record(role, m)}); };
    switch (r.cmd) {
    case MA::CMD_INSTRUCT:
    case MA::CMD_CANCEL:
        s.seeking = r.cmd == MA::CMD_INSTRUCT;
        out.push_back({MA::CMD_SEEKING, byte(s.seeking)});
        // The listed seeker answers a new search with a proposal.
        if (s.seeking && m.stage == 0) {
            s.proposal = kProposalId;
            std::vector<uint8_t> p = i32(int32_t(kProposalId));
            // sizeof counts the closing zero, so the name goes out terminated: 4 bytes of id and 5
            // of name make 9.
            p.insert(p.end(), kAskerName, kAskerName + sizeof kAskerName);
            out.push_back({MA::CMD_PROPOSAL, p});
        }
        return true;
    case MA::CMD_PROPOSAL_ANSWER: {
        const uint8_t yes = in.U8(0);
        const uint32_t id = in.U32(1);
        // Zero stands for no waiting proposal, so it needs its own test; otherwise an answer with
        // id 0 would match an empty slot.
        if (in.IsShort() || id != s.proposal || s.proposal == 0) return false;
        if (yes == 1 && m.stage == 0) engage(kAsker);
        else say(kProposalRefused);
        s.proposal = 0;
        return true;
    }
    case MA::CMD_VOW_ANSWER: {
        const uint8_t yes = in.U8(0);
        // An answer counts just while a vow is open, which action 1 starts by setting vowed.
        // Clearing it next makes each question good for one answer; after a refusal the couple is
        // still engaged and can ask again.
        if (in.IsShort() || m.stage != 1 || !m.vowed) return false;
        m.vowed = false;
        if (yes != 1) {
            say(kVowRefused);
            return true;
        }
        m.stage = 2;
        update();
        // The flag's value is the quest's id, 601, and a divorce sets it back to 0.
        player.push_back({PlayerPacket::CMD_ONE_FLAG, flag(kFlagQuest, kCoupleQuest)});
        say(kWedded);
        return true;
    }
    // The first byte selects the action: 0 engages, 1 starts the wedding, 2 asks for the model
    // title, 10 to 12 start a parade and 20 to 24 claim an award.
    case MA::CMD_ACTION: {
        const uint8_t action = in.U8(0);
        if (in.IsShort()) return false;
        if (action == 0) {
            if (m.stage != 0) {
                say(kAlreadyBound);
                return true;
            }
            MapGroup::Creature c;
            uint32_t partner = 0;
            // Takes the first member, in the team's order, who is a known village player of the
            // other sex. Members that OtherPlayer does not find are passed over, and without a
            // team group the list is empty, which ends in the request for a mixed team.
            for (uint32_t id : m_team ? m_team->Members(session.connection) : std::vector<uint32_t>())
                if (!partner && MapGroup::OtherPlayer(id, c) && (c.sex == 1) != (role.sex == 1)) partner = id;
            if (!partner) say(kNeedMixedTeam);
            else engage(partner);
            return true;
        }
        if (action == 1) {
            // The wedding: the partner has vowed, the role's vow is asked.
            if (m.stage != 1) {
                say(kNeedEngaged);
                return true;
            }
            MapGroup::Creature c;
            MapGroup::OtherPlayer(m.partner, c);
            m.vowed = true;
            // The name fills the payload with no closing zero, unlike the proposal's name, so its
            // length is the payload's length.
            out.push_back({MA::CMD_VOW, std::vector<uint8_t>(c.name.begin(), c.name.end())});
            return true;
        }
        if (action == 2) {
            // The stage must be exactly 2, so a couple that is already a model couple gets the
            // same refusal as one with too little bond.
            if (m.stage != 2 || m.bond[side] < kModelBond) {
                say(kNeedModelBond);
                return true;
            }
            m.stage = 3;
            update();
            say(kModel);
            return true;
        }
        if (action >= 10 && action <= 12) {
            // A parade is a message alone; the state stays as it is.
            say(m.stage >= 2 ? kParade : kNeedMarried);
            return true;
        }
        if (action >= 20 && action <= 24) {
            // Awards count from 0 in the mask but from 1 in the gift table: action 22 is award 2,
            // gift 3 and mask bit 4.
            const int award = action - 20;
            const MarryGiftInfo* gift = coupleTable().GetGift(award + 1);
            if (m.stage == 0 || (m.awards & (1 << award))) return false;
            if (!gift || m.bond[side] < gift->nNeed) {
                say(kLowBond);
                return true;
            }
            m.awards |= 1 << award;
            // The bond is a threshold and is not spent. The points go to the role's side alone,
            // whereas rings and the quest raise both sides.
            m.points[side] += gift->nPoint;
            update();
            player.push_back({PlayerPacket::CMD_ONE_FLAG, flag(kFlagAwards, m.awards)});
            return true;
        }
        return false;
    }
    case MA::CMD_RING: {
        const uint8_t kind = in.U8(0);
        if (in.IsShort() || kind > 2) return false;
        if (m.stage == 0) {
            say(kNoPartner);
            return true;
        }
        // The limit holds for the gold ring and is tested before paying, so a ring over the limit
        // costs nothing.
        if (kind == 0 && m.rings >= MA::kRingsPerDay) return false;
        static const uint32_t kPrice[3] = {MA::kGoldRingCost, MA::kRingDiamonds, MA::kBigRingDiamonds};
        if (!_pay(role.id, kind != 0, kPrice[kind], player)) {
            say(kind != 0 ? kNoDiamonds : kNoGold);
            return true;
        }
        // Counted after the payment has gone through, so a ring the role could not afford does not
        // use up the allowance.
        if (kind == 0) player.push_back({PlayerPacket::CMD_ONE_FLAG, flag(kFlagRings, ++m.rings)});
        // Both sides rise by the same amount. Two rings of kind 2 give 10400, enough for the model
        // couple's 10000.
        m.bond[0] += kRingBond[kind];
        m.bond[1] += kRingBond[kind];
        update();
        out.push_back({MA::CMD_MESSAGE, message(kRingTitle, kRingText)});
        return true;
    }
    case MA::CMD_UP_SKILL: {
        const uint8_t k = in.U8(0);
        const MarrySkillBase* skill = coupleTable().GetSkill(k);
        // The bound of 5 protects the skills array, whatever number of skills the table holds; the
        // pointer is not used before this test.
        if (in.IsShort() || !skill || k >= 5) return false;
        if (m.stage == 0) {
            say(kNoPartner);
            return true;
        }
        int32_t& level = m.skills[side][k];
        // The stored level is the number of levels learned and also the index of the next one: at
        // level 0 the price is entry 0, and a level equal to nCount has no next entry.
        if (level >= skill->levels->nCount) {
            say(kSkillFull);
            return true;
        }
        const int cost = static_cast<const MarrySkillLv*>(skill->levels->pItems[level])->nCost;
        if (m.points[side] < cost) {
            say(kLowPoints);
            return true;
        }
        m.points[side] -= cost;
        level++;
        update();
        return true;
    }
    case MA::CMD_BREAK:
        if (m.stage == 0) return false;
        if (!_pay(role.id, false, kDivorceGold, player)) {
            say(kNoGold);
            return true;
        }
        // Everything the couple earned goes with the marriage, both sides' points, bond and skills
        // included, and a later engagement starts afresh.
        m = Marriage();
        out.push_back({MA::CMD_RELATION_DEL, i32(kMarriageId)});
        player.push_back({PlayerPacket::CMD_ONE_FLAG, flag(kFlagQuest, 0)});
        say(kParted);
        return true;
    case MA::CMD_QUEST_TAKE:
    case MA::CMD_QUEST_DONE:
    case MA::CMD_QUEST_GIVE_UP:
        // A married or a model couple may hold the quest. One is held at a time: taking a second,
        // or ending one that is not held, is malformed.
        if (m.stage < 2) return false;
        if (r.cmd == MA::CMD_QUEST_TAKE) {
            if (m.questHeld) return false;
            m.questHeld = true;
            player.push_back({PlayerPacket::CMD_QUEST_INFO, QuestGroup::QuestInfo(kCoupleQuest, {})});
            return true;
        }
        if (!m.questHeld) return false;
        m.questHeld = false;
        // Handing in and giving up share this path; the second argument tells the client which it
        // was, and the rewards follow for the first alone.
        player.push_back({PlayerPacket::CMD_QUEST_REMOVED, QuestGroup::QuestRemoved(kCoupleQuest, r.cmd == MA::CMD_QUEST_DONE)});
        if (r.cmd == MA::CMD_QUEST_DONE) {
            m.points[0] += kQuestPoints;
            m.points[1] += kQuestPoints;
            m.bond[0] += 10;
            m.bond[1] += 10;
            update();
        }
        return true;
    default:
        return false;
    }
}

// Each entry puts a fresh state in place of the old one, so a marriage lasts until the role enters
// again. The three messages then show the client the same empty start.
void RelationGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    State s;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states[role.id] = s;
    }
    line.Send(session, kGroup, MA::CMD_RELATIONS, i32(0));
    line.Send(session, kGroup, MA::CMD_SEEKING, byte(0));
    line.Send(session, kGroup, MA::CMD_TITLE_SHOWN, byte(0));
}

// Commands outside the list are Unknown before the role is looked at, while a listed command
// without a role in the session is Malformed.
ProtocolGroup::Answer RelationGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case MA::CMD_ASK_SEEKERS: case MA::CMD_INSTRUCT:
    case MA::CMD_CANCEL: case MA::CMD_SHOW_TITLE: case MA::CMD_RING: case MA::CMD_BREAK: case MA::CMD_UP_SKILL:
    case MA::CMD_QUEST_TAKE: case MA::CMD_QUEST_DONE: case MA::CMD_QUEST_GIVE_UP: case MA::CMD_PROPOSAL_ANSWER:
    case MA::CMD_VOW_ANSWER: case MA::CMD_ACTION:
        break;
    default:
        return Answer::Unknown;
    }
    if (session.roleId == 0) return Answer::Malformed;
    TestStore::Role role;
    if (!line.World().Store().FindRole(session.roleId, &role)) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    Out out, player;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        State& s = m_states[role.id];
        switch (r.cmd) {
        case MA::CMD_ASK_SEEKERS: {
            // The list is one byte of 1, a stamp, a count of 1 and the seeker's record, which thus
            // begins at byte 9. The stamp rises with each request, so the first answer carries 1.
            std::vector<uint8_t> p = {1};
            const std::vector<uint8_t> stamp = i32(++s.stamp);
            p.insert(p.end(), stamp.begin(), stamp.end());
            const std::vector<uint8_t> count = i32(1);
            p.insert(p.end(), count.begin(), count.end());
            // The writer serves as a buffer for the record, as its payload alone is copied into
            // the answer; the command 0 is not sent.
            PacketWriter w(kGroup, 0, uint16_t(MA::kSeekerSize));
            w.PutU32(0, kAsker);
            w.PutU8(4, 1);
            w.PutU8(5, 33);
            // The listed seeker is given the other sex than the role's.
            w.PutU8(6, role.sex == 1 ? 0 : 1);
            w.PutText(7, MA::kNameWidth, kAskerName);
            const std::vector<uint8_t> seeker = payloadOf(w);
            p.insert(p.end(), seeker.begin(), seeker.end());
            out.push_back({MA::CMD_SEEKERS, p});
            break;
        }
        case MA::CMD_SHOW_TITLE:
            if (in.Size() < 1) return Answer::Malformed;
            out.push_back({MA::CMD_TITLE_SHOWN, byte(in.U8(0) ? 1 : 0)});
            break;
        default:
            if (!_marry(session, role, s, r, out, player)) return Answer::Malformed;
            break;
        }
    }
    // Sent with the lock released, so a slow connection does not hold up other roles. The couple's
    // updates go ahead of the flags, balances and quest messages.
    for (const auto& p : out) line.Send(session, kGroup, p.first, p.second);
    for (const auto& p : player) line.Send(session, PlayerPacket::kGroup, p.first, p.second);
    return Answer::Handled;
}
