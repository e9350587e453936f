/*
 * Keeps each role's quests, skills and skill bar in memory under its role id, against plain copies
 * of the tables read once at construction. A request is checked for size, then handled under
 * m_lock by a method that changes the State and queues its reply packets in Out; the queue is sent
 * after the lock is released. Kills raise quest counters in the same way, and entering the game
 * sends the whole kept state again. Gold and diamonds live in the purse, so a reward or price goes
 * through it and the new balance is sent back.
 */
#include "QuestGroup.h"

#include <algorithm>
#include <cstring>

#include "LineServer.h"
#include "ServerWorld.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"
#include "world/MapPacket.h"

namespace {

namespace PP = PlayerPacket;
namespace MP = MapPacket;

const char kNotDone[] = "\xc8\xce\xce\xf1\xce\xb4\xcd\xea\xb3\xc9";                  // "任务未完成"
const char kRefused[] = "\xb8\xc3\xc8\xce\xce\xf1\xce\xde\xb7\xa8\xbd\xd3\xca\xdc";  // "该任务无法接受"

} // namespace

QuestGroup::QuestGroup(RolePurse& purse) : m_purse(purse) {
    // The tables are read into instances of our own and dropped at once, so an in-process
    // client keeps its own; only plain copies are kept.
    QuestCfg quests;
    quests.LoadFile("cfg/questcfg.txt");
    // Quests lie in one list per quest line; they are flattened into a single vector, with the
    // line number kept in each. A null line list leaves no quests, and every accept is then
    // refused.
    for (int l = 0; quests.pListLine && l < quests.pListLine->nCount; ++l) {
        xnList* list = static_cast<QuestLine*>(quests.pListLine->pItems[l])->pListQuest;
        for (int i = 0; i < list->nCount; ++i) {
            const QuestObj* q = static_cast<const QuestObj*>(list->pItems[i]);
            Quest out;
            out.id = q->id;
            out.line = q->line;
            out.step = q->step;
            out.kind = q->kind;
            out.level = q->level;
            out.exp = q->exp;
            out.gold = q->gold;
            out.counters = q->counterCount;
            for (int t = 0; t < q->pListTarget->nCount; ++t) {
                const QuestTarget* g = static_cast<const QuestTarget*>(q->pListTarget->pItems[t]);
                // A goal holds the index of its counter, not a count; the counts belong to each
                // role's State, in a vector of q->counterCount entries.
                out.goals.push_back({g->kind, g->target, g->amount, g->counter});
            }
            m_quests.push_back(out);
        }
    }
    SkillConfig skills;
    skills.LoadFile("cfg/SkillConfig.txt");
    skills.LoadFileJob("cfg/jobskill.txt");
    for (int i = 0; skills.pList && i < skills.pList->nCount; ++i) {
        const SkillBase* b = static_cast<const SkillBase*>(skills.pList->pItems[i]);
        Skill s;
        s.id = b->id;
        s.type = b->type;
        s.points = b->lvpoint;
        s.gold = b->lvlgold;
        s.pre = b->preskillid;
        s.preLevel = b->preskilllv;
        // Entry n - 1 is the role level needed for skill level n, so the length of this list is
        // also the skill's highest level.
        for (int k = 0; k < b->pListLv->nCount; ++k) s.lvlimit.push_back(static_cast<const SEffLvInfo*>(b->pListLv->pItems[k])->lvlimit);
        m_skills.push_back(s);
    }
    for (int job = 0; job < SkillConfig::JOB_COUNT; ++job)
        for (int i = 0; i < skills.pListJob[job]->nCount; ++i)
            m_jobSkills[job].push_back(static_cast<const SkillBase*>(skills.pListJob[job]->pItems[i])->id);
}

uint8_t QuestGroup::Group() const { return PP::kGroup; }

