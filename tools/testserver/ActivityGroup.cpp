/*
 * Answers the daily-degree, wheel, quiz and activity requests of one protocol group and sends the
 * news text for another. A role's progress lives in a State that is replaced whole when the role
 * enters and changed by its later requests; the activity table is read once, on first need, and
 * shared by all roles. Both sit behind one mutex. OnRequest works out its answers under that lock
 * and queues them, then sends them once it is released. The static builders only lay out payload
 * bytes, so the slot order in Question and the check of an answer in OnRequest have to change
 * together.
 */
#include "ActivityGroup.h"

#include <algorithm>
#include <string>

#include "LineServer.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/GameActivityCfg.h"
#include "state/ACDegreeCenter.h"
#include "state/GameActivityCenter.h"
#include "state/CAchievementCenter.h"
#include "state/PlayerPacket.h"
#include "state/TurntableCenter.h"
#include "state/WorldTestCenter.h"

namespace {

using DC = ACDegreeCenter;
using AC = CAchievementCenter;
using TC = TurntableCenter;
using WT = WorldTestCenter;
using GA = GameActivityCenter;
// GBK: "你已报名参加" (the activity's name follows), "等级不符合要求", "活动尚未开始",
// "今日参加次数已满".
const char kJoined[] = "\xc4\xe3\xd2\xd1\xb1\xa8\xc3\xfb\xb2\xce\xbc\xd3";  // 你已报名参加
const char kWrongLevel[] = "\xb5\xc8\xbc\xb6\xb2\xbb\xb7\xfb\xba\xcf\xd2\xaa\xc7\xf3";  // 等级不符合要求
const char kNotStarted[] = "\xbb\xee\xb6\xaf\xc9\xd0\xce\xb4\xbf\xaa\xca\xbc";  // 活动尚未开始
const char kNoJoinsLeft[] = "\xbd\xf1\xc8\xd5\xb2\xce\xbc\xd3\xb4\xce\xca\xfd\xd2\xd1\xc2\xfa";  // 今日参加次数已满

// The day number of the clock, from 1: the open list's stamp, so a new day brings a new list.
uint32_t dayStamp() { return xnGetSecCount() / 86400u + 1u; }

// 1 Monday .. 7 Sunday.
int weekDay(const tm& t) { return t.tm_wday == 0 ? 7 : t.tm_wday; }

// A table time (hour x 65536 + minute) in minutes of the day.
int minutesOf(int packed) { return (packed >> 16) * 60 + (packed & 0xFFFF); }

constexpr uint8_t kGroup = 203;
constexpr uint8_t kPlayerGroup = 50;

// The writer's command is 0 because just the payload is kept; the real command is passed to Send,
// so several commands share this helper.
std::vector<uint8_t> i32(int32_t v) {
    PacketWriter w(kGroup, 0, 4);
    w.PutU32(0, uint32_t(v));
    return payloadOf(w);
}

// Fields are packed without padding, 17 bytes from `at`: the single done byte at 8 pushes floor to
// 9 and group to 13. The caller spaces the records.
void putRecord(PacketWriter& w, size_t at, int32_t id, int32_t count, uint8_t done, int32_t floor, int32_t group) {
    w.PutU32(at, uint32_t(id));
    w.PutU32(at + 4, uint32_t(count));
    w.PutU8(at + 8, done);
    w.PutU32(at + 9, uint32_t(floor));
    w.PutU32(at + 13, uint32_t(group));
}

// The names of the quiz's best ten besides the player (GBK).
const char* const kRivals[] = {"\xc1\xd6\xb7\xe7", "\xb0\xd7\xd1\xa9", "\xc7\xe0\xd4\xc6"};  // 林风 / 白雪 / 青云

} // namespace

uint8_t ActivityGroup::Group() const { return kGroup; }

