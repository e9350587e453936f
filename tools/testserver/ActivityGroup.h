#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <ctime>
#include <string>
#include <vector>

#include "ProtocolGroup.h"
#include "state/CAchievementCenter.h"

// The activity group (203) of the test server as far as the daily degree, the quiz, the
// lucky wheel and the achievements go: on entry the degree list and the achievements
// (one just completed); degree rewards are claimed level by level; the wheel turns through
// its cells, counting spins in flag 5; the quiz asks the library's questions in turn and
// ends with the ranking. The activity calendar follows the client's activity table and the
// clock (the test clock in tests): the open list holds today's activities, the started list
// those whose time window holds now, and joining one checks the role's country and level,
// the window and the day's count (its counter flag), then counts the join. Joining the quiz
// (action kQuizAction) starts it at its first question, joining the wheel (kWheelAction)
// opens the wheel's window; while a keeper runs the quiz (ServerWorld::SetQuizRunning) its
// window holds whatever the clock says and entry announces it (203/28) to a role of its levels.
class ActivityGroup : public ProtocolGroup {
public:
    static constexpr int kQuestions = 3;      // questions of the library, one quiz
    static constexpr int32_t kAnswerSeconds = 20;
    static constexpr int32_t kFirstAchievement = 1001;
    static constexpr uint8_t kQuizAction = 2;   // the table's "actionevent" of the quiz
    static constexpr uint8_t kWheelAction = 3;  // and of the lucky wheel

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // A degree list (203/7) of whole entries {variant, progress, done}.
    static std::vector<uint8_t> DegreeList(uint8_t level, const std::vector<std::vector<uint8_t>>& entries);
    // Today's open activities (203/12) and the started ones (203/27) by id.
    static std::vector<uint8_t> OpenList(uint32_t stamp, const std::vector<uint16_t>& ids);
    static std::vector<uint8_t> StartedList(const std::vector<uint16_t>& ids);
    // The achievements every role enters with (203/20), completed ones first.
    static std::vector<ClientAchievement> SeedAchievements();
    // A day's single spins of the wheel that cost nothing; the later ones and ten-spins are paid.
    static constexpr int32_t kFreeSpins = 3;
    // One question and standing (203/0); the last one, finished, carries the role's place.
    static std::vector<uint8_t> Question(int32_t index, int32_t score, int32_t id, int32_t right, int32_t seconds,
                                         bool finished = false, int32_t rank = 0);

private:
    struct State {
        uint8_t level = 0;   // degree rewards claimed
        int32_t spins = 0;
        int32_t freeSpins = 0;  // the day's free single spins taken, at most kFreeSpins
        int32_t gifts = 0;   // flag 5's gift bits
        int32_t question = -1;
        int32_t score = 0;
        int32_t right = 0;
        uint32_t day = 0;                  // the day the counters count
        std::map<uint16_t, int32_t> joins; // by counter flag
    };
    std::vector<uint8_t> _flag(const State& s) const;
    // An activity of the client's table, as a plain copy.
    struct Activity {
        uint16_t id = 0;
        std::string name;
        uint8_t country = 0;
        int lvMin = 0, lvMax = 0;
        std::vector<int> week;     // 1 Monday .. 7 Sunday
        int start = 0, end = 0;    // minutes of the day
        uint8_t action = 0;
        uint16_t flag = 0;         // the day's counter, 0 none
        int numMax = 0;
    };
    void _loadActivities();
    const Activity* _activity(uint16_t id) const;
    // Today's activities, and those whose window holds the time now.
    std::vector<uint16_t> _today(const tm& now) const;
    std::vector<uint16_t> _started(const tm& now, bool quizRunning) const;
    static bool _runs(const Activity& a, const tm& now, bool quizRunning);
    std::vector<Activity> m_activities;  // in the table's order
    bool m_loaded = false;

    std::mutex m_mutex;
    std::map<uint32_t, State> m_states;  // by role
};

// The activity window's news (group 50, command 120): the world's lines, "|" between them.
class ActivityNewsGroup : public ProtocolGroup {
public:
    static const char kNews[];

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
};
