/*
 * Pays out the gifts of the test server (online time, sign-in, level, login days, recharge,
 * invitations, achievements) and runs the betting machine, from tables read once in the
 * constructor. OnRequest, OnPlayerRequest and OnAchievementGift take requests for different groups
 * but share one state per role in m_states, guarded by m_mutex. Each of them checks and marks a
 * claim under the lock, then pays, stores flags and sends packets after releasing it. OnEntered
 * builds the state from the store and must run first for kept claims to count; OnDisconnected
 * saves the online time.
 */
#include "RewardGroup.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include "ActivityGroup.h"
#include "ItemGroup.h"
#include "LineServer.h"
#include "OptionNumber.h"
#include "RolePurse.h"
#include "ServerWorld.h"
#include "StoreGroup.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/AchievementCfg.h"
#include "data/GameAwardConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/AwardPacket.h"
#include "state/CAchievementCenter.h"
#include "state/LoginAwardCenter.h"
#include "state/PlayerPacket.h"
#include "windows/activity/InviteAwardMenu.h"
#include "windows/activity/LuckBetMenu.h"

namespace {

namespace AP = AwardPacket;
namespace PP = PlayerPacket;
using LB = LuckBetMenu;

constexpr uint8_t kNpcFunction = 66, kInviteClaim = 104;
constexpr uint16_t kFlagAchieveGifts = 25;
constexpr size_t kInviteCode = 10;
// Where a gift row is also its bit in a 32-bit claim flag, the row limit has to stay below 32.
constexpr int kLevelRows = 10, kLoginRows = 30, kMonthGifts = 5, kOnlineGifts = 5, kMonthDays = 31;
// The 24 cells are three rounds of the eight kinds, and a guess draws one of fourteen numbers, 0
// to 13.
constexpr int kBetCells = 24, kKinds = 8, kMaxBet = 999, kGuessRange = 14;
const int32_t kBetRate[kKinds] = {2, 3, 4, 5, 6, 8, 10, 20};

// A null list gives no prizes, so a table row without items becomes a gift that pays nothing.
std::vector<RewardGroup::Prize> prizesOf(xnList* items) {
    std::vector<RewardGroup::Prize> out;
    for (int i = 0; items && i < items->nCount; i++) {
        const AwardItem* a = static_cast<AwardItem*>(items->pItems[i]);
        out.push_back({a->item, a->count});
    }
    return out;
}

// Rows keep their table order because the client claims them by index. The cap cuts off later
// rows; a null list gives an empty table, for which any claimed index is out of range.
std::vector<RewardGroup::Tier> tiersOf(xnList* list, size_t cap) {
    std::vector<RewardGroup::Tier> out;
    for (int i = 0; list && i < list->nCount && out.size() < cap; i++) {
        const TieredAward* t = static_cast<TieredAward*>(list->pItems[i]);
        out.push_back({t->value, prizesOf(t->items)});
    }
    return out;
}

// An index outside 0 to 31 reads as not set, which also avoids an undefined shift. Code that sets
// a bit has no such guard and must check its index first.
bool bit(uint32_t v, int i) { return i >= 0 && i < 32 && ((v >> i) & 1u); }

// One generator serves all roles and has no lock of its own; the draws for the bet and the guess
// are both made under m_mutex.
std::mt19937& dice() {
    static std::mt19937 gen(uint32_t(std::time(nullptr)));
    return gen;
}

// Today's place in the month: the 0-based cell (weeks start on Monday) of day 1, the year,
// the month and the day.
void monthOf(uint32_t now, int32_t out[4]) {
    const time_t t = time_t(now);
    struct tm local;
    localtime_r(&t, &local);
    // Steps back from today's weekday to that of day 1. On Monday the 10th: 1 - 9 % 7 = -1, which
    // the added 7 turns into 6, Saturday; the next line shifts it to a week starting on Monday, (6
    // + 6) % 7 = cell 5.
    const int firstWeekday = ((local.tm_wday - (local.tm_mday - 1) % 7) % 7 + 7) % 7;  // 0 = Sunday
    out[0] = (firstWeekday + 6) % 7;
    out[1] = local.tm_year + 1900;
    out[2] = local.tm_mon + 1;
    out[3] = local.tm_mday;
}

// The period a flag's claims hold for: the sign-in and its gifts a month, the rest for good.
// The local calendar day of a time (days since the epoch), and when its midnight was.
uint32_t dayOf(uint32_t now, uint32_t* midnight = nullptr) {
    const time_t t = time_t(now);
    struct tm local;
    localtime_r(&t, &local);
    // Shifting by the local offset first makes the division count local days. With an offset of
    // 3600, time 90000 becomes 93600, day 1, whose midnight is 86400 - 3600 = 82800 in unshifted
    // time. Times before the epoch are held at day 0.
    const int64_t shifted = int64_t(now) + local.tm_gmtoff;
    const int64_t day = shifted > 0 ? shifted / 86400 : 0;
    if (midnight) *midnight = uint32_t(std::max<int64_t>(0, day * 86400 - local.tm_gmtoff));
    return uint32_t(day);
}

// Gives the key a flag is stored and loaded under: 0 for claims that never lapse, year and month
// for the monthly ones (year 2000, month 3 gives 200003). _sendFlag and OnEntered must both use
// it, or a stored claim would not be found again.
uint32_t periodOf(uint16_t flag, uint32_t now) {
    if (flag != AP::kFlagSigned && flag != AP::kFlagMonthGifts) return 0;
    int32_t month[4];
    monthOf(now, month);
    return uint32_t(month[1] * 100 + month[2]);
}

}  // namespace