std::vector<uint8_t> ActivityGroup::DegreeList(uint8_t level, const std::vector<std::vector<uint8_t>>& entries) {
    PacketWriter w(kGroup, DC::CMD_DEGREE, uint16_t(DC::kDegreeHead + entries.size() * DC::kEntrySize));
    w.PutU32(0, uint32_t(entries.size()));
    w.PutU8(4, level);
    w.PutU8(5, 0);
    // An entry longer than kEntrySize is cut so it can't run into its neighbour; a shorter one
    // leaves the rest of its slot unwritten.
    for (size_t i = 0; i < entries.size(); i++)
        for (size_t b = 0; b < DC::kEntrySize && b < entries[i].size(); b++)
            w.PutU8(DC::kDegreeHead + i * DC::kEntrySize + b, entries[i][b]);
    return payloadOf(w);
}

// After one leading byte come the stamp (bytes 1 to 4), the count (5 to 8) and from kListHead the
// ids, two bytes each. The client hands the stamp back with CMD_ASK_LIST, which decides whether it
// needs a new list.
std::vector<uint8_t> ActivityGroup::OpenList(uint32_t stamp, const std::vector<uint16_t>& ids) {
    PacketWriter w(kGroup, GA::CMD_OPEN_LIST, uint16_t(GA::kListHead + 2 * ids.size()));
    w.PutU8(0, 1);
    w.PutU32(1, stamp);
    w.PutU32(5, uint32_t(ids.size()));
    for (size_t i = 0; i < ids.size(); i++) w.PutU16(GA::kListHead + 2 * i, ids[i]);
    return payloadOf(w);
}

std::vector<uint8_t> ActivityGroup::StartedList(const std::vector<uint16_t>& ids) {
    PacketWriter w(kGroup, GA::CMD_STARTED, uint16_t(4 + 2 * ids.size()));
    w.PutU32(0, uint32_t(ids.size()));
    for (size_t i = 0; i < ids.size(); i++) w.PutU16(4 + 2 * i, ids[i]);
    return payloadOf(w);
}

// Callers hold m_mutex. The flag is set before the file is read, so the table is tried just once,
// and m_activities doesn't change afterwards; that keeps the pointers from _activity valid.
void ActivityGroup::_loadActivities() {
    if (m_loaded) return;
    m_loaded = true;
    // Read into an instance of our own and dropped at once: an in-process client keeps its own.
    GameActivityCfg table;
    table.LoadFile("cfg/GameActivityCfg.txt");
    for (int i = 0; i < table.pList->nCount; i++) {
        const GameActivity* a = static_cast<const GameActivity*>(table.pList->pItems[i]);
        Activity copy;
        copy.id = uint16_t(a->nID);
        copy.name = a->strName;
        copy.country = a->byCountry;
        copy.lvMin = a->nLvMin;
        copy.lvMax = a->nLvMax;
        for (int d = 0; d < a->weekDays->nCount; d++) copy.week.push_back(xnListGetInt(a->weekDays, d));
        // The table packs hour and minute into one number: 12:30 is 12 x 65536 + 30 = 786462 and
        // becomes minute 750, which _runs can compare directly.
        copy.start = minutesOf(a->nStart);
        copy.end = minutesOf(a->nEnd);
        copy.action = a->byAction;
        copy.flag = uint16_t(a->nFlag);
        copy.numMax = a->nNumMax;
        m_activities.push_back(copy);
    }
}

// Returns the first entry with this id, or null when the table has none. The pointer leads into
// m_activities, so nothing may be added to that vector while it is in use.
const ActivityGroup::Activity* ActivityGroup::_activity(uint16_t id) const {
    for (const Activity& a : m_activities)
        if (a.id == id) return &a;
    return nullptr;
}

std::vector<uint16_t> ActivityGroup::_today(const tm& now) const {
    std::vector<uint16_t> ids;
    for (const Activity& a : m_activities)
        for (int d : a.week)
            if (d == weekDay(now)) {
                ids.push_back(a.id);
                // Stops at the first match, so a weekday listed twice still yields the id once.
                break;
            }
    return ids;
}

// The start minute belongs to the window and the end minute doesn't: with 750 to 780 the activity
// runs at 12:59 but no longer at 13:00. A running quiz overrides the clock for quiz entries alone;
// it doesn't put them on today's list, which callers check separately.
bool ActivityGroup::_runs(const Activity& a, const tm& now, bool quizRunning) {
    const int minute = now.tm_hour * 60 + now.tm_min;
    return (a.action == kQuizAction && quizRunning) || (minute >= a.start && minute < a.end);
}

