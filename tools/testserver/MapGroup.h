#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LineServer.h"
#include "ProtocolGroup.h"

class MapBarrier;

// The map group (101) of the test server: a small live world per entered role. On entry
// the role's map (101/7) where the server last kept it (the village for a new role), the
// role's own object and the map's other players and wandering monsters come into view (the
// NPCs the client places from its own table); monsters stroll, the village's other players
// walk, leave and come back; walks (16) are answered with the server's move, attacks (17)
// with hits, fight-back and deaths, and the dead come back after a while; the map link
// (30, 80) is kept alive; 33 gets the attributes, 41 toggles fishing. A gate (50/16, taken
// by MapGateGroup) the role stands at moves it to the gate's arrival point on the next map.
class MapGroup : public ProtocolGroup {
public:
    static constexpr int kVillageMap = 1;
    static constexpr int kGateSlack = 100;   // the server's position may trail the client's
    static constexpr uint16_t kSpawnX = 1000, kSpawnY = 760;
    static constexpr uint16_t kWolfType = 101;
    static constexpr uint32_t kTickMs = 250;
    static constexpr uint32_t kRespawnMs = 15000;
    static constexpr uint32_t kCorpseMs = 3000;
    static constexpr uint32_t kMonsterIdBase = 50000;
    static constexpr uint32_t kPlayerIdBase = 90000;
    static constexpr int kPlayerHp = 320;
    static constexpr uint16_t kFishState = 8111;

    struct Packet {
        uint8_t cmd;
        std::vector<uint8_t> payload;
    };
    struct Creature {
        uint32_t id = 0;
        uint8_t kind = 0;        // MapPacket::KIND_*
        std::string name;        // GBK; players only
        int x = 0, y = 0;
        int homeX = 0, homeY = 0;
        int hp = 0, maxHp = 0;
        uint16_t speed = 0;
        uint16_t skin = 0;
        uint16_t type = 0;       // monsters: the monster table's id
        uint8_t job = 1, sex = 1, level = 1;
        bool inView = true;      // players leave and come back
        uint32_t deadAt = 0;     // tick of death, 0 alive
        uint32_t nextAct = 0;    // next stroll, leave or return
        bool angry = false;      // fights the role back
        uint32_t nextHit = 0;
        int owedBlows = 0;       // paced fight-back: blows earned by the role's attacks
    };

    // ticking: from the first entry a thread steps every world each kTickMs (tests step by
    // hand).
    explicit MapGroup(bool ticking = true);
    ~MapGroup() override;
    MapGroup(const MapGroup&) = delete;
    MapGroup& operator=(const MapGroup&) = delete;

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    // The role leaves the map for the other real players there.
    void OnDisconnected(LineServer& line, const Session& session) override;
    // Stops the ticking and forgets every world (their lines go away).
    void OnStop() override;

    // Paced fight-back: a monster the role attacks strikes back once for each attack it
    // survives, on a later step, instead of once every 1.5 s of the server's clock. A fight
    // then goes the same however slowly the client runs (a replayed journey on a loaded
    // machine): a wolf's blows over the attacks it survives never add up to the role's life.
    // Off by default.
    void SetPacedFightBack(bool paced);
    // Deadly monsters: a monster's blow takes all the role's life, and the dead role stays
    // where it fell until it asks to be revived (50/40) instead of coming back by itself. For
    // a stretch of play that needs the role dead. Off by default.
    void SetDeadlyMonsters(bool deadly);
    // Strike prompts: the role's first attack on a monster that the monster survives raises
    // the strike prompt (101/28) naming the first skill of the role's bar, once a fight: the
    // monster's next life may raise it again. Off by default.
    void SetStrikePrompts(bool on);
    // One step of every world at that tick: strolls, leaves and returns, fight-back, respawns.
    void Step(uint32_t nowMs);
    // The role of the session uses a gate: refused (false, logged) unless the gate stands on
    // the role's map, leads to a map of this world, lets the role's level through and the
    // role stands within its range; then the next map's entry is sent.
    bool UseGate(LineServer& line, Session& session, uint32_t gateId);
    // A dead role comes back with full life, where it fell (onTheSpot) or where it came onto
    // the map; false when it has no world or is alive.
    bool Revive(Session& session, bool onTheSpot);
    // Whether the role of the session has a world and lies dead in it.
    bool IsDead(const Session& session);
    // A living role's life rises by the amount up to its maximum; false when it has no
    // world or is dead.
    bool Heal(Session& session, int amount);
    // The role goes into a dungeon instance (its monsters from the spot table of the
    // instance's map id) drawn on the base map, or back to the village; false without a world.
    bool EnterCopy(Session& session, int instanceMap, int baseMap);
    bool LeaveCopy(Session& session);
    static uint32_t NowMs();