// Recharge totals that open the three pages; a total of 300 opens pages 0 and 1.
const int32_t RewardGroup::kRechargePage[3] = {1, 300, 1000};

RewardGroup::RewardGroup(RolePurse& purse, StoreGroup& store, ItemGroup& items)
    : m_purse(purse), m_store(store), m_items(items) {
    // The client's own gift tables, read once; the instances are gone before any line starts.
    GameAwardConfig gifts;
    gifts.LoadFile("cfg/GameAwardCfg.txt");
    for (int i = 0; i < gifts.pListOnline->nCount && i < kOnlineGifts; i++) {
        const OnlineAward* a = static_cast<OnlineAward*>(gifts.pListOnline->pItems[i]);
        // The value is the minutes a role must be online for this step, counted from the previous
        // step's gift and not from the start of the day.
        m_online.push_back({a->minutes, {{a->item, a->count}}});
    }
    for (int i = 0; i < gifts.pListMonthly->nCount && i < kMonthGifts; i++) {
        const SignAward* a = static_cast<SignAward*>(gifts.pListMonthly->pItems[i]);
        m_monthly.push_back({a->days, {{a->item, a->count}}});
    }
    m_level = tiersOf(gifts.pListLevelUp, kLevelRows);
    m_recharge = tiersOf(gifts.pListRecharge, 3);
    m_login = tiersOf(gifts.pListLoginDays, kLoginRows);
    m_login2 = tiersOf(gifts.pListExtra, kLoginRows);
    m_invite = prizesOf(gifts.pListInvite);
    AchievementCfg achievements;
    achievements.LoadFile("cfg/AchievementCfg.txt");
    achievements.LoadAwardFile("cfg/AchieveAwardCfg.txt");
    // m_achieve, m_achieveKind and m_achieveValue are filled side by side and share one index, so
    // an award must be added to all three or to none.
    for (int i = 0; i < achievements.pAwardList->nCount; i++) {
        const AchieveAward* a = static_cast<AchieveAward*>(achievements.pAwardList->pItems[i]);
        Tier t;
        t.value = a->nValue;
        for (int k = 0; k < a->rewards->nCount; k++) {
            const AchieveReward* r = static_cast<AchieveReward*>(a->rewards->pItems[k]);
            t.prizes.push_back({r->nID, r->nCount});
        }
        // What a floor or group award needs: every achievement of it.
        int32_t need = a->nValue;
        // The requirement becomes the number of achievements on the floor or in the group, while
        // t.value keeps its number for matching. A floor or group missing from the table gets -1,
        // which OnAchievementGift refuses.
        if (a->byType == ACHIEVE_AWARD_FLOOR) need = achievements.GetFloor(a->nValue) ? achievements.GetFloor(a->nValue)->nCount : -1;
        if (a->byType == ACHIEVE_AWARD_GROUP) need = achievements.GetGroup(a->nValue) ? achievements.GetGroup(a->nValue)->nCount : -1;
        m_achieve.push_back(t);
        m_achieveKind.push_back(a->byType);
        m_achieveValue.push_back(need);
    }
    // The seed achievements ActivityGroup reports: completed ones' points, floors, groups.
    for (const ClientAchievement& a : ActivityGroup::SeedAchievements()) {
        const AchieveObj* obj = achievements.GetObj(a.nID);
        // Unfinished achievements and ids missing from the achievement table count toward no
        // award.
        if (!a.byDone || !obj) continue;
        m_seedDone.push_back({a.nFloor, a.nGroup, obj->nPoint});
    }
}

