/*
 * Keeps one run per role that entered the game, guarded by m_mutex, beside a dungeon table read
 * when first needed. A team request or EnterAlone sets the run's dungeon, the kill of the goal
 * monster marks it finished, card flips are accepted from then on, and leaving zeroes the dungeon
 * so another can be entered. Runs of one team carry the leader's role id as their party. State
 * changes under the lock, while packets, map changes and the win observer wait until it is
 * released.
 */
#include "CopyGroup.h"

#include "LineServer.h"
#include "MapGroup.h"
#include "PlayerGroup.h"
#include "RoleRoster.h"
#include "ServerWorld.h"
#include "core/xnList.h"
#include "data/MCopyConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"

namespace {

namespace PP = PlayerPacket;

constexpr uint8_t kFlip = 51, kFlipAll = 89, kSearch = 53, kSearchTimeout = 54;
// Price step: the card flipped after n others costs n * 5 diamonds, so the first is free.
constexpr int kFlipPrice = 5;
constexpr int kCards = 8;
constexpr uint8_t kStageType = 5;

// GBK: "等级不足", "体力不足", "没有找到合适的队伍", "组队情况下队长才能选择副本".
const char kLowLevel[] = "\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3";  // 等级不足
const char kNoStamina[] = "\xcc\xe5\xc1\xa6\xb2\xbb\xd7\xe3";  // 体力不足
const char kNoTeam[] = "\xc3\xbb\xd3\xd0\xd5\xd2\xb5\xbd\xba\xcf\xca\xca\xb5\xc4\xb6\xd3\xce\xe9";  // 没有找到合适的队伍
const char kLeaderChooses[] =
    "\xd7\xe9\xb6\xd3\xc7\xe9\xbf\xf6\xcf\xc2\xb6\xd3\xb3\xa4\xb2\xc5\xc4\xdc\xd1\xa1\xd4\xf1\xb8\xb1\xb1\xbe";  // 组队情况下队长才能选择副本

// A packet to another role in the game.
void sendTo(ServerWorld& world, uint32_t roleId, uint8_t cmd, const std::vector<uint8_t>& payload) {
    RoleRoster::Entry to;
    // A role the roster does not find is passed over silently, so one missing team member does not
    // stop the others from being told.
    if (world.Roster().Find(roleId, &to)) RoleRoster::Send(to, PP::kGroup, cmd, payload);
}

std::vector<uint8_t> value(uint8_t kind, uint32_t v) {
    PacketWriter w(PP::kGroup, PP::CMD_VALUE, 5);
    w.PutU8(0, kind);
    w.PutU32(1, v);
    return payloadOf(w);
}

// The + 1 takes the terminating zero into the payload.
std::vector<uint8_t> text(const char* t) { return std::vector<uint8_t>(t, t + std::char_traits<char>::length(t) + 1); }

}  // namespace

CopyGroup::CopyGroup(MapGroup& map, RolePurse& purse) : m_map(map), m_purse(purse) {}

uint8_t CopyGroup::Group() const { return PP::kGroup; }

std::vector<uint8_t> CopyGroup::Result(uint16_t copyId, uint8_t rating) {
    PacketWriter w(PP::kGroup, PP::CMD_COPY_CARDS, 3);
    w.PutU16(0, copyId);
    w.PutU8(2, rating);
    return payloadOf(w);
}

// A 16-bit count, then four bytes for each item: eight cards make 2 + 4 * 8 = 34 bytes.
std::vector<uint8_t> CopyGroup::Cards(const std::vector<uint32_t>& items) {
    PacketWriter w(PP::kGroup, PP::CMD_ALL_CARDS, uint16_t(2 + 4 * items.size()));
    w.PutU16(0, uint16_t(items.size()));
    for (size_t i = 0; i < items.size(); i++) w.PutU32(2 + 4 * i, items[i]);
    return payloadOf(w);
}

void CopyGroup::_load() {
    if (m_loaded) return;
    // Set before the file is read, so the table is read at most once, whatever the outcome.
    // Callers hold m_mutex, which also guards this flag.
    m_loaded = true;
    // Read into an instance of our own and dropped at once: an in-process client keeps its own.
    MCopyConfig table;
    table.LoadFile("cfg/mapcopycfg.txt");
    for (int i = 0; i < table.pList->nCount; i++) {
        const MCopyBase* b = static_cast<const MCopyBase*>(table.pList->pItems[i]);
        Copy c;
        c.baseMap = b->wBaseMap;
        c.level = b->byLvNeed;
        c.stamina = b->byLife;
        c.type = b->byKind;
        c.goal = b->wWinID;
        for (int k = 0; k < b->drops->nCount; k++) c.drops.push_back(static_cast<const MCopyDrop*>(b->drops->pItems[k])->nItem);
        m_copies[b->nID] = c;
    }
}

// The pointer stays good after the call because m_copies is filled once by _load() and not changed
// later. Null means the id is not in the table.
const CopyGroup::Copy* CopyGroup::_copy(uint16_t id) const {
    auto it = m_copies.find(id);
    return it != m_copies.end() ? &it->second : nullptr;
}