// The payload grows with the counters: a quest with two of them takes 2 + 2 * 2 = 6 bytes. It
// carries the full counts, not a change, so sending it again does no harm.
std::vector<uint8_t> QuestGroup::QuestInfo(uint16_t id, const std::vector<uint16_t>& counts) {
    PacketWriter w(PP::kGroup, PP::CMD_QUEST_INFO, uint16_t(2 + 2 * counts.size()));
    w.PutU16(0, id);
    for (size_t i = 0; i < counts.size(); ++i) w.PutU16(2 + 2 * i, counts[i]);
    return payloadOf(w);
}

std::vector<uint8_t> QuestGroup::QuestRemoved(uint16_t id, bool completed) {
    PacketWriter w(PP::kGroup, PP::CMD_QUEST_REMOVED, 3);
    w.PutU16(0, id);
    w.PutU8(2, completed ? 1 : 0);
    return payloadOf(w);
}

std::vector<uint8_t> QuestGroup::LineStep(uint16_t line, uint8_t step) {
    PacketWriter w(PP::kGroup, PP::CMD_ONE_QUEST_FLAG, 4);
    w.PutU8(0, 0);  // the line-step map
    w.PutU16(1, line);
    w.PutU8(3, step);
    return payloadOf(w);
}

std::vector<uint8_t> QuestGroup::Value(uint8_t kind, uint32_t value) {
    PacketWriter w(PP::kGroup, PP::CMD_VALUE, 5);
    w.PutU8(0, kind);
    w.PutU32(1, value);
    return payloadOf(w);
}

// The text goes out without its closing zero; the payload's length marks its end.
std::vector<uint8_t> QuestGroup::Tip(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// Reads the shared skill table, not the copies made by the constructor. The result is never empty
// and has at most two ids, since a missing table or a job without skills falls back to a fixed
// pair.
std::vector<uint16_t> QuestGroup::FirstSkills(uint8_t job) {
    std::vector<uint16_t> first;
    SkillConfig* table = SkillConfig::GetInstance();
    for (uint8_t i = 0; table && i < 2; ++i)
        if (const SkillBase* skill = table->GetJobSkill(job, i)) first.push_back(uint16_t(skill->id));
    if (first.empty()) first = {101, 102};
    return first;
}

std::vector<uint8_t> QuestGroup::SkillLevel(uint16_t id, uint8_t level) {
    PacketWriter w(PP::kGroup, PP::CMD_ONE_SKILL, 3);
    w.PutU16(0, id);
    w.PutU8(2, level);
    return payloadOf(w);
}

// The pointer leads into m_quests and would dangle if that vector grew; it is filled in the
// constructor, before any request.
const QuestGroup::Quest* QuestGroup::_find(uint16_t id) const {
    for (const Quest& q : m_quests)
        if (q.id == id) return &q;
    return nullptr;
}

const QuestGroup::Skill* QuestGroup::_skill(uint16_t id) const {
    for (const Skill& s : m_skills)
        if (s.id == id) return &s;
    return nullptr;
}

// Creates the State on first use, so it never fails. The caller must hold m_lock for as long as it
// uses the reference.
QuestGroup::State& QuestGroup::_state(uint32_t role) {
    State& s = m_states[role];
    s.role = role;
    return s;
}

// Free points are worked out from level and spent, not stored. A role at level 10 that spent 4 has
// nine levels' worth less 4; level 1 gives 0, and a negative result is reported as 0.
int QuestGroup::_points(const State& s) const {
    const int all = (s.level - 1) * PP::kSkillPointsPerLevel - s.spent;
    return all > 0 ? all : 0;
}

std::vector<uint8_t> QuestGroup::_barPacket(const State& s) const {
    std::vector<std::pair<int, uint16_t>> slots;
    // Slots whose skill the role no longer has are left out, which also keeps the at() below from
    // throwing. So _reset need not clear the bar: the id stays in its slot and shows again once
    // the skill is relearned.
    for (int i = 0; i < kBarSlots; ++i)
        if (s.bar[i] && s.skills.count(s.bar[i])) slots.push_back({i, s.bar[i]});
    PacketWriter w(MP::kGroup, MP::CMD_ACT_SKILLS, uint16_t(1 + slots.size() * MP::SkillRec::kSize));
    w.PutU8(0, uint8_t(slots.size()));
    for (size_t i = 0; i < slots.size(); ++i) {
        const size_t at = 1 + i * MP::SkillRec::kSize;
        w.PutU8(at + MP::SkillRec::kSlot, uint8_t(slots[i].first));
        w.PutU8(at + MP::SkillRec::kLevel, s.skills.at(slots[i].second));
        w.PutU16(at + MP::SkillRec::kId, slots[i].second);
        w.PutU32(at + MP::SkillRec::kValue, 0);
    }
    return payloadOf(w);
}

void QuestGroup::AddExp(LineServer& line, const Session& session, uint32_t exp) {
    uint32_t now = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        State& s = _state(session.roleId);
        // Experience is held as a 32-bit value: it stops at its largest.
        s.exp = exp > UINT32_MAX - s.exp ? UINT32_MAX : s.exp + exp;
        now = s.exp;
    }
    line.Send(session, PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_EXP, now));
}

void QuestGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        State& s = _state(role.id);
        // Level and job are copied at every entry; the request handlers check against these copies
        // and don't ask the store.
        s.level = role.level;
        s.job = role.job;
        // Runs once per State. On later entries the role keeps its progress, and just the packets
        // below are sent again.
        if (s.fresh) {
            // What the player group's entry gives every role: its job's first skills on the
            // bar; rage skills from their level on.
            s.fresh = false;
            const std::vector<uint16_t> first = FirstSkills(s.job);
            s.skills.clear();
            for (size_t i = 0; i < first.size(); ++i) {
                s.skills[first[i]] = 1;
                s.bar[i] = first[i];
            }
            // The levels in given are the floor that _reset returns to, so free skills survive a
            // reset and no points are refunded for them.
            s.given = s.skills;
            if (const Quest* first = _find(kFirstQuest)) {
                // The first quest is put in place directly, without the checks of _accept. It has
                // to enter both current, which holds the counts, and order, which holds the
                // sequence.
                s.current[kFirstQuest] = std::vector<uint16_t>(first->counters, 0);
                s.order.push_back(kFirstQuest);
            }
            // Rage skills go into given as well as skills, or a reset would take them away.
            if (s.level >= kRageLevel)
                for (const Skill& k : m_skills)
                    if (k.type == 4) s.skills[k.id] = s.given[k.id] = 1;
        }
        // Quests follow s.order, so the client gets them in the order they were accepted, whatever
        // the key order of the map.
        for (const auto& step : s.steps) out.push_back({PP::kGroup, PP::CMD_ONE_QUEST_FLAG, LineStep(step.first, step.second)});
        for (uint16_t id : s.order) out.push_back({PP::kGroup, PP::CMD_QUEST_INFO, QuestInfo(id, s.current[id])});
        for (const auto& k : s.skills) out.push_back({PP::kGroup, PP::CMD_ONE_SKILL, SkillLevel(k.first, k.second)});
        out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_SKILL_POINTS, uint32_t(_points(s)))});
        out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_EXP, s.exp)});
        out.push_back({MP::kGroup, MP::CMD_ACT_SKILLS, _barPacket(s)});
    }
    for (const Packet& p : out) line.Send(session, p.group, p.cmd, p.payload);
}