uint8_t RewardGroup::Group() const { return AP::kGroup; }
uint8_t RewardPlayerGroup::Group() const { return PP::kGroup; }
uint8_t RewardAchievementGroup::Group() const { return CAchievementCenter::kGroup; }

// The win is the stake on the cell's kind times that kind's rate. Cell 11 is kind (11 - 1) % 8 = 2
// with rate 4, so a stake of 5 wins 20. A kind nobody bet on wins 0, as does a cell outside 1 to
// 24.
int32_t RewardGroup::BetWin(const uint16_t bets[8], int cell) {
    if (cell < 1 || cell > kBetCells) return 0;
    const int kind = (cell - 1) % kKinds;
    return int32_t(bets[kind]) * kBetRate[kind];
}

// Leaves *cell untouched when the text is refused, so the caller's earlier value stands.
bool RewardGroup::ParseBetCell(const char* text, uint8_t* cell) {
    long v = 0;
    if (!ReadOptionNumber(text, 1, kBetCells, v)) return false;
    *cell = uint8_t(v);
    return true;
}

std::vector<uint8_t> RewardGroup::_flag(uint16_t id, uint32_t value) {
    PacketWriter w(PP::kGroup, PP::CMD_ONE_FLAG, 6);
    w.PutU16(0, id);
    w.PutU32(2, value);
    return payloadOf(w);
}

void RewardGroup::_sendFlag(LineServer& line, Session& session, uint16_t id, uint32_t value) {
    // What is claimed stays claimed across entries.
    line.World().Store().SetRewardFlag(session.roleId, id, periodOf(id, xnGetSecCount()), value);
    line.Send(session, PP::kGroup, PP::CMD_ONE_FLAG, _flag(id, value));
}

// Expects m_mutex to be held. On a new local day the gift steps start over and time counts from
// midnight, not from now: a role still online at 00:10 already has 600 seconds toward the first
// gift.
void RewardGroup::_newDay(State& s, uint32_t now) {
    uint32_t midnight = 0;
    const uint32_t day = dayOf(now, &midnight);
    if (day == s.day) return;
    s.day = day;
    s.onlineStep = 0;
    s.stepSince = midnight;
}

// Saves the seconds run toward the current step, not the time stamp, so that time spent offline
// does not count. A clock set back behind stepSince saves 0 instead of a wrapped number.
void RewardGroup::_keepOnline(TestStore& store, uint32_t role, const State& s, uint32_t now) {
    TestStore::OnlineDay online;
    online.day = s.day;
    online.step = s.onlineStep;
    online.seconds = now > s.stepSince ? now - s.stepSince : 0;
    store.SaveOnlineDay(role, online);
}

// The step is followed by the seconds run toward it. stepSince must not be later than now, or the
// unsigned difference wraps; both callers set it that way just before.
std::vector<uint8_t> RewardGroup::_online(const State& s, uint32_t now) {
    PacketWriter w(AP::kGroup, AP::CMD_ONLINE_STATE, uint16_t(AP::kOnlineStateSize));
    w.PutU8(0, s.onlineStep);
    w.PutU32(1, now - s.stepSince);
    return payloadOf(w);
}

std::vector<uint8_t> RewardGroup::_inviteRecord(uint32_t role, const State& s) const {
    PacketWriter w(PP::kGroup, PP::CMD_INVITE_INFO, uint16_t(kInviteCode + 8));
    char code[kInviteCode + 1];
    // The modulo keeps the code at eight characters, within its ten-byte field: role 1234567 gets
    // DM234567. Roles a million apart share a code.
    std::snprintf(code, sizeof code, "DM%06u", unsigned(role % 1000000u));
    w.PutText(0, kInviteCode, code);
    w.PutU32(kInviteCode, uint32_t(kInvited));
    w.PutU32(kInviteCode + 4, uint32_t(s.inviteClaimed));
    return payloadOf(w);
}