// Cards beyond the end of the list start again at its front: with three drops, n = 7 gives 7 % 3 =
// 1, the second item. An unknown dungeon or an empty list gives 0.
uint32_t CopyGroup::_drop(uint16_t copy, int n) const {
    const Copy* c = _copy(copy);
    return c && !c->drops.empty() ? c->drops[size_t(n) % c->drops.size()] : 0;
}

void CopyGroup::OnEntered(LineServer&, Session& session, const TestStore::Role& role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Run run;
    run.role = role;
    // Replaces an earlier run of the same role, so entering the game again starts outside any
    // dungeon with kStartStamina. The level check for dungeons uses the role data copied here.
    m_runs[session.roleId] = run;
}

void CopyGroup::OnKill(LineServer& line, const Session& session, uint16_t type) {
    uint16_t done = 0;
    std::vector<uint32_t> party;  // the others of the run
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_runs.find(session.roleId);
        // A non-zero dungeon is set only after _load() has run, so the table needs no loading
        // here.
        if (it == m_runs.end() || !it->second.copy || it->second.finished) return;
        const Copy* c = _copy(it->second.copy);
        if (!c || c->goal != type) return;
        done = it->second.copy;
        const uint32_t leader = it->second.party;
        for (auto& r : m_runs) {
            Run& run = r.second;
            // The test of leader keeps lone runs apart, as they all have party 0. If leader 7 and
            // member 9 are both in dungeon 3 with party 7, a kill by 9 finishes both runs, while a
            // member who has left has dungeon 0 and is skipped.
            const bool mine = r.first == session.roleId || (leader && run.party == leader);
            if (!mine || run.copy != done || run.finished) continue;
            run.finished = true;
            run.flips = 0;
            if (r.first != session.roleId) party.push_back(r.first);
        }
    }
    // Called with m_mutex released, since the mutex is not recursive and an observer calling back
    // into this group would otherwise block.
    if (m_won) m_won(line, session, done);
    line.Send(session, PP::kGroup, PP::CMD_COPY_CARDS, Result(done, kRating));
    for (uint32_t id : party) sendTo(line.World(), id, PP::CMD_COPY_CARDS, Result(done, kRating));
}

// The answer holds only for the moment of the call, so EnterAlone makes the same check again under
// the lock in which it sets the run.
bool CopyGroup::CanEnterAlone(uint32_t roleId, uint16_t copyId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    _load();
    auto it = m_runs.find(roleId);
    return it != m_runs.end() && !it->second.copy && _copy(copyId);
}

bool CopyGroup::EnterAlone(Session& session, uint16_t copyId) {
    int baseMap = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        _load();
        auto it = m_runs.find(session.roleId);
        const Copy* c = _copy(copyId);
        if (it == m_runs.end() || it->second.copy || !c) return false;
        Run& run = it->second;
        run.copy = copyId;
        run.finished = false;
        run.flips = 0;
        // Without a party the goal kill ends this run alone.
        run.party = 0;
        baseMap = c->baseMap;
    }
    return m_map.EnterCopy(session, kInstanceBase + baseMap, baseMap);
}

void CopyGroup::OnUse(LineServer& line, const Session& session, int32_t base) {
    if (base != kPotion) return;
    uint32_t stamina = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_runs.find(session.roleId);
        if (it == m_runs.end()) return;
        stamina = it->second.stamina += kPotionStamina;
    }
    line.Send(session, PP::kGroup, PP::CMD_VALUE, value(PP::VAL_STAMINA, stamina));
}