    // Builders (the client's readers take the same layouts from world/MapPacket.h).
    static Packet EnterMap(const TestStore::Role& role, int mapId, int mapIndex, uint16_t mana, uint16_t fury);
    static Packet PlayerIn(const Creature& c);
    static Packet MonsterIn(const Creature& c, uint16_t type);
    static Packet AiCmd(uint8_t kind, uint32_t id, uint8_t cmd, uint32_t param);
    static Packet Leave(uint8_t kind, int mapId, uint32_t id);
    static Packet Hit(uint8_t atkKind, uint32_t atkId, uint8_t defKind, uint32_t defId, uint16_t skill, uint8_t style,
                      uint8_t phase, int32_t value);
    static Packet Hp(uint8_t kind, uint32_t id, int32_t hp);
    static Packet HpMax(uint8_t kind, uint32_t id, int32_t maxHp, int32_t hp);
    static Packet Jump(uint8_t kind, uint32_t id, uint16_t x, uint16_t y);
    static Packet State(bool add, uint8_t kind, uint32_t id, uint16_t state);
    static Packet Attrs(const int32_t (&values)[10]);
    // The fixed traits of one of the village's other players (name, job, sex, level, hit
    // points, skin); false for any other id.
    static bool OtherPlayer(uint32_t id, Creature& out);
    static uint32_t Point(int x, int y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }

    // Told of every monster the role of a session kills (the monster table's id), on the
    // map group's thread with its lock held: it must not call back into the map group.
    using KillObserver = std::function<void(LineServer& line, const Session& session, uint16_t type)>;
    void SetKillObserver(KillObserver observer) { m_onKill = std::move(observer); }

    // What a world holds, for tests: false when the connection has no world.
    bool Snapshot(int connection, Creature* self, std::vector<Creature>* others, int* mapId = nullptr);

private:
    struct World {
        LineServer* line = nullptr;
        Session session;
        TestStore::Role role;
        int mapId = kVillageMap;
        Creature self;
        std::vector<Creature> others;   // monsters and players
        bool fishing = false;
        uint32_t reviveAt = 0;
        bool lost = false;              // a send failed: the client is gone
        bool placed = false;            // on mapId, in view of the map's other real players
    };

    // A gate of the client's gate table.
    struct Gate {
        uint32_t id = 0;
        int srcMap = 0, srcX = 0, srcY = 0, srcRange = 0;
        int destMap = 0, destX = 0, destY = 0;
        int lvLimit = 0;
        bool copy = false;
    };
    // A map of the client's map table: its size and barrier grid (null when the tree has none).
    struct MapInfo {
        int width = 0, height = 0;
        MapBarrier* barrier = nullptr;
    };
    struct Spot { uint16_t type; int x, y; };

    void _send(World& w, const Packet& p);
    void _loadWorld();
    // A free point near (x, y) within range on the map's barrier grid.
    void _freePoint(int map, int x, int y, int range, int& outX, int& outY);
    // Puts the role on the map at (x, y) with the map's others and sends the map's entry.
    // baseMap: the map the client draws (a dungeon instance's base map), 0 = the map itself.
    void _enter(World& w, int mapId, int x, int y, uint32_t now, int baseMap = 0);
    // The map a gate leads to for the role (per-country maps by its country), 0 for none.
    int _destOf(const Gate& g, const TestStore::Role& role) const;
    bool _blocked(int map, int x, int y) const;
    void _step(World& w, uint32_t now);
    // Presence between real players: those on the same line and map as w.
    template <class Fn> void _forOthers(const World& w, Fn fn);
    void _toOthers(const World& w, const Packet& p);
    // w goes out of the others' view (before a map change or when it is gone).
    void _leaveMap(World& w);
    // The roster follows w's map and position.
    static void _placed(const World& w);
    void _attack(World& w, uint8_t kind, uint32_t id, uint16_t skill, uint32_t now);
    Creature* _find(World& w, uint8_t kind, uint32_t id);
    void _run();

    std::mutex m_lock;                  // worlds and the random source
    std::map<int, World> m_worlds;      // by connection
    uint32_t m_seed = 12345;
    int _rand(int n);

    std::map<int, MapInfo> m_maps;      // by map id; owns the barriers
    std::vector<Gate> m_gates;
    std::map<int, std::vector<Spot>> m_spots;  // monster spots of the other maps
    std::map<uint16_t, int> m_hp;       // monster hit points by type
    struct NpcSpot { int x, y; };
    std::vector<NpcSpot> m_npcs;        // the village's NPCs from the client's NPC table
    int m_wolfHp = 300;

    KillObserver m_onKill;

    bool m_paced = false;
    bool m_deadly = false;
    bool m_strikes = false;
    bool m_ticking;
    bool m_stop = false;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// Group 50's gate request (16) for the map group; every other command of group 50 is left to
// the groups after it.
class MapGateGroup : public ProtocolGroup {
public:
    explicit MapGateGroup(MapGroup& map) : m_map(map) {}
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

private:
    MapGroup& m_map;
};