// Rebuilds the flag from the wallet, with m_mutex held by the caller. Bit 31 says the role has
// recharged at all, bits 0 to 2 mark the pages reached and bits 30 to 28 the pages claimed. A
// total of 300 with page 0 claimed gives 0xC0000003.
uint32_t RewardGroup::_rechargeFlag(uint32_t role, const State& s) {
    const uint32_t bought = m_store.WalletOf(role).recharged;
    uint32_t flag = s.flags.count(AP::kFlagRecharge) ? s.flags.at(AP::kFlagRecharge) : 0;
    // The reached bits are dropped and worked out anew, since only the claims cannot be recovered
    // from the wallet.
    flag &= 0x70000000u;  // the claimed pages stay
    if (bought == 0) return flag;
    flag |= 1u << 31;
    for (int p = 0; p < 3; p++)
        if (bought >= uint32_t(kRechargePage[p])) flag |= 1u << p;
    return flag;
}

// The callers pass the purse's new total, not the amount of the change.
void RewardGroup::_sendValue(LineServer& line, Session& session, uint8_t kind, uint32_t value) {
    PacketWriter w(PP::kGroup, PP::CMD_VALUE, 5);
    w.PutU8(0, kind);
    w.PutU32(1, value);
    line.Send(session, PP::kGroup, PP::CMD_VALUE, payloadOf(w));
}

// Currency 1 is gold and any other value diamonds, the same coding as the bet request's first
// byte. When the purse refuses, nothing is sent and the caller must not hand out what was to be
// bought.
bool RewardGroup::_charge(LineServer& line, Session& session, uint8_t currency, uint64_t amount) {
    const uint32_t role = session.roleId;
    if (currency == 1) {
        if (!m_purse.PayGold(role, amount)) return false;
        _sendValue(line, session, PP::VAL_MONEY, m_purse.Gold(role));
    } else {
        if (!m_purse.PayDiamonds(role, amount)) return false;
        _sendValue(line, session, PP::VAL_RMB, m_purse.Diamonds(role));
    }
    return true;
}

// Called after m_mutex is released, once the claim is marked. Gold and diamonds are summed first,
// so several prizes of one kind give a single value packet; item updates are collected and sent
// last.
void RewardGroup::_pay(LineServer& line, Session& session, const std::vector<Prize>& prizes) {
    uint64_t gold = 0, diamonds = 0;
    uint32_t bound = 0;
    bool boundChanged = false;
    Out updates;
    for (const Prize& p : prizes) {
        // Also keeps a negative amount from turning into a huge one when added to the unsigned
        // sums.
        if (p.amount <= 0) continue;
        switch (p.id) {
        case 666: gold += p.amount; break;
        case 888: diamonds += p.amount; break;
        case 333:
            // Bound diamonds are credited at once because the call returns the new total; after
            // several such prizes the last total is the one sent.
            bound = m_purse.AddBoundDiamonds(session.roleId, uint64_t(p.amount));
            boundChanged = true;
            break;
        default:
            // The ids tested above are currencies; those from 1000 up to the 16-bit limit are
            // handed to the item group.
            if (p.id >= 1000 && p.id <= 0xFFFF) {
                m_items.GiveItem(session.roleId, ItemGroup::Item{p.id, p.amount, 0}, &updates);
            } else {
                // Experience and pets belong to the quest and pet groups' own counts.
                line.World().Log("rewards: prize %d x %d not kept by the test server", p.id, p.amount);
            }
            break;
        }
    }
    if (gold != 0) _sendValue(line, session, PP::VAL_MONEY, m_purse.AddGold(session.roleId, gold));
    if (diamonds != 0) _sendValue(line, session, PP::VAL_RMB, m_purse.AddDiamonds(session.roleId, diamonds));
    if (boundChanged) _sendValue(line, session, PP::VAL_BIND_RMB, bound);
    for (const auto& u : updates) line.Send(session, AmzDataManager::kGroup, u.first, u.second);
}

void RewardGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    const uint32_t now = xnGetSecCount();
    State fresh;
    fresh.day = dayOf(now);
    fresh.stepSince = now;
    // The day's online time so far counts on; another day's starts again.
    TestStore::OnlineDay today;
    if (line.World().Store().FindOnlineDay(role.id, &today) && today.day == fresh.day) {
        fresh.onlineStep = today.step;
        // Sets the start of the step back by the saved seconds: a role that left after 240 seconds
        // continues at 240. The minimum keeps the unsigned subtraction from wrapping.
        fresh.stepSince = now - std::min(today.seconds, now);
    }
    const uint16_t kept[] = {AP::kFlagSigned, AP::kFlagMonthGifts, AP::kFlagLevelGifts, AP::kFlagLoginGifts,
                             AP::kFlagRecharge, kFlagAchieveGifts};
    for (uint16_t id : kept) fresh.flags[id] = line.World().Store().RewardFlag(role.id, id, periodOf(id, now));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The stored recharge flag supplies the claims only; what has been reached follows the
        // wallet as it is at entry.
        fresh.flags[AP::kFlagRecharge] = _rechargeFlag(role.id, fresh);
        // Replaces the whole state, so what is not loaded above, such as an uncollected bet win or
        // the claimed invitations, returns to the defaults of State.
        m_states[role.id] = fresh;
    }
    line.Send(session, AP::kGroup, AP::CMD_ONLINE_STATE, _online(fresh, now));
    int32_t month[4];
    monthOf(now, month);
    PacketWriter w(AP::kGroup, AP::CMD_MONTH, uint16_t(AP::kMonthSize));
    for (int i = 0; i < 4; i++) w.PutU32(4 * i, uint32_t(month[i]));
    line.Send(session, AP::kGroup, AP::CMD_MONTH, payloadOf(w));
    for (uint16_t id : kept) _sendFlag(line, session, id, fresh.flags[id]);
    line.Send(session, PP::kGroup, PP::CMD_INVITE_INFO, _inviteRecord(role.id, fresh));
    // The bound diamonds of earlier gifts (the entry's values carry none).
    const uint32_t bound = m_purse.BoundDiamonds(role.id);
    if (bound != 0) _sendValue(line, session, PP::VAL_BIND_RMB, bound);
}

// The day is turned over before saving, so a role that stayed past midnight is stored under the
// new day with the seconds since midnight. The state itself stays in the map until the next entry
// replaces it.
void RewardGroup::OnDisconnected(LineServer& line, const Session& session) {
    const uint32_t now = xnGetSecCount();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_states.find(session.roleId);
    if (it == m_states.end()) return;
    _newDay(it->second, now);
    _keepOnline(line.World().Store(), session.roleId, it->second, now);
}

