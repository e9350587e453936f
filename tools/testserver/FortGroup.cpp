/*
 * Keeps the manors, the arena ladder and the dream stages in memory under one m_mutex, and creates
 * a role's records when they are first looked up. FortGroup answers its own group's commands,
 * while FortOpenGroup passes five commands of the player group on to it. Payments, rewards and bag
 * items are handled with m_mutex released, because the points payer given to the item group takes
 * that mutex itself. Such steps therefore check under the lock, release it, pay or move the item,
 * then lock again to change the state. A fought stage runs in CopyGroup and is paid by StageWon; a
 * sweep is paid at once.
 */
#include "FortGroup.h"

#include <algorithm>
#include <ctime>

#include "CopyGroup.h"
#include "ItemGroup.h"
#include "QuestGroup.h"
#include "LineServer.h"
#include "ServerWorld.h"
#include "RolePurse.h"
#include "data/MCopyConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/FortCenter.h"
#include "state/PlayerPacket.h"

namespace {

using FC = FortCenter;
namespace PP = PlayerPacket;

constexpr uint8_t kOpenManor = 119, kOpenArena = 78, kBuyTry = 105, kSweep = 95, kEnter = 96;
constexpr unsigned short kUsedFlag = 19, kBoughtFlag = 31, kClearedFlag = 23;
// A stage's dungeon id is 1000 plus its number, so 1003 is stage 3. A run count of 100 marks a
// stage whose runs are used up.
constexpr int kStageDone = 100, kStageBase = 1000;
constexpr int kOpponents = 6, kTopTen = 10;
constexpr int kSeedManor = 2;  // the store's mark of a role's first seeds (after friends 0, mentoring 1)
constexpr int kLastPaid = 3;
// Indexed by how many paid plots are already open: the first costs 20, the second 100, the third
// 500.
const int32_t kUnlockPrice[kLastPaid] = {20, 100, 500};
constexpr int kHarvestExp = 20, kMaxLevel = 10;
constexpr int kStrongRanks = 10;  // village players ranked above this win their fights
constexpr int kHarvestEffect = 1;

const char* const kVillagerNames[FortGroup::kVillagers] = {"\xc1\xd6\xb7\xe7", "\xb0\xd7\xd1\xa9", "\xca\xaf\xcd\xb7"};  // 林风 / 白雪 / 石头
// Ranks count from 0. Against kStrongRanks the villagers starting at 2 and 8 beat their
// challengers there, and the one at 15 loses.
const int32_t kVillagerRanks[FortGroup::kVillagers] = {2, 8, 15};
const char kSwept[] = "\xc9\xa8\xb5\xb4\xcd\xea\xb3\xc9";        // 扫荡完成
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3";    // 钻石不足

int32_t now() { return int32_t(std::time(nullptr)); }

// A stage's gold: its dungeon's "gold" in the client's table, the reward the stage's popup
// and the realm's prize sheet show.
// The gold and experience a stage's dungeon pays in the client's table.
struct StagePay {
    uint32_t gold = 0, exp = 0;
};
// Reads the table anew on each call. A dungeon not found, or a field that is zero or negative,
// pays 0, which also keeps a negative number from turning into a huge unsigned one.
StagePay stagePay(uint16_t copyId) {
    MCopyConfig table;
    table.LoadFile("cfg/mapcopycfg.txt");
    const MCopyBase* b = table.GetMCopy(copyId);
    StagePay pay;
    if (b && b->nGold > 0) pay.gold = uint32_t(b->nGold);
    if (b && b->nExp > 0) pay.exp = uint32_t(b->nExp);
    return pay;
}

std::vector<uint8_t> flag(unsigned short id, int32_t value) {
    PacketWriter w(PP::kGroup, PP::CMD_ONE_FLAG, 6);
    w.PutU16(0, id);
    w.PutU32(2, uint32_t(value));
    return payloadOf(w);
}

std::vector<uint8_t> stageRuns(int stage, uint8_t value) {
    PacketWriter w(PP::kGroup, PP::CMD_ONE_CPLIMIT, 5);
    w.PutU32(0, uint32_t(kStageBase + stage));
    w.PutU8(4, value);
    return payloadOf(w);
}

std::vector<uint8_t> value(uint8_t kind, uint32_t v) {
    PacketWriter w(PP::kGroup, PP::CMD_VALUE, 5);
    w.PutU8(0, kind);
    w.PutU32(1, v);
    return payloadOf(w);
}

std::vector<uint8_t> tip(const char* text) { return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text)); }