std::vector<uint16_t> ActivityGroup::_started(const tm& now, bool quizRunning) const {
    std::vector<uint16_t> ids;
    for (uint16_t id : _today(now)) {
        // No null check is needed, since _today takes its ids from the same table. Entries with
        // action 0 are left out here, just as CMD_ENTER refuses to join them.
        const Activity* a = _activity(id);
        if (a->action != 0 && _runs(*a, now, quizRunning)) ids.push_back(id);
    }
    return ids;
}

std::vector<ClientAchievement> ActivityGroup::SeedAchievements() {
    // The first floor done (its milestones claimable), a hunt under way.
    return {{kFirstAchievement, 1, 1, 11, 1}, {1002, 1, 1, 11, 1}, {2001, 12, 0, 21, 2}};
}

std::vector<uint8_t> ActivityGroup::Question(int32_t index, int32_t score, int32_t id, int32_t right, int32_t seconds,
                                             bool finished, int32_t rank) {
    PacketWriter w(kGroup, WT::CMD_QUESTION, uint16_t(WT::kQuestionSize));
    w.PutU32(WT::kQIndex, uint32_t(index));
    w.PutU32(WT::kQScore, uint32_t(score));
    w.PutU32(WT::kQId, uint32_t(id));
    w.PutU8(WT::kQFinished, finished ? 1 : 0);
    w.PutU32(WT::kQRight, uint32_t(right));
    w.PutU32(WT::kQSeconds, uint32_t(seconds));
    w.PutU32(WT::kQRank, uint32_t(rank));
    // The right answer moves through the slots from question to question.
    for (int s = 0; s < 4; s++) w.PutU8(WT::kQOrder + s, uint8_t((s + index) % 4 + 1));
    return payloadOf(w);
}

// Packs three counters into one value: free spins from bit 28, twelve gift bits from bit 16, all
// spins in the low 16 bits. Two free spins, gifts 0 and 2 and 13 spins give 0x2005000D. The masks
// keep a large spin count from spilling into the gift bits.
std::vector<uint8_t> ActivityGroup::_flag(const State& s) const {
    PacketWriter w(kPlayerGroup, PlayerPacket::CMD_ONE_FLAG, 6);
    w.PutU16(0, TC::kCounterFlag);
    const uint32_t today = uint32_t(s.freeSpins);
    w.PutU32(2, (today << 28) | (uint32_t(s.gifts & 0xFFF) << 16) | uint32_t(s.spins & 0xFFFF));
    return payloadOf(w);
}

void ActivityGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Entering again starts the role from a fresh State: spins, gifts, claimed levels and
        // joins go back to zero and a quiz under way is dropped.
        m_states[role.id] = State();
    }
    // Both daily tasks done: their points reach the first reward.
    line.Send(session, kGroup, DC::CMD_DEGREE, DegreeList(0, {{0, 10, 1}, {0, 1, 1}}));
    const std::vector<ClientAchievement> seed = SeedAchievements();
    PacketWriter list(kGroup, AC::CMD_LIST, uint16_t(4 + seed.size() * AC::kRecordSize));
    list.PutU32(0, uint32_t(seed.size()));
    for (size_t i = 0; i < seed.size(); i++)
        putRecord(list, 4 + i * AC::kRecordSize, seed[i].nID, seed[i].nCount, seed[i].byDone, seed[i].nFloor, seed[i].nGroup);
    line.Send(session, kGroup, AC::CMD_LIST, payloadOf(list));
    line.Send(session, kGroup, AC::CMD_COMPLETED, i32(kFirstAchievement));
    std::vector<uint16_t> started;
    uint16_t quiz = 0;
    {
        // The lock covers the table and the choice of activities but not the sends, which work on
        // the copied ids.
        std::lock_guard<std::mutex> lock(m_mutex);
        _loadActivities();
        started = _started(*xnGetDayTime(), line.World().QuizRunning());
        // A level bound of 0 means no bound. The loop doesn't stop at a match, so of several quiz
        // entries that fit the role the last in table order is announced.
        for (const Activity& a : m_activities)
            if (a.action == kQuizAction && (!a.lvMin || role.level >= a.lvMin) && (!a.lvMax || role.level <= a.lvMax))
                quiz = a.id;
    }
    line.Send(session, kGroup, GA::CMD_STARTED, StartedList(started));
    // A running quiz is announced to whoever may join it.
    if (quiz && line.World().QuizRunning()) {
        PacketWriter w(kGroup, GA::CMD_NOTICE, 2);
        w.PutU16(0, quiz);
        line.Send(session, kGroup, GA::CMD_NOTICE, payloadOf(w));
    }
}

