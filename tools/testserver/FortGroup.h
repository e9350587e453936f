#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "MapGroup.h"
#include "ProtocolGroup.h"

class CopyGroup;
class ItemGroup;
class QuestGroup;
class RolePurse;

// The fortress group (52) of the test server. The manor: ten plots per role whose seeds
// (taken from the bag) grow for their kind's time, ripe plots harvested into seeds again
// with manor experience, paid plots bought for diamonds, the village players' manors to
// water and steal from, and the visit records. The arena: a ladder of robots and village
// players, six opponents just above the role, the best ten, challenges won against robots
// and lower village players (the ranks swap), ten tries a day with bought extra ones. The
// dream realm's stages, entered in order (the role fights alone in the stage dungeon's instance
// until its goal falls; the dungeon group ends the run with its result and cards) and swept
// once cleared. The points shop (999) of
// the item group is paid from the arena points. The windows open with
// commands of group 50 (119, 78) and the tries and stages are group 50 too (105, 95, 96),
// answered by FortOpenGroup.
class FortGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kFriend = MapGroup::kPlayerIdBase;  // the village's first other player
    static constexpr int kVillagers = 3;
    static constexpr int32_t kStartRank = 20;
    static constexpr uint32_t kRobotBase = 80000;  // robot ids: base + rank
    static constexpr int kDailyTries = 10, kMaxBuys = 3;
    static constexpr uint32_t kTryPrice = 20, kStagePrice = 20;
    static constexpr int32_t kFirstSeed = 25000;
    static constexpr int kStages = 8, kStageRuns = 3;
    static constexpr int kWaterSeconds = 600;  // a watering brings the harvest this much closer

    struct Manor {
        uint32_t bought = 0;
        int32_t exp = 0;
        uint8_t level = 0;
        int32_t plant[10] = {0};
        uint32_t seed[10] = {0};
        int32_t waterer[10][5] = {{0}};
        int32_t robber[10][5] = {{0}};
    };
    struct Visit {
        uint32_t uin = 0;
        uint16_t value = 0;  // 9999 or less a watering, else the stolen item
        std::string name;
    };
    struct Arena {
        int used = 0;    // server flag 19
        int bought = 0;  // server flag 31
        int32_t points = 500;
    };
    struct Dream {
        int cleared = 0;                // server flag 23
        std::map<int, uint8_t> runs;    // stage -> today's counter (100 = done)
    };

    FortGroup(ItemGroup& items, RolePurse& purse, QuestGroup& quests, CopyGroup& copies);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    // The role's arena and dream-realm counters.
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // The opening answers of the manor (50/119; the first one adds a pouch of seeds to the
    // bag) and the arena (50/78).
    void SendOwn(LineServer& line, Session& session);
    void SendArena(LineServer& line, Session& session);
    // 50/105: one more challenge for 20 diamonds, while some were used and fewer than three bought.
    void BuyTry(LineServer& line, Session& session);
    // 50/96 and 50/95: a stage entered (the role goes into its dungeon) or swept; each counts
    // a run of the day's. A sweep pays the gold and experience of the stage's dungeon in the
    // table at once, a fight once it is won.
    void Stage(LineServer& line, Session& session, uint16_t copyId, bool sweep);
    // The dungeon group's word that the role won the run of a dungeon: a stage's is cleared
    // and paid; other dungeons are none of the realm's.
    void StageWon(LineServer& line, const Session& session, uint16_t copyId);

    static std::vector<uint8_t> ManorBytes(const Manor& manor);
    // One value of a manor (52/16).
    static std::vector<uint8_t> Value(uint8_t kind, uint32_t uin, uint8_t plot, int32_t value);
    static int GrowSeconds(uint32_t seed);
    static bool Ripe(const Manor& manor, int plot, int32_t now);

private:
    using Out = std::vector<std::pair<uint8_t, std::pair<uint8_t, std::vector<uint8_t>>>>;

    Manor& _manor(uint32_t uin);
    int32_t& _rank(uint32_t uin);
    uint32_t _atRank(int32_t rank) const;
    std::vector<uint8_t> _entries(const std::vector<int32_t>& ranks) const;
    std::vector<uint8_t> _standing(uint32_t uin);
    std::vector<uint8_t> _friendManor(uint32_t uin);
    void _challenge(uint32_t me, int32_t rank, Out& out);
    void _harvest(uint32_t me, int plot, Out& out, std::vector<int32_t>& gains);
    void _unlock(uint32_t me, Out& out);
    static std::string _name(uint32_t uin);
    // Takes diamonds from the role's purse and sends what is left; false (with a tip) when
    // it holds fewer.
    bool _pay(LineServer& line, Session& session, uint32_t diamonds);
    // Adds gold to the role's purse and sends the new amount.
    void _reward(LineServer& line, const Session& session, uint32_t gold);
    // Sends flag 23 and pays the stage's gold and experience.
    void _paidStage(LineServer& line, const Session& session, uint16_t copyId, int cleared);

    ItemGroup& m_items;
    RolePurse& m_purse;
    QuestGroup& m_quests;
    CopyGroup& m_copies;
    std::mutex m_mutex;
    std::map<uint32_t, Manor> m_manors;
    std::map<uint32_t, int32_t> m_ranks;     // uin -> 0-based rank
    std::map<int32_t, uint32_t> m_ladder;    // rank -> uin, robots where none
    std::map<uint32_t, std::vector<Visit>> m_visits;
    std::map<uint32_t, Arena> m_arena;
    std::map<uint32_t, Dream> m_dream;
    std::map<uint32_t, std::string> m_names; // roles that entered, GBK
};

// Group-50 commands of the fortress: opening the manor (119) and the arena (78), buying a
// challenge (105), sweeping (95) and entering (96) a dream-realm stage.
class FortOpenGroup : public ProtocolGroup {
public:
    explicit FortOpenGroup(FortGroup& fort) : m_fort(fort) {}
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

private:
    FortGroup& m_fort;
};