// Takes a rank counted from 1. Rank 1 gives 599 * 649 / 5000 = 77 points; rank 500 gives 100 * 150
// / 5000 = 3, and so does any rank below it.
int awardScore(int rank) {
    if (rank <= 0) return 0;
    const int m = std::min(rank, 500);
    return (600 - m) * (650 - m) / 5000;
}

// The cost triples with each level: 100 at level 0, 300 at 1, 900 at 2. At kMaxLevel it is 0, so
// callers must test the level before comparing experience with it.
int nextLevelExp(int level) {
    if (level >= kMaxLevel) return 0;
    int exp = 100;
    for (int i = 0; i < level; i++) exp *= 3;
    return exp;
}

bool hasSlot(const int32_t (&slots)[5], uint32_t uin) {
    // Slots hold role ids as signed numbers, so the id is cast the same way before comparing.
    return std::find(std::begin(slots), std::end(slots), int32_t(uin)) != std::end(slots);
}

// The first free slot, null when all five are taken.
int32_t* freeSlot(int32_t (&slots)[5]) {
    for (int32_t& s : slots)
        if (s == 0) return &s;
    return nullptr;
}

std::vector<uint8_t> uinThen(uint32_t uin, const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> p(4, 0);
    // Lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (int b = 0; b < 4; b++) p[b] = uint8_t(uin >> (8 * b));
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
}

}  // namespace

FortGroup::FortGroup(ItemGroup& items, RolePurse& purse, QuestGroup& quests, CopyGroup& copies)
    : m_items(items), m_purse(purse), m_quests(quests), m_copies(copies) {
    // The points shop (999) is paid from the arena points.
    m_items.SetPointsPayer([this](uint32_t role, uint64_t points, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* tell) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Arena& a = m_arena[role];
        // The sign is tested first because a negative balance cast to uint64_t would look like a
        // very large one. A refusal changes nothing and tells nothing.
        if (a.points < 0 || uint64_t(a.points) < points) return false;
        a.points -= int32_t(points);
        tell->push_back({FC::CMD_WAR_RANK, uinThen(role, _standing(role))});
        return true;
    });
    // m_ladder maps rank to player and m_ranks maps player to rank. Each change must be made in
    // both, or a player would be listed at one rank and fight from another.
    for (int i = 0; i < kVillagers; i++) {
        m_ladder[kVillagerRanks[i]] = kFriend + uint32_t(i);
        m_ranks[kFriend + uint32_t(i)] = kVillagerRanks[i];
    }
}

uint8_t FortGroup::Group() const { return FC::kGroup; }

int FortGroup::GrowSeconds(uint32_t seed) {
    const int kind = int(seed % 10);
    // The last digit of the seed id sets the time: 0 takes 7200 seconds, 5 takes 43200. Digits 6
    // to 9 give 0, which Ripe() treats as not growing at all.
    return kind < 6 ? 7200 * (kind + 1) : 0;
}

bool FortGroup::Ripe(const Manor& m, int plot, int32_t at) {
    const int grow = GrowSeconds(m.seed[plot]);
    // The subtraction is done in 64 bits so that distant times cannot overflow. An empty plot is
    // not ripe, whatever its planting time.
    return m.seed[plot] != 0 && grow != 0 && int64_t(at) - m.plant[plot] >= grow;
}

std::string FortGroup::_name(uint32_t uin) {
    // Knows the village players only; names of real roles are in m_names, and callers look there
    // when this is empty.
    if (uin >= kFriend && uin < kFriend + uint32_t(kVillagers)) return kVillagerNames[uin - kFriend];
    return "";
}

// Callers hold m_mutex. Any id not seen before gets a manor, even one that is only being visited.
FortGroup::Manor& FortGroup::_manor(uint32_t uin) {
    auto it = m_manors.find(uin);
    if (it != m_manors.end()) return it->second;
    Manor& m = m_manors[uin];
    const int32_t t = now();
    if (uin >= kFriend && uin < kFriend + uint32_t(kVillagers)) {
        // A village player's manor: three plots ripe to steal from, two still growing.
        m.level = uint8_t(2 + (uin - kFriend));
        // 50000 seconds is more than the longest growing time of 43200, so the first three plots
        // are ripe, and 100 seconds is less than the shortest, 7200. The two kinds of seed
        // alternate.
        for (int k = 0; k < 5; k++) {
            m.seed[k] = uint32_t(kFirstSeed + k % 2);
            m.plant[k] = k < 3 ? t - 50000 : t - 100;
        }
    } else {
        // A new role's manor: one plot ripe, one growing.
        m.seed[0] = m.seed[1] = uint32_t(kFirstSeed);
        // Just over the 7200 seconds that the quickest kind needs.
        m.plant[0] = t - 7300;
        m.plant[1] = t - 60;
    }
    return m;
}