ProtocolGroup::Answer QuestGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Stays 0 for the skill reset, which carries no payload. The sizes are found before the role
    // check so that foreign commands return Unknown and reach the next group.
    size_t need = 0;
    switch (r.cmd) {
    case PP::REQ_QUEST_ACCEPT: case PP::REQ_QUEST_COMPLETE: case PP::REQ_QUEST_GIVEUP:
        need = PP::kQuestReqSize;
        break;
    case PP::REQ_SKILL_LVUP: case PP::REQ_RAGE_REMOVE:
        need = PP::kSkillReqSize;
        break;
    case PP::REQ_SKILL_SLOT:
        need = PP::kSkillSlotReqSize;
        break;
    case PP::REQ_SKILL_RESET:
        break;
    default:
        return Answer::Unknown;
    }
    PacketReader in(r.payload.data(), r.payload.size());
    // This size check covers all the reads in the dispatch below; a new command must set its need
    // above. A longer payload is accepted and its tail ignored.
    if (session.roleId == 0 || !in.Has(0, need)) return Answer::Malformed;
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        State& s = _state(session.roleId);
        switch (r.cmd) {
        case PP::REQ_QUEST_ACCEPT: _accept(s, in.U16(PP::kQuestReqId), out); break;
        case PP::REQ_QUEST_COMPLETE: _complete(s, in.U16(PP::kQuestReqId), out); break;
        case PP::REQ_QUEST_GIVEUP: _giveUp(s, in.U16(PP::kQuestReqId), out); break;
        case PP::REQ_SKILL_LVUP: _learn(s, in.U16(PP::kSkillReqId), out); break;
        case PP::REQ_SKILL_SLOT: _setBar(s, in.U16(PP::kSkillReqId), in.U8(PP::kSkillSlotReqSlot), out); break;
        case PP::REQ_SKILL_RESET: _reset(s, out); break;
        case PP::REQ_RAGE_REMOVE: _removeRage(s, in.U16(PP::kSkillReqId), out); break;
        default: break;
        }
    }
    line.World().Log("quest: role %u request 50/%u answered with %zu packets", unsigned(session.roleId), unsigned(r.cmd),
                     out.size());
    // Sent outside the lock, so a slow connection doesn't hold up the other roles' requests.
    for (const Packet& p : out) line.Send(session, p.group, p.cmd, p.payload);
    return Answer::Handled;
}

void QuestGroup::_accept(State& s, uint16_t id, Out& out) {
    const Quest* q = _find(id);
    // Kind 0 quests skip the level check. A quest already held is refused, since taking it again
    // would clear its counts and list it twice in order.
    bool ok = q && !s.current.count(id) && (q->kind == 0 || s.level >= q->level);
    if (ok && q->line) {
        const auto step = s.steps.find(q->line);
        // A line with no entry counts as step 0. A quest of step 2 is accepted only once the line
        // stands at 2, which handing in the quest of step 1 sets.
        ok = (step == s.steps.end() ? 0 : step->second) == q->step;
        // A line has at most one quest in progress: holding any quest of it refuses another one.
        for (uint16_t cur : s.order) {
            const Quest* other = _find(cur);
            if (other && other->line == q->line) ok = false;
        }
    }
    if (!ok) {
        out.push_back({PP::kGroup, PP::CMD_TIP, Tip(kRefused)});
        return;
    }
    s.current[id] = std::vector<uint16_t>(q->counters, 0);
    s.order.push_back(id);
    out.push_back({PP::kGroup, PP::CMD_QUEST_INFO, QuestInfo(id, s.current[id])});
}