// A payload too short for its field is Malformed, while a claim that is not due or already taken
// is Handled without a reply. What to pay and send is gathered in locals under the lock and
// carried out after it.
ProtocolGroup::Answer RewardGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case AP::CMD_ONLINE_GIFT: case AP::CMD_LEVEL_GIFT: case AP::CMD_SIGN: case AP::CMD_MONTH_GIFT:
    case AP::CMD_LOGIN_GIFT: case AP::CMD_RECHARGE_GIFT:
        break;
    default:
        return Answer::Unknown;
    }
    if (session.roleId == 0) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    const uint32_t now = xnGetSecCount();
    // A role the store does not find counts as level 1.
    int level = 1;
    TestStore::Role role;
    if (line.World().Store().FindRole(session.roleId, &role)) level = role.level;
    std::vector<Prize> pay;
    std::vector<std::pair<uint16_t, uint32_t>> flags;
    std::vector<uint8_t> online;
    bool reSign = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        State& s = m_states[session.roleId];
        auto flag = [&s](uint16_t id) -> uint32_t& { return s.flags[id]; };
        switch (r.cmd) {
        case AP::CMD_ONLINE_GIFT: {
            const uint8_t index = in.U8(0);
            if (in.IsShort()) return Answer::Malformed;
            _newDay(s, now);
            // Gifts are taken strictly in order. A repeated request carries the old index and is
            // refused once the step has moved on, and after midnight only index 0 fits.
            if (index != s.onlineStep || index >= m_online.size()) return Answer::Handled;
            // The table holds minutes: a value of 5 needs 300 seconds since the step began.
            if (now - s.stepSince < uint32_t(m_online[index].value) * 60u) return Answer::Handled;
            pay = m_online[index].prizes;
            s.onlineStep++;
            s.stepSince = now;
            _keepOnline(line.World().Store(), session.roleId, s, now);
            online = _online(s, now);
            break;
        }
        case AP::CMD_SIGN: {
            const uint8_t today = in.U8(0);
            if (in.IsShort()) return Answer::Malformed;
            int32_t month[4];
            monthOf(now, month);
            uint32_t& days = flag(AP::kFlagSigned);
            int day = 0;
            // A nonzero byte signs today; zero signs the earliest missed day before today, for a
            // price. On the 6th with days 1, 2 and 4 signed, the search finds bit 2 clear and
            // picks day 3. With no day missed, day stays 0 and the request ends below.
            if (today) {
                day = month[3];
            } else {
                for (int d = 1; d < month[3] && !day; d++)
                    if (!bit(days, d - 1)) day = d;
                reSign = true;
            }
            if (day < 1 || day > kMonthDays || bit(days, day - 1)) return Answer::Handled;
            if (reSign && m_purse.Diamonds(session.roleId) < kReSignPrice) return Answer::Handled;
            // Day d is bit d - 1, so day 31 is bit 30 and the whole month fits the flag.
            days |= 1u << (day - 1);
            flags.push_back({AP::kFlagSigned, days});
            break;
        }
        case AP::CMD_MONTH_GIFT: {
            const int32_t k = in.I32(0);
            if (in.IsShort()) return Answer::Malformed;
            if (k < 0 || k >= int32_t(m_monthly.size()) || bit(flag(AP::kFlagMonthGifts), k)) return Answer::Handled;
            int signedDays = 0;
            // Days signed late count the same as those signed on time.
            for (int d = 0; d < kMonthDays; d++) signedDays += bit(flag(AP::kFlagSigned), d);
            if (signedDays < m_monthly[size_t(k)].value) return Answer::Handled;
            pay = m_monthly[size_t(k)].prizes;
            // Setting the bit and taking the new mask happen in one expression, so the value sent
            // later is the one the lock protected.
            flags.push_back({AP::kFlagMonthGifts, flag(AP::kFlagMonthGifts) |= 1u << k});
            break;
        }
        case AP::CMD_LEVEL_GIFT: {
            const int32_t k = in.I32(0);
            if (in.IsShort()) return Answer::Malformed;
            if (k < 0 || k >= int32_t(m_level.size()) || bit(flag(AP::kFlagLevelGifts), k)) return Answer::Handled;
            if (level < m_level[size_t(k)].value) return Answer::Handled;
            pay = m_level[size_t(k)].prizes;
            flags.push_back({AP::kFlagLevelGifts, flag(AP::kFlagLevelGifts) |= 1u << k});
            break;
        }
        case AP::CMD_LOGIN_GIFT: {
            const int32_t k = in.I32(0);
            if (in.IsShort()) return Answer::Malformed;
            uint32_t days = s.loginDays;
            const std::vector<Tier>* series = &m_login;
            // Past the first cycle the days are counted from its end against the second table, so
            // day kSecondCycle + 2 is day 2 there.
            if (days > LoginAwardCenter::kSecondCycle) {
                days -= LoginAwardCenter::kSecondCycle;
                series = &m_login2;
            }
            if (k < 0 || k >= int32_t(series->size()) || bit(flag(AP::kFlagLoginGifts), k)) return Answer::Handled;
            if (uint32_t((*series)[size_t(k)].value) > days) return Answer::Handled;
            pay = (*series)[size_t(k)].prizes;
            flags.push_back({AP::kFlagLoginGifts, flag(AP::kFlagLoginGifts) |= 1u << k});
            break;
        }
        case AP::CMD_RECHARGE_GIFT: {
            const int32_t page = in.I32(0);
            if (in.IsShort()) return Answer::Malformed;
            // Worked out again instead of read, so a recharge made since the last update counts.
            // The page must be reached (bit page) and not yet claimed (bit 30 - page): page 1
            // tests bits 1 and 29.
            uint32_t state = _rechargeFlag(session.roleId, s);
            if (page < 0 || page >= int32_t(m_recharge.size()) || !bit(state, 31) || !bit(state, page) ||
                bit(state, 30 - page))
                return Answer::Handled;
            pay = m_recharge[size_t(page)].prizes;
            state |= 1u << (30 - page);
            flag(AP::kFlagRecharge) = state;
            flags.push_back({AP::kFlagRecharge, state});
            break;
        }
        default:
            break;
        }
    }
    if (reSign && !_charge(line, session, 0, kReSignPrice)) return Answer::Handled;
    _pay(line, session, pay);
    for (const auto& f : flags) _sendFlag(line, session, f.first, f.second);
    if (!online.empty()) line.Send(session, AP::kGroup, AP::CMD_ONLINE_STATE, online);
    return Answer::Handled;
}