ProtocolGroup::Answer ActivityGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Sorts out foreign commands before the role check, so they come back as Unknown even without
    // a role. A new command must be listed here as well as handled in the switch below, or it
    // never gets there.
    switch (r.cmd) {
    case DC::CMD_AWARD: case TC::CMD_SPIN: case TC::CMD_SPIN_TEN: case TC::CMD_GIFT: case WT::CMD_START:
    case WT::CMD_ANSWER: case WT::CMD_GIVEUP: case WT::CMD_GIFT: case GA::CMD_ASK_LIST: case GA::CMD_ENTER:
        break;
    default:
        return Answer::Unknown;
    }
    if (session.roleId == 0) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;  // group 203 unless flagged
    std::vector<uint8_t> flag, tip;
    TestStore::Role role;
    const bool known = line.World().Store().FindRole(session.roleId, &role);
    // Copied once, so the weekday and the minute checks of one request see the same moment.
    const tm now = *xnGetDayTime();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Creates a default State if the role has none yet. The reference is used only while the
        // lock is held.
        State& s = m_states[session.roleId];
        switch (r.cmd) {
        case DC::CMD_AWARD: {
            // Levels are claimed one at a time, 1 to 4; a claim after the fourth is taken without
            // an answer.
            if (s.level >= 4) return Answer::Handled;
            PacketWriter w(kGroup, DC::CMD_LEVEL, 1);
            w.PutU8(0, ++s.level);
            out.push_back({DC::CMD_LEVEL, payloadOf(w)});
            break;
        }
        case TC::CMD_SPIN:
            s.spins++;
            if (s.freeSpins < kFreeSpins) s.freeSpins++;
            // The count has already gone up, so a fresh role's first spin lands on cell 2, the
            // seventh on 8 and the eighth on 1.
            out.push_back({TC::CMD_RESULT, i32(s.spins % 8 + 1)});
            flag = _flag(s);
            break;
        case TC::CMD_SPIN_TEN: {
            PacketWriter w(kGroup, TC::CMD_RESULT_TEN, uint16_t(4 + TC::kTen));
            w.PutU32(0, TC::kTen);
            // Counts on from the spins made before this request: after three single spins the ten
            // cells are 4 5 6 7 8 1 2 3 4 5. The total rises only after the loop, since each cell
            // adds i itself.
            for (int i = 0; i < TC::kTen; i++) w.PutU8(4 + i, uint8_t((s.spins + i) % 8 + 1));
            s.spins += TC::kTen;
            out.push_back({TC::CMD_RESULT_TEN, payloadOf(w)});
            flag = _flag(s);
            break;
        }
        case TC::CMD_GIFT: {
            const int32_t k = in.I32(0);
            // Twelve gifts, 0 to 11, match the twelve bits _flag sends. Claiming one again sets
            // the same bit and just repeats the flag.
            if (in.IsShort() || k < 0 || k >= 12) return Answer::Malformed;
            s.gifts |= 1 << k;
            flag = _flag(s);
            break;
        }
        case WT::CMD_START:
            // A question of 0 or more means a quiz is under way, -1 means none. Starting during a
            // quiz begins again and drops the score.
            s.question = 0;
            s.score = s.right = 0;
            out.push_back({WT::CMD_STARTED, i32(WT::START_OK)});
            out.push_back({WT::CMD_QUESTION, Question(0, 0, 1, 0, kAnswerSeconds)});
            break;
        case WT::CMD_ANSWER: {
            const uint8_t slot = in.U8(0);
            if (in.IsShort() || slot > 3 || s.question < 0) return Answer::Malformed;
            // Option 1 (the right answer) sits in the slot the question's order put it in.
            if ((slot + s.question) % 4 == 0) {
                s.right++;
                s.score += 10;
            }
            // The index moves on before the check: with three questions the first two answers
            // bring the next one, with its id one above the index, and the third answer ends the
            // quiz.
            if (++s.question < kQuestions) {
                out.push_back({WT::CMD_QUESTION, Question(s.question, s.score, s.question + 1, s.right, kAnswerSeconds)});
                break;
            }
            s.question = -1;
            // The role among the rivals by score, the role first among equals: its final
            // standing with its place, then the ranking.
            std::vector<std::pair<std::string, int32_t>> board;
            board.push_back({known ? role.name : std::string(), s.score});
            for (int i = 0; i < 3; i++) board.push_back({kRivals[i], 20 - 10 * i > 0 ? 20 - 10 * i : 0});
            // A stable sort keeps the role, which was put in first, ahead of a rival with the same
            // score. One right answer scores 10 against 20, 10 and 0, which puts the role second.
            std::stable_sort(board.begin(), board.end(),
                             [](const std::pair<std::string, int32_t>& a, const std::pair<std::string, int32_t>& b) {
                                 return a.second > b.second;
                             });
            int32_t place = 0;
            for (size_t i = 0; i < board.size() && !place; i++)
                if (known && board[i].first == role.name) place = int32_t(i + 1);
            // The last index is sent again with no seconds left, the finished mark and the place.
            // The place stays 0 when the store didn't know the role.
            out.push_back({WT::CMD_QUESTION, Question(kQuestions - 1, s.score, kQuestions, s.right, 0, true, place)});
            PacketWriter w(kGroup, WT::CMD_RANKING, uint16_t(WT::kRankingSize));
            w.PutU32(0, uint32_t(board.size()));
            for (size_t i = 0; i < board.size(); i++) {
                w.PutText(WT::kRankNames + i * WT::kNameWidth, WT::kNameWidth, board[i].first.c_str());
                w.PutU32(WT::kRankScores + 4 * i, uint32_t(board[i].second));
            }
            w.PutU32(WT::kRankMinutes, 30);
            out.push_back({WT::CMD_RANKING, payloadOf(w)});
            break;
        }
        case WT::CMD_GIVEUP:
            s.question = -1;
            break;
        case GA::CMD_ASK_LIST: {
            const uint32_t stamp = in.U32(0);
            if (in.IsShort()) return Answer::Malformed;
            _loadActivities();
            // A client that holds today's list is told nothing new.
            if (stamp != dayStamp()) out.push_back({GA::CMD_OPEN_LIST, OpenList(dayStamp(), _today(now))});
            break;
        }
        case GA::CMD_ENTER: {
            const int32_t id = in.I32(0);
            _loadActivities();
            const Activity* a = _activity(uint16_t(id));
            // The lookup cut the id to 16 bits, so 65537 would have found activity 1; the range
            // check turns such ids away. The role must be known because its country and level are
            // read below.
            if (in.IsShort() || !a || id < 0 || id > 0xFFFF || !known) return Answer::Malformed;
            std::vector<uint16_t> today = _today(now);
            bool onToday = false;
            for (uint16_t t : today) onToday = onToday || t == a->id;
            // The counts belong to one day and are cleared at the first join request of another. A
            // fresh State has day 0, which no stamp equals.
            if (s.day != dayStamp()) {
                s.day = dayStamp();
                s.joins.clear();
            }
            std::string text;
            // Country 0 admits every country. A wrong country or an action of 0 is a malformed
            // request, while the refusals below are told to the player as a tip.
            if ((a->country != 0 && a->country != role.country) || a->action == 0) return Answer::Malformed;
            if ((a->lvMin && role.level < a->lvMin) || (a->lvMax && role.level > a->lvMax)) {
                text = kWrongLevel;
            } else if (!onToday || !_runs(*a, now, line.World().QuizRunning())) {
                text = kNotStarted;
            } else if (a->flag && a->numMax > 0 && s.joins[a->flag] >= a->numMax) {
                text = kNoJoinsLeft;
            } else {
                text = kJoined + a->name;
                if (a->flag) {
                    PacketWriter w(kPlayerGroup, PlayerPacket::CMD_ONE_FLAG, 6);
                    w.PutU16(0, a->flag);
                    // Counted before it is sent, so the first join of the day reports 1.
                    w.PutU32(2, uint32_t(++s.joins[a->flag]));
                    flag = payloadOf(w);
                }
                // The quiz takes the role in at its first question; the wheel opens its window.
                if (a->action == kQuizAction) {
                    s.question = 0;
                    s.score = s.right = 0;
                    out.push_back({WT::CMD_STARTED, i32(WT::START_OK)});
                    out.push_back({WT::CMD_QUESTION, Question(0, 0, 1, 0, kAnswerSeconds)});
                } else if (a->action == kWheelAction) {
                    out.push_back({GA::CMD_WHEEL, {}});
                }
            }
            tip.assign(text.begin(), text.end());
            // The tip goes out with a closing zero byte, which assign doesn't copy from the
            // string.
            tip.push_back(0);
            break;
        }
        default:
            break;  // the quiz's reward: nothing to show
        }
    }
    // The order is fixed: the group's own answers as queued, then the changed flag, then the tip.
    // A malformed request returned earlier, so nothing of it is sent.
    for (const auto& p : out) line.Send(session, kGroup, p.first, p.second);
    if (!flag.empty()) line.Send(session, kPlayerGroup, PlayerPacket::CMD_ONE_FLAG, flag);
    if (!tip.empty()) line.Send(session, kPlayerGroup, PlayerPacket::CMD_TIP, tip);
    return Answer::Handled;
}