void QuestGroup::_complete(State& s, uint16_t id, Out& out) {
    const Quest* q = _find(id);
    auto cur = s.current.find(id);
    // A quest that is unknown or not held gets no packet at all, while one held but unfinished
    // gets the tip below.
    if (!q || cur == s.current.end()) return;
    // Starts true, so a quest without goals can be handed in at once. Kind 1 needs its counter at
    // the full amount, and kinds other than 1, 2 and 3 don't hold the quest back.
    bool done = true;
    for (const Goal& g : q->goals) {
        // The server keeps no bag: item goals are never counted full here.
        if (g.kind == 1) done = done && g.counter < cur->second.size() && cur->second[g.counter] >= g.amount;
        if (g.kind == 2 || g.kind == 3) done = false;
    }
    if (!done) {
        out.push_back({PP::kGroup, PP::CMD_TIP, Tip(kNotDone)});
        return;
    }
    // The two containers must lose the quest together, as OnKill and OnEntered look up current for
    // each id in order.
    s.current.erase(cur);
    s.order.erase(std::remove(s.order.begin(), s.order.end(), id), s.order.end());
    // The line's next step first: the client offers the next quest as the hand-in is removed.
    if (q->line) {
        s.steps[q->line] = uint8_t(q->step + 1);
        out.push_back({PP::kGroup, PP::CMD_ONE_QUEST_FLAG, LineStep(q->line, s.steps[q->line])});
    }
    out.push_back({PP::kGroup, PP::CMD_QUEST_REMOVED, QuestRemoved(id, true)});
    s.exp += uint32_t(std::max(q->exp, 0));
    // A negative reward counts as 0; cast straight to unsigned, -5 would turn into a huge gain.
    const uint32_t gold = m_purse.AddGold(s.role, uint64_t(std::max(q->gold, 0)));
    out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_EXP, s.exp)});
    out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_MONEY, gold)});
}

// The counts are lost but the line's step stays, so the same quest can be accepted again from
// zero.
void QuestGroup::_giveUp(State& s, uint16_t id, Out& out) {
    auto cur = s.current.find(id);
    if (cur == s.current.end()) return;
    s.current.erase(cur);
    s.order.erase(std::remove(s.order.begin(), s.order.end(), id), s.order.end());
    out.push_back({PP::kGroup, PP::CMD_QUEST_REMOVED, QuestRemoved(id, false)});
}

void QuestGroup::OnKill(LineServer& line, const Session& session, uint16_t type) {
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Looks the role up with find and not _state, so that a kill doesn't create a State for a
        // role that has none.
        auto it = m_states.find(session.roleId);
        if (it == m_states.end()) return;
        State& s = it->second;
        for (uint16_t id : s.order) {
            const Quest* q = _find(id);
            if (!q) continue;
            std::vector<uint16_t>& counts = s.current[id];
            bool changed = false;
            // One kill counts for every held quest that wants this type. A counter stops at its
            // goal's amount: at 5 of 5 nothing changes, and a quest without a change sends no
            // packet.
            for (const Goal& g : q->goals)
                if (g.kind == 1 && g.target == type && g.counter < counts.size() && counts[g.counter] < g.amount) {
                    ++counts[g.counter];
                    changed = true;
                }
            if (changed) out.push_back({PP::kGroup, PP::CMD_QUEST_INFO, QuestInfo(id, counts)});
        }
    }
    for (const Packet& p : out) line.Send(session, p.group, p.cmd, p.payload);
}

void QuestGroup::_learn(State& s, uint16_t id, Out& out) {
    const Skill* k = _skill(id);
    if (!k) return;
    const std::vector<uint16_t>& mine = m_jobSkills[s.job];
    // A skill must be on the job's list. Rage skills are the exception: they can be raised if the
    // role already has them, but not gained this way unless the job lists them.
    const bool ofJob = std::find(mine.begin(), mine.end(), id) != mine.end() || (k->type == 4 && s.skills.count(id));
    const auto have = s.skills.find(id);
    // A skill at level 2 gives next = 3 and is checked against lvlimit[2]; an unlearned one starts
    // with next = 1 and lvlimit[0]. The length check comes first and guards that index at the
    // highest level.
    const int next = (have == s.skills.end() ? 0 : have->second) + 1;
    if (!ofJob || next > int(k->lvlimit.size()) || k->lvlimit[size_t(next - 1)] > s.level || k->points > _points(s))
        return;
    if (k->pre) {
        const auto pre = s.skills.find(k->pre);
        if (pre == s.skills.end() || pre->second < k->preLevel) return;
    }
    // Payment is the last check, so a refusal for any other reason costs nothing. From here on
    // nothing can fail, and the level and the spent points change together.
    if (!m_purse.PayGold(s.role, uint64_t(std::max(k->gold, 0)))) return;
    s.skills[id] = uint8_t(next);
    s.spent += k->points;
    out.push_back({PP::kGroup, PP::CMD_ONE_SKILL, SkillLevel(id, uint8_t(next))});
    out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_SKILL_POINTS, uint32_t(_points(s)))});
    out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_MONEY, m_purse.Gold(s.role))});
}