// To be called once the wallet holds the new recharge, since the flag is computed from its total.
// Claimed pages stay claimed.
void RewardGroup::OnCredit(LineServer& line, Session& session) {
    uint32_t state = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        State& s = m_states[session.roleId];
        state = s.flags[AP::kFlagRecharge] = _rechargeFlag(session.roleId, s);
    }
    _sendFlag(line, session, AP::kFlagRecharge, state);
}

ProtocolGroup::Answer RewardGroup::OnPlayerRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != kNpcFunction && r.cmd != kInviteClaim && r.cmd != LB::CMD_START && r.cmd != LB::CMD_GUESS &&
        r.cmd != LB::CMD_COLLECT)
        return Answer::Unknown;
    PacketReader in(r.payload.data(), r.payload.size());
    if (r.cmd == kNpcFunction) {
        // Opening the bet window needs no role and no state, so it is answered before the role
        // check and without the lock; every other function number is Unknown here.
        const uint32_t function = in.U32(0);
        if (in.IsShort() || function != PP::WINDOW_BET) return Answer::Unknown;
        PacketWriter w(PP::kGroup, PP::CMD_OPEN_WINDOW, 4);
        w.PutU32(0, PP::WINDOW_BET);
        line.Send(session, PP::kGroup, PP::CMD_OPEN_WINDOW, payloadOf(w));
        return Answer::Handled;
    }
    if (session.roleId == 0) return Answer::Malformed;
    std::vector<Prize> pay;
    std::vector<uint8_t> answer;
    uint8_t answerCmd = 0;
    int64_t stake = 0;
    uint8_t currency = 1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        State& s = m_states[session.roleId];
        switch (r.cmd) {
        case kInviteClaim: {
            // The next threshold above the one claimed.
            int next = 0;
            while (next < InviteAwardMenu::kGifts && InviteAwardMenu::kNeed[next] <= s.inviteClaimed) next++;
            if (next >= InviteAwardMenu::kGifts || next >= int(m_invite.size()) || kInvited < InviteAwardMenu::kNeed[next])
                return Answer::Handled;
            pay.push_back(m_invite[size_t(next)]);
            s.inviteClaimed = InviteAwardMenu::kNeed[next];
            answer = _inviteRecord(session.roleId, s);
            answerCmd = PP::CMD_INVITE_INFO;
            break;
        }
        case LB::CMD_START: {
            uint16_t bets[kKinds];
            currency = in.U8(0);
            int64_t total = 0;
            // One currency byte is followed by eight 16-bit stakes at offsets 1 to 15, 17 bytes in
            // all. The sum is used only after the length and each stake have been checked, so it
            // is at most 8 x 999 = 7992.
            for (int k = 0; k < kKinds; k++) total += bets[k] = in.U16(1 + 2 * k);
            if (in.IsShort() || currency > 1) return Answer::Malformed;
            for (uint16_t b : bets)
                if (b > kMaxBet) return Answer::Malformed;
            // A win still waiting blocks a new round until it is collected or lost by guessing.
            if (total == 0 || s.betWin != 0) return Answer::Handled;
            std::uniform_int_distribution<int> cells(1, kBetCells);
            // A nonzero cell set on the server fixes the result; zero leaves it to the dice.
            const int rigged = line.World().BetCell();
            const int cell = rigged ? rigged : cells(dice());
            stake = total;
            s.betCurrency = currency;
            // Noted before the stake is paid, because paying happens outside the lock; a refused
            // payment sets it back to 0 below.
            s.betWin = BetWin(bets, cell);
            PacketWriter w(PP::kGroup, PP::CMD_BET_RESULT, 5);
            w.PutU8(0, uint8_t(cell));
            w.PutU32(1, uint32_t(s.betWin));
            answer = payloadOf(w);
            answerCmd = PP::CMD_BET_RESULT;
            break;
        }
        case LB::CMD_GUESS: {
            const uint8_t high = in.U8(0);
            if (in.IsShort() || high > 1) return Answer::Malformed;
            if (s.betWin <= 0) return Answer::Handled;
            std::uniform_int_distribution<int> numbers(0, kGuessRange - 1);
            const int number = numbers(dice());
            // High covers 7 to 13 and low 0 to 6, seven numbers each, so both guesses have even
            // odds.
            const bool right = high ? number >= kGuessRange / 2 : number < kGuessRange / 2;
            // A right guess doubles the win, a wrong one sets it to 0. A win of 2^29 or more also
            // ends at 0, so the doubled amount stays below 2^30 and fits the signed field.
            s.betWin = right && s.betWin < (1 << 29) ? s.betWin * 2 : 0;
            PacketWriter w(PP::kGroup, PP::CMD_BET_RESULT_EX, 5);
            w.PutU8(0, uint8_t(number));
            w.PutU32(1, uint32_t(s.betWin));
            answer = payloadOf(w);
            answerCmd = PP::CMD_BET_RESULT_EX;
            break;
        }
        case LB::CMD_COLLECT:
            if (s.betWin <= 0) return Answer::Handled;
            // The win is paid in the currency of the stake, through the prize ids _pay reads as
            // gold and diamonds. Clearing it under the lock makes a second collect find nothing.
            pay.push_back({s.betCurrency == 1 ? 666 : 888, s.betWin});
            s.betWin = 0;
            break;
        default:
            break;
        }
    }
    // The stake is taken before the result is sent, so the client sees its new balance first and
    // gets no result for a round it could not pay.
    if (stake != 0 && !_charge(line, session, currency, uint64_t(stake))) {
        // Not covered: the machine does not run.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states[session.roleId].betWin = 0;
        return Answer::Handled;
    }
    _pay(line, session, pay);
    if (answerCmd) line.Send(session, PP::kGroup, answerCmd, answer);
    return Answer::Handled;
}