// A newcomer takes the first rank from kStartRank downwards that nobody holds: with kStartRank
// taken it gets the next number. Both maps are written, so merely asking for a rank gives the
// player a place on the ladder.
int32_t& FortGroup::_rank(uint32_t uin) {
    auto it = m_ranks.find(uin);
    if (it != m_ranks.end()) return it->second;
    int32_t rank = kStartRank;
    while (m_ladder.count(rank)) ++rank;
    m_ladder[rank] = uin;
    return m_ranks[uin] = rank;
}

uint32_t FortGroup::_atRank(int32_t rank) const {
    auto it = m_ladder.find(rank);
    // A rank without a holder belongs to a robot whose id is made from the rank, so robots need no
    // records.
    return it == m_ladder.end() ? kRobotBase + uint32_t(rank) : it->second;
}

std::vector<uint8_t> FortGroup::ManorBytes(const Manor& m) {
    PacketWriter w(FC::kGroup, 0, uint16_t(FC::kManorSize));
    w.PutU32(0, m.bought);
    w.PutU32(4, uint32_t(m.exp));
    w.PutU8(8, m.level);
    for (int k = 0; k < MANOR_PLOTS; k++) {
        w.PutU32(9 + 4 * k, uint32_t(m.plant[k]));
        w.PutU32(49 + 4 * k, m.seed[k]);
        for (int j = 0; j < MANOR_HELPERS; j++) {
            // The helpers of a plot lie together: with five to a plot, helper 3 of plot 2 waters
            // at 129 + 4 * (2 * 5 + 3) = 181, and the robber in that position is at 381.
            w.PutU32(129 + 4 * (k * MANOR_HELPERS + j), uint32_t(m.waterer[k][j]));
            w.PutU32(329 + 4 * (k * MANOR_HELPERS + j), uint32_t(m.robber[k][j]));
        }
    }
    return payloadOf(w);
}

// One layout for every single change of a manor. Changes that concern no plot, such as the bought
// plots, pass plot 0.
std::vector<uint8_t> FortGroup::Value(uint8_t kind, uint32_t uin, uint8_t plot, int32_t value) {
    PacketWriter w(FC::kGroup, FC::CMD_MANOR_VALUE, 10);
    w.PutU8(0, kind);
    w.PutU32(1, uin);
    w.PutU8(5, plot);
    w.PutU32(6, uint32_t(value));
    return payloadOf(w);
}

// Not const, because _rank() and m_arena[uin] create what is missing. Callers hold m_mutex.
std::vector<uint8_t> FortGroup::_standing(uint32_t uin) {
    PacketWriter w(FC::kGroup, 0, uint16_t(FC::kWarRankSize));
    w.PutU32(0, uint32_t(_rank(uin)));
    w.PutU32(4, uint32_t(m_arena[uin].points));
    return payloadOf(w);
}

std::vector<uint8_t> FortGroup::_friendManor(uint32_t uin) { return uinThen(uin, ManorBytes(_manor(uin))); }

std::vector<uint8_t> FortGroup::_entries(const std::vector<int32_t>& ranks) const {
    PacketWriter w(FC::kGroup, 0, uint16_t(1 + ranks.size() * FC::kEntrySize));
    w.PutU8(0, uint8_t(ranks.size()));
    for (size_t i = 0; i < ranks.size(); i++) {
        const int32_t rank = ranks[i];
        const uint32_t uin = _atRank(rank);
        const size_t at = 1 + i * FC::kEntrySize;
        std::string name = uin >= kRobotBase && uin < kFriend ? "robot" : _name(uin);
        if (name.empty()) {
            // A real role is known by name once it has entered the game; before that the name
            // stays empty.
            auto n = m_names.find(uin);
            if (n != m_names.end()) name = n->second;
        }
        // Looks and strength are worked out from the rank alone, for real roles as well as robots.
        // Rank 5 gives job 2, sex 1, 60 - 5 = 55 and 20000 - 2000 = 18000, then 1003 and 3003 in
        // the last two fields.
        const uint8_t job = uint8_t(1 + rank % 4), sex = uint8_t(rank % 2);
        w.PutU32(at, uin);
        w.PutU16(at + 4, uint16_t(rank));
        w.PutText(at + 6, FC::kEntryNameWidth, name.c_str());
        w.PutU8(at + 22, uint8_t(std::max(10, 60 - rank)));
        w.PutU8(at + 23, job);
        w.PutU8(at + 24, sex);
        w.PutU32(at + 25, uint32_t(std::max(1000, 20000 - 400 * rank)));
        w.PutU16(at + 29, uint16_t(999 + job * 2 + (sex ? 0 : 1)));
        w.PutU16(at + 31, uint16_t(2999 + job * 2 + (sex ? 0 : 1)));
    }
    return payloadOf(w);
}

void FortGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names[role.id] = role.name;
        const Arena& a = m_arena[role.id];
        const Dream& d = m_dream[role.id];
        out.push_back({PP::CMD_ONE_FLAG, flag(kUsedFlag, a.used)});
        out.push_back({PP::CMD_ONE_FLAG, flag(kBoughtFlag, a.bought)});
        out.push_back({PP::CMD_ONE_FLAG, flag(kClearedFlag, d.cleared)});
        // Only stages that have a run record are sent, one packet each.
        for (const auto& run : d.runs) out.push_back({PP::CMD_ONE_CPLIMIT, stageRuns(run.first, run.second)});
    }
    for (const auto& p : out) line.Send(session, PP::kGroup, p.first, p.second);
}

void FortGroup::SendOwn(LineServer& line, Session& session) {
    std::vector<uint8_t> p;
    bool give = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once per role ever, as the bag they go into is kept.
        give = line.World().Store().MarkSocialSeeded(session.roleId, kSeedManor);
        p = uinThen(session.roleId, ManorBytes(_manor(session.roleId)));
        const std::vector<uint8_t> standing = _standing(session.roleId);
        p.insert(p.end(), standing.begin(), standing.end());
    }
    // The manor goes out before the seeds, so the bag packets of a first visit follow it.
    line.Send(session, FC::kGroup, FC::CMD_OWN, p);
    if (!give) return;
    // A role's first look at its manor comes with a pouch of seeds of the two quickest kinds.
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
    ItemGroup::Item seeds;
    seeds.base = kFirstSeed;
    seeds.count = 6;
    m_items.GiveItem(session.roleId, seeds, &records);
    seeds.base = kFirstSeed + 1;
    seeds.count = 4;
    m_items.GiveItem(session.roleId, seeds, &records);
    for (const auto& r : records) line.Send(session, AmzDataManager::kGroup, r.first, r.second);
}

void FortGroup::SendArena(LineServer& line, Session& session) {
    std::vector<uint8_t> opponents, best;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int32_t mine = _rank(session.roleId);
        std::vector<int32_t> above, top;
        // Nearest first, going up to rank 0. A role at rank 3 gets 2, 1, 0 and then, from the loop
        // below, 4, 5, 6; its own rank is not among them.
        for (int32_t r = mine - 1; r >= 0 && int(above.size()) < kOpponents; r--) above.push_back(r);
        for (int32_t r = mine + 1; int(above.size()) < kOpponents; r++) above.push_back(r);  // the leader looks down
        for (int32_t r = 0; r < kTopTen; r++) top.push_back(r);
        opponents = _entries(above);
        best = _entries(top);
    }
    line.Send(session, FC::kGroup, FC::CMD_CHALLENGERS, opponents);
    line.Send(session, FC::kGroup, FC::CMD_TOP_TEN, best);
}

void FortGroup::BuyTry(LineServer& line, Session& session) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Arena& a = m_arena[session.roleId];
        // A try can be bought only to replace one already used, and at most kMaxBuys times.
        if (a.used <= 0 || a.bought >= kMaxBuys) return;
    }
    if (!_pay(line, session, kTryPrice)) return;
    Arena copy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Arena& a = m_arena[session.roleId];
        // The lock was released for the payment, so the count may have changed since the check;
        // max keeps it from falling below 0.
        a.used = std::max(0, a.used - 1);
        a.bought++;
        copy = a;
    }
    line.Send(session, PP::kGroup, PP::CMD_ONE_FLAG, flag(kUsedFlag, copy.used));
    line.Send(session, PP::kGroup, PP::CMD_ONE_FLAG, flag(kBoughtFlag, copy.bought));
}