ProtocolGroup::Answer CopyGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    // FortOpenGroup answers for the same group number, so commands not listed here are reported as
    // Unknown and not as malformed.
    case PP::REQ_TEAM_COPY: case PP::REQ_LEAVE_COPY: case kFlip: case kFlipAll: case kSearch: case kSearchTimeout:
        break;
    default:
        return Answer::Unknown;
    }
    if (session.roleId == 0) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    int enterMap = 0, enterBase = 0;
    bool leave = false;
    // Asked outside the lock: the team group keeps its own.
    const std::vector<uint32_t> team = r.cmd == PP::REQ_TEAM_COPY && m_team ? m_team(session.roleId) : std::vector<uint32_t>();
    std::vector<uint32_t> ask;  // members to ask into the leader's dungeon
    uint16_t askCopy = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        _load();
        auto found = m_runs.find(session.roleId);
        if (found == m_runs.end()) return Answer::Malformed;
        Run& run = found->second;
        switch (r.cmd) {
        case PP::REQ_TEAM_COPY: {
            const uint16_t id = in.U16(0);
            const Copy* c = _copy(id);
            // Stages of the dream realm are refused here because they come in through EnterAlone,
            // after the realm's own checks.
            if (in.IsShort() || !c || c->type == kStageType) return Answer::Malformed;
            if (run.copy) return Answer::Handled;  // already inside one
            uint32_t party = 0;
            if (!team.empty() && team[0] != session.roleId) {
                // A member enters only the dungeon its leader is in and asked it into.
                auto asked = m_asked.find(session.roleId);
                auto lead = m_runs.find(team[0]);
                // The ask must name this dungeon, and the leader must still be in it with the goal
                // alive. Otherwise the member gets the tip and loses no stamina.
                if (asked == m_asked.end() || asked->second != id || lead == m_runs.end() || lead->second.copy != id ||
                    lead->second.finished) {
                    out.push_back({PP::CMD_TIP, text(kLeaderChooses)});
                    break;
                }
                party = team[0];
            } else if (!team.empty()) {
                party = session.roleId;
            }
            if (run.role.level < c->level) {
                out.push_back({PP::CMD_TIP, text(kLowLevel)});
                break;
            }
            // Compared before the subtraction because stamina is unsigned: 15 less 20 would wrap
            // to a huge number.
            if (run.stamina < c->stamina) {
                out.push_back({PP::CMD_TIP, text(kNoStamina)});
                break;
            }
            run.stamina -= c->stamina;
            run.copy = id;
            run.finished = false;
            run.party = party;
            // An ask is good for one entry. A member who leaves can come back only after the
            // leader enters and asks again.
            m_asked.erase(session.roleId);
            askCopy = id;
            // Only the leader has its own id as party. The loop starts at 1 to skip the leader,
            // and a new ask replaces an older one.
            if (party == session.roleId)
                for (size_t k = 1; k < team.size(); k++) {
                    m_asked[team[k]] = id;
                    ask.push_back(team[k]);
                }
            out.push_back({PP::CMD_VALUE, value(PP::VAL_STAMINA, run.stamina)});
            // A dungeon on map 12 gets instance 1012. Members reach the same number from the same
            // dungeon, which brings them to their leader.
            enterMap = kInstanceBase + c->baseMap;
            enterBase = c->baseMap;
            break;
        }
        case PP::REQ_LEAVE_COPY:
            if (!run.copy) return Answer::Handled;
            // Finished and flips may stay as they are: flips need a non-zero dungeon, entering
            // clears finished, and the goal kill zeroes flips. Members left behind keep the
            // leader's id as party, so they still finish together.
            run.copy = 0;
            run.party = 0;
            leave = true;
            break;
        case kFlip:
        case kFlipAll: {
            if (!run.copy || !run.finished) return Answer::Handled;
            // The price of each card as the client computes it, without a VIP record.
            int count = 1;
            if (r.cmd == kFlipAll) {
                const uint16_t total = in.U16(0);
                count = in.U16(2);
                // With three cards flipped, a count of 5 reaches the eight allowed and 6 is
                // refused.
                if (in.IsShort() || count < 1 || run.flips + count > kCards) return Answer::Malformed;
                (void)total;
            } else if (run.flips >= kCards) {
                return Answer::Handled;
            }
            uint32_t price = 0;
            // All eight at once cost 5 * (0 + 1 + ... + 7) = 140, the same as flipping them
            // singly.
            for (int k = 0; k < count; k++) price += uint32_t((run.flips + k) * kFlipPrice);
            // Paid before any card is drawn, so a refused payment leaves the run unchanged.
            // m_mutex is held during this call.
            if (!m_purse.PayDiamonds(session.roleId, price)) return Answer::Handled;
            std::vector<uint32_t> items;
            for (int k = 0; k < count; k++) items.push_back(_drop(run.copy, run.flips + k));
            // Raised only after the price and the drops are worked out, as both count from the old
            // value.
            run.flips += count;
            if (price) out.push_back({PP::CMD_VALUE, value(PP::VAL_RMB, m_purse.Diamonds(session.roleId))});
            if (r.cmd == kFlip) {
                PacketWriter w(PP::kGroup, PP::CMD_ONE_CARD, 4);
                w.PutU32(0, items[0]);
                out.push_back({PP::CMD_ONE_CARD, payloadOf(w)});
            } else {
                out.push_back({PP::CMD_ALL_CARDS, Cards(items)});
            }
            break;
        }
        case kSearch: {
            const uint16_t id = in.U16(0);
            if (in.IsShort() || (id && !_copy(id))) return Answer::Malformed;
            // Id 0 is accepted but starts no search packet.
            if (id) out.push_back({PP::CMD_TEAM_SEARCH, {}});
            break;
        }
        case kSearchTimeout:
            out.push_back({PP::CMD_TIP, text(kNoTeam)});
            break;
        default:
            break;
        }
    }
    for (const auto& p : out) line.Send(session, PP::kGroup, p.first, p.second);
    // The leader is moved before the members are asked, and its run was already set above, so a
    // quick answer from a member finds the leader inside.
    if (enterMap) m_map.EnterCopy(session, enterMap, enterBase);
    for (uint32_t member : ask) {
        PacketWriter w(PP::kGroup, PP::CMD_TEAM_COPY_ASK, 2);
        w.PutU16(0, askCopy);
        sendTo(line.World(), member, PP::CMD_TEAM_COPY_ASK, payloadOf(w));
    }
    if (leave) m_map.LeaveCopy(session);
    line.World().Log("copy: role %u request 50/%u", unsigned(session.roleId), unsigned(r.cmd));
    return Answer::Handled;
}