ProtocolGroup::Answer RewardGroup::OnAchievementGift(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != CAchievementCenter::CMD_GIFT) return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    const int32_t k = in.I32(0);
    if (in.IsShort()) return Answer::Malformed;
    // The award table has no row cap, so the index is also held below 32, the bits of the claim
    // flag.
    if (k < 0 || k >= int32_t(m_achieve.size()) || k >= 32) return Answer::Handled;
    int32_t have = 0;
    for (const Done& d : m_seedDone) {
        // A points award adds up the points of the finished achievements: 10, 20 and 30 give 60,
        // enough for a need of 50. A floor or group award counts the finished ones that belong to
        // it, so a floor of 8 needs all 8.
        if (m_achieveKind[size_t(k)] == ACHIEVE_AWARD_POINTS) have += d.points;
        else if (m_achieveKind[size_t(k)] == ACHIEVE_AWARD_FLOOR) have += d.floor == m_achieve[size_t(k)].value;
        else if (m_achieveKind[size_t(k)] == ACHIEVE_AWARD_GROUP) have += d.group == m_achieve[size_t(k)].value;
    }
    if (m_achieveValue[size_t(k)] < 0 || have < m_achieveValue[size_t(k)]) return Answer::Handled;
    uint32_t claimed = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        uint32_t& bits = m_states[session.roleId].flags[kFlagAchieveGifts];
        // Testing and setting the bit under one lock lets only one of two simultaneous claims
        // through to the payment.
        if (bit(bits, k)) return Answer::Handled;
        claimed = bits |= 1u << k;
    }
    _pay(line, session, m_achieve[size_t(k)].prizes);
    _sendFlag(line, session, kFlagAchieveGifts, claimed);
    return Answer::Handled;
}