void FortGroup::Stage(LineServer& line, Session& session, uint16_t copyId, bool sweep) {
    const int stage = int(copyId) - kStageBase;
    if (stage < 1 || stage > kStages) return;
    bool pay = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Dream& d = m_dream[session.roleId];
        const uint8_t runs = d.runs[stage];
        if (runs >= kStageDone) return;
        // With four stages cleared, a sweep is allowed up to stage 4 and a fight up to stage 5.
        if (sweep ? stage > d.cleared : stage > d.cleared + 1) return;
        // The first run of a day is free; the role has no VIP level here, so later ones cost.
        pay = !sweep && runs >= 1;
    }
    // Asked before the payment, so no diamonds are taken from a role that is already inside a
    // dungeon.
    if (!sweep && !m_copies.CanEnterAlone(session.roleId, copyId)) return;
    if (pay && !_pay(line, session, kStagePrice)) return;
    Dream copy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Dream& d = m_dream[session.roleId];
        uint8_t& runs = d.runs[stage];
        // The run that reaches kStageRuns stores kStageDone instead of the count, and the check
        // above then refuses the stage. A run is counted on entry, whether or not it is won.
        runs = runs + 1 >= kStageRuns ? uint8_t(kStageDone) : uint8_t(runs + 1);
        copy = d;
    }
    line.Send(session, PP::kGroup, PP::CMD_ONE_CPLIMIT, stageRuns(stage, copy.runs[stage]));
    if (!sweep) {
        // Fought in the stage dungeon's instance: StageWon clears and pays it.
        m_copies.EnterAlone(session, copyId);
        return;
    }
    // A sweep leaves the cleared stage as it was, so the flag repeats the present value.
    _paidStage(line, session, copyId, copy.cleared);
    line.Send(session, PP::kGroup, PP::CMD_TIP, tip(kSwept));
}

void FortGroup::StageWon(LineServer& line, const Session& session, uint16_t copyId) {
    const int stage = int(copyId) - kStageBase;
    // CopyGroup reports a win in any dungeon, so ids outside the realm's stages are dropped here.
    if (stage < 1 || stage > kStages) return;
    int cleared = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Dream& d = m_dream[session.roleId];
        // Only the stage right after the last cleared one moves the mark: winning stage 2 again
        // with four cleared leaves it at 4. The win is paid either way.
        if (stage == d.cleared + 1) d.cleared = stage;
        cleared = d.cleared;
    }
    _paidStage(line, session, copyId, cleared);
}

void FortGroup::_paidStage(LineServer& line, const Session& session, uint16_t copyId, int cleared) {
    line.Send(session, PP::kGroup, PP::CMD_ONE_FLAG, flag(kClearedFlag, cleared));
    const StagePay paid = stagePay(copyId);
    _reward(line, session, paid.gold);
    // The gold packet is sent even for 0 gold, while experience is passed on only when there is
    // some.
    if (paid.exp) m_quests.AddExp(line, session, paid.exp);
}

// Tells the client the outcome itself, the tip on refusal or the new balance on success, so
// callers just return on false.
bool FortGroup::_pay(LineServer& line, Session& session, uint32_t diamonds) {
    if (!m_purse.PayDiamonds(session.roleId, diamonds)) {
        line.Send(session, PP::kGroup, PP::CMD_TIP, tip(kNoDiamonds));
        return false;
    }
    line.Send(session, PP::kGroup, PP::CMD_VALUE, value(PP::VAL_RMB, m_purse.Diamonds(session.roleId)));
    return true;
}

void FortGroup::_reward(LineServer& line, const Session& session, uint32_t gold) {
    line.Send(session, PP::kGroup, PP::CMD_VALUE, value(PP::VAL_MONEY, m_purse.AddGold(session.roleId, gold)));
}