// GBK: the lines of the news.
const char ActivityNewsGroup::kNews[] =
    "\xd2\xb0\xcd\xe2\xd1\xb2\xc2\xdf\xc8\xab\xcc\xec\xbf\xaa\xb7\xc5\xa3\xac"  // 野外巡逻全天开放，
    "\xd1\xb2\xca\xd3\xb4\xe5\xcd\xe2\xb5\xc4\xd2\xb0\xc0\xc7"  // 巡视村外的野狼
    "\xbc\xb4\xbf\xc9\xc1\xec\xc8\xa1\xbd\xb1\xc0\xf8\xa1\xa3|"  // 即可领取奖励。|
    "\xb4\xf0\xcc\xe2\xbb\xee\xb6\xaf\xc3\xbf\xcc\xec" "12:30\xbf\xaa\xca\xbc\xa3\xac"  // 答题活动每天12:30开始，
    "\xb4\xf0\xb6\xd4\xd4\xbd\xb6\xe0\xbd\xb1\xc0\xf8\xd4\xbd\xb6\xe0\xa1\xa3|"  // 答对越多奖励越多。|
    "\xc7\xe0\xc1\xfa\xb9\xfa\xb5\xc4\xc7\xe0\xc1\xfa\xbc\xc0\xc3\xbf\xcd\xed" "21:00\xbe\xd9\xd0\xd0\xa1\xa3";  // 青龙国的青龙祭每晚21:00举行。

uint8_t ActivityNewsGroup::Group() const { return kPlayerGroup; }

ProtocolGroup::Answer ActivityNewsGroup::OnRequest(LineServer& line, Session& session,
                                                   const FakeGameServer::Request& r) {
    if (r.cmd != PlayerPacket::REQ_NOTICE) return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    // sizeof counts the literal's closing zero, so the text is sent with its terminator.
    line.Send(session, kPlayerGroup, PlayerPacket::CMD_NOTICE_TEXT,
              std::vector<uint8_t>(kNews, kNews + sizeof kNews));
    return Answer::Handled;
}