void QuestGroup::_setBar(State& s, uint16_t id, uint8_t slot, Out& out) {
    const Skill* k = _skill(id);
    // Slots are numbered from 1 in the request, and 0 takes the skill off the bar, so slot ==
    // kBarSlots is still valid. Skills of types 0 and 3 can't be placed.
    if (!k || !s.skills.count(id) || slot > kBarSlots || k->type == 0 || k->type == 3) return;
    // The rage slot takes rage skills only, and a rage skill no other slot.
    if (slot != 0 && (k->type == 4) != (slot == PP::kRageWireSlot)) return;
    // Cleared from its old slot first, so a skill sits in one slot at most and placing it again
    // moves it. What the target slot held is overwritten.
    for (uint16_t& b : s.bar)
        if (b == id) b = 0;
    if (slot) s.bar[slot - 1] = id;
    out.push_back({MP::kGroup, MP::CMD_ACT_SKILLS, _barPacket(s)});
}

void QuestGroup::_reset(State& s, Out& out) {
    // With nothing spent the request ends before the payment, so a reset that would change nothing
    // costs no diamonds.
    if (s.spent == 0) return;
    if (s.level >= kFreeResetBelow) {
        // A role that can't pay keeps its skills and gets no packet, as nothing has been touched
        // yet.
        if (!m_purse.PayDiamonds(s.role, kResetDiamonds)) return;
        out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_RMB, m_purse.Diamonds(s.role))});
    }
    // Each skill falls back to its given level. A given skill raised from 1 to 3 returns to 1 and
    // is reported; one learned with points goes to 0 and is erased; one already at its given level
    // sends nothing. The iterator moves on through erase's result or the post-increment, never
    // from an erased entry.
    for (auto it = s.skills.begin(); it != s.skills.end();) {
        const auto given = s.given.find(it->first);
        const uint8_t keep = given == s.given.end() ? 0 : given->second;
        if (it->second != keep) out.push_back({PP::kGroup, PP::CMD_ONE_SKILL, SkillLevel(it->first, keep)});
        if (keep == 0)
            it = s.skills.erase(it);
        else
            (it++)->second = keep;
    }
    // Must come before _points below, or the client would be told the old number of free points.
    s.spent = 0;
    out.push_back({PP::kGroup, PP::CMD_VALUE, Value(PP::VAL_SKILL_POINTS, uint32_t(_points(s)))});
    out.push_back({MP::kGroup, MP::CMD_ACT_SKILLS, _barPacket(s)});
}

void QuestGroup::_removeRage(State& s, uint16_t id, Out& out) {
    const Skill* k = _skill(id);
    // The erase is both the last test and the removal: it returns 0 when the role lacks the skill.
    // The type test has to stand before it, so that no other kind of skill is dropped.
    if (!k || k->type != 4 || !s.skills.erase(id)) return;
    // Left in given, the skill would keep a floor that _reset restores if the role ever had it
    // again. The points spent on it aren't returned here; a reset frees them.
    s.given.erase(id);
    for (uint16_t& b : s.bar)
        if (b == id) b = 0;
    out.push_back({PP::kGroup, PP::CMD_ONE_SKILL, SkillLevel(id, 0)});
    out.push_back({MP::kGroup, MP::CMD_ACT_SKILLS, _barPacket(s)});
}