void FortGroup::_challenge(uint32_t me, int32_t rank, Out& out) {
    Arena& a = m_arena[me];
    // Taken as a copy although _rank() returns a reference: the swap below still needs the old
    // rank after m_ranks has changed. Callers hold m_mutex.
    const int32_t mine = _rank(me);
    if (a.used >= kDailyTries || rank < 0 || rank == mine) return;
    // The try is spent whether the fight is won or lost.
    a.used++;
    out.push_back({PP::kGroup, {PP::CMD_ONE_FLAG, flag(kUsedFlag, a.used)}});
    const uint32_t other = _atRank(rank);
    const bool villager = other >= kFriend && other < kFriend + uint32_t(kVillagers);
    // Robots and real roles lose to the challenger at any rank; only village players can win.
    const bool won = !villager || rank >= kStrongRanks;
    PacketWriter begin(FC::kGroup, FC::CMD_FIGHT, 5);
    begin.PutU8(0, FC::FIGHT_LEAVE);
    out.push_back({FC::kGroup, {FC::CMD_FIGHT, payloadOf(begin)}});
    PacketWriter result(FC::kGroup, FC::CMD_FIGHT, 5);
    // Beating someone ranked below earns points but moves nobody.
    if (won && rank < mine) {
        // The ranks swap; a robot simply takes the old place.
        m_ladder.erase(mine);
        // With 20 challenging 15, a player from 15 is moved to 20. A robot needs no entry: rank 20
        // is then without a holder and reads as a robot again.
        if (other < kRobotBase || other >= kFriend) {
            m_ladder[mine] = other;
            m_ranks[other] = mine;
        }
        m_ladder[rank] = me;
        m_ranks[me] = rank;
    }
    // Awarded for the rank after the swap, plus 1 because awardScore() counts from 1: taking rank
    // 0 earns 77 points.
    if (won) a.points += awardScore(m_ranks[me] + 1);
    result.PutU8(0, won ? FC::FIGHT_WON : FC::FIGHT_LOST);
    result.PutU32(1, uint32_t(m_ranks[me]));
    out.push_back({FC::kGroup, {FC::CMD_FIGHT, payloadOf(result)}});
    out.push_back({FC::kGroup, {FC::CMD_WAR_RANK, uinThen(me, _standing(me))}});
}

void FortGroup::_harvest(uint32_t me, int plot, Out& out, std::vector<int32_t>& gains) {
    Manor& m = _manor(me);
    if (!Ripe(m, plot, now())) return;
    // The seed is only noted here, since callers hold m_mutex and the bag must not be touched
    // under it. It is read before the plot is cleared.
    gains.push_back(int32_t(m.seed[plot]));
    m.seed[plot] = 0;
    m.plant[plot] = 0;
    // Emptying the slots lets the same visitors water or rob the plot again after the next
    // planting.
    std::fill(std::begin(m.waterer[plot]), std::end(m.waterer[plot]), 0);
    std::fill(std::begin(m.robber[plot]), std::end(m.robber[plot]), 0);
    // Ten percent more for each level: at level 3 a harvest brings 20 * 130 / 100 = 26.
    m.exp += kHarvestExp * (100 + 10 * m.level) / 100;
    // What is left over counts for the next level: at level 0, 90 + 20 = 110 gives level 1 with
    // 10. The level test comes first because nextLevelExp() is 0 at the top, which would let the
    // loop run on.
    while (m.level < kMaxLevel && m.exp >= nextLevelExp(m.level)) {
        m.exp -= nextLevelExp(m.level);
        m.level++;
    }
    out.push_back({FC::kGroup, {FC::CMD_MANOR_VALUE, Value(FC::VAL_EFFECT, me, uint8_t(plot), kHarvestEffect)}});
}

ProtocolGroup::Answer FortGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case FC::CMD_SEED: case FC::CMD_UNLOCK: case FC::CMD_HARVEST: case FC::CMD_HARVEST_ALL: case FC::CMD_CHALLENGE:
    case FC::CMD_ROB: case FC::CMD_ASK_RECORDS: case FC::CMD_WATER: case FC::CMD_ASK_MANOR:
        break;
    default:
        return Answer::Unknown;  // the friends' commands of the group
    }
    if (session.roleId == 0) return Answer::Malformed;
    const uint32_t me = session.roleId;
    PacketReader in(r.payload.data(), r.payload.size());
    // Packets of this group and the player group are gathered in out, those of the bag in records.
    // Both are sent after the switch, so a return inside it must come before anything is worth
    // sending.
    Out out;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
    bool sendOwn = false;
    switch (r.cmd) {
    case FC::CMD_SEED: {
        const uint8_t plot = in.U8(0);
        const int32_t index = in.I32(1);
        if (in.IsShort() || plot >= MANOR_PLOTS) return Answer::Malformed;
        // Plots 0 to 6 are open to everyone. Plots 7 to 9 need bits 0 to 2 of bought, so plot 8
        // needs bit 1.
        auto open = [&](const Manor& m) { return m.seed[plot] == 0 && (plot < 7 || ((m.bought >> (plot - 7)) & 1)); };
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!open(_manor(me))) return Answer::Handled;
        }
        // The bag is the item group's: never touched under this group's lock, which the item
        // group's points payer takes.
        ItemGroup::Item taken;
        if (!m_items.TakeItem(me, index, 1, &taken, &records)) return Answer::Handled;
        bool planted = false;
        if (taken.base >= kFirstSeed && taken.base <= kFirstSeed + 499) {
            std::lock_guard<std::mutex> lock(m_mutex);
            Manor& own = _manor(me);
            // Tested again because the lock was released while the seed was taken from the bag,
            // and another request may have filled the plot.
            if (open(own)) {
                own.seed[plot] = uint32_t(taken.base);
                own.plant[plot] = now();
                out.push_back({FC::kGroup, {FC::CMD_MANOR_VALUE, Value(FC::VAL_SEED, me, plot, int32_t(own.seed[plot]))}});
                out.push_back({FC::kGroup, {FC::CMD_MANOR_VALUE, Value(FC::VAL_PLANT_TIME, me, plot, own.plant[plot])}});
                planted = true;
            }
        }
        // Only a seed planted into an open empty plot is used up; anything else goes back.
        if (!planted) m_items.GiveItem(me, taken, &records);
        break;
    }
    case FC::CMD_UNLOCK: {
        int opened = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const uint32_t bought = _manor(me).bought;
            while (opened < kLastPaid && ((bought >> opened) & 1)) ++opened;
        }
        // The count of leading bits names the next plot: bits 0 and 1 set give 2, a price of 500,
        // and then bit 2, which is plot 9.
        if (opened >= kLastPaid) return Answer::Handled;
        if (!_pay(line, session, uint32_t(kUnlockPrice[opened]))) return Answer::Handled;
        std::lock_guard<std::mutex> lock(m_mutex);
        Manor& own = _manor(me);
        own.bought |= 1u << opened;
        out.push_back({FC::kGroup, {FC::CMD_MANOR_VALUE, Value(FC::VAL_BOUGHT, me, 0, int32_t(own.bought))}});
        break;
    }
    case FC::CMD_HARVEST:
    case FC::CMD_HARVEST_ALL: {
        // Harvesting everything reads no payload. A plot number out of range matches none in the
        // loop, so nothing is harvested and the request is still handled.
        const uint8_t only = r.cmd == FC::CMD_HARVEST ? in.U8(0) : 0;
        if (in.IsShort()) return Answer::Malformed;
        std::vector<int32_t> gains;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int k = 0; k < MANOR_PLOTS; k++)
                if (r.cmd == FC::CMD_HARVEST_ALL || k == only) _harvest(me, k, out, gains);
        }
        // Each harvest gives two seeds of its kind back.
        for (int32_t base : gains) {
            ItemGroup::Item crop;
            crop.base = base;
            crop.count = 2;
            m_items.GiveItem(me, crop, &records);
        }
        // Experience, level and slots changed too, so the whole manor is sent again instead of
        // each value.
        sendOwn = !gains.empty();
        break;
    }
    case FC::CMD_CHALLENGE: {
        const int32_t rank = in.I32(0);
        if (in.IsShort()) return Answer::Malformed;
        std::lock_guard<std::mutex> lock(m_mutex);
        _challenge(me, rank, out);
        break;
    }
    case FC::CMD_ROB:
    case FC::CMD_WATER: {
        // The two requests order their fields differently: robbing has the player and then the
        // plot, watering the plot and then the player.
        const uint32_t uin = r.cmd == FC::CMD_ROB ? in.U32(0) : in.U32(1);
        const uint8_t plot = r.cmd == FC::CMD_ROB ? in.U8(4) : in.U8(0);
        if (in.IsShort() || plot >= MANOR_PLOTS) return Answer::Malformed;
        if (uin == me) return Answer::Handled;
        int32_t stolen = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Manor& theirs = _manor(uin);
            const bool ripe = Ripe(theirs, plot, now());
            // A reference to the chosen array, so that writing the slot below changes the manor
            // itself.
            int32_t (&slots)[5] = r.cmd == FC::CMD_ROB ? theirs.robber[plot] : theirs.waterer[plot];
            int32_t* slot = freeSlot(slots);
            // Robbing needs a ripe plot and watering one still growing. Each visitor gets one slot
            // in a plot until the harvest clears it, and a full or empty plot is passed over
            // without an answer.
            if (theirs.seed[plot] == 0 || ripe != (r.cmd == FC::CMD_ROB) || hasSlot(slots, me) || !slot) return Answer::Handled;
            *slot = int32_t(me);
            Visit v;
            v.uin = me;
            v.name = m_names.count(me) ? m_names[me] : std::string();
            if (r.cmd == FC::CMD_ROB) {
                // The plot keeps its seed, and the owner's harvest still gives two.
                stolen = int32_t(theirs.seed[plot]);
                v.value = uint16_t(stolen);
            } else {
                // Moving the planting time back makes the plot ripe kWaterSeconds sooner.
                theirs.plant[plot] -= kWaterSeconds;
            }
            m_visits[uin].push_back(v);
            out.push_back({FC::kGroup, {FC::CMD_FRIEND_MANOR, _friendManor(uin)}});
        }
        // The seed goes into the bag only now, after the lock is released.
        if (stolen) {
            ItemGroup::Item loot;
            loot.base = stolen;
            loot.count = 1;
            m_items.GiveItem(me, loot, &records);
        }
        break;
    }
    case FC::CMD_ASK_RECORDS: {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_visits.find(me);
        // The villagers' visits are added only when the list does not exist yet; a role that was
        // visited earlier sees just the real visits.
        if (found == m_visits.end()) {
            // The village's players came by before the role ever looked.
            std::vector<Visit>& first = m_visits[me];
            first.push_back({kFriend, 0, kVillagerNames[0]});
            first.push_back({kFriend + 1, uint16_t(kFirstSeed), kVillagerNames[1]});
            found = m_visits.find(me);
        }
        const std::vector<Visit>& visits = found->second;
        const size_t n = std::min<size_t>(visits.size(), 200);
        PacketWriter w(FC::kGroup, FC::CMD_RECORDS, uint16_t(2 + n * FC::kRecordSize));
        w.PutU16(0, uint16_t(n));
        for (size_t i = 0; i < n; i++) {
            // The latest 200 visits, oldest first: of 250, numbers 50 to 249 are sent.
            const Visit& v = visits[visits.size() - n + i];
            const size_t at = 2 + i * FC::kRecordSize;
            w.PutU32(at, v.uin);
            w.PutU16(at + 4, v.value);
            w.PutText(at + 6, FC::kNameWidth, v.name.c_str());
        }
        out.push_back({FC::kGroup, {FC::CMD_RECORDS, payloadOf(w)}});
        break;
    }
    case FC::CMD_ASK_MANOR: {
        const uint32_t uin = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        std::lock_guard<std::mutex> lock(m_mutex);
        out.push_back({FC::kGroup, {FC::CMD_FRIEND_MANOR, _friendManor(uin)}});
        break;
    }
    default:
        break;
    }
    // The full manor comes last, after the single changes and the bag, so the client ends with the
    // state that includes them all.
    for (const auto& p : out) line.Send(session, p.first, p.second.first, p.second.second);
    for (const auto& p : records) line.Send(session, AmzDataManager::kGroup, p.first, p.second);
    if (sendOwn) SendOwn(line, session);
    return Answer::Handled;
}

uint8_t FortOpenGroup::Group() const { return PlayerPacket::kGroup; }

ProtocolGroup::Answer FortOpenGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Shares the player group's number with CopyGroup, so anything but these five commands is left
    // as Unknown.
    if (r.cmd != kOpenManor && r.cmd != kOpenArena && r.cmd != kBuyTry && r.cmd != kSweep && r.cmd != kEnter)
        return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    switch (r.cmd) {
    case kOpenManor:
        m_fort.SendOwn(line, session);
        break;
    case kOpenArena:
        m_fort.SendArena(line, session);
        break;
    case kBuyTry:
        m_fort.BuyTry(line, session);
        break;
    // Only sweep and enter get this far. Both carry just the dungeon id, and a stage that is
    // refused still counts as a handled request.
    default: {
        PacketReader in(r.payload.data(), r.payload.size());
        const uint16_t copyId = in.U16(0);
        if (in.IsShort()) return Answer::Malformed;
        m_fort.Stage(line, session, copyId, r.cmd == kSweep);
        break;
    }
    }
    return Answer::Handled;
}
