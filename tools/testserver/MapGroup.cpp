/*
 * Keeps a small world for each connection that entered a role: the role itself, the creatures
 * around it and the map it stands on. Requests (_attack, moves, gates) and the ticking thread
 * (_run, Step, _step) both change these worlds under m_lock, and the changes go out as packets
 * made by the static builders. Creatures in World::others belong to that one role, while real
 * players on the same line and map hear of each other through _forOthers. Every change of map goes
 * through _enter, which leaves the old map first. The tables read by _loadWorld serve all worlds.
 */
#include "MapGroup.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "QuestGroup.h"
#include "ServerWorld.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "data/EnemyBaseCfg.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "world/MapBarrier.h"
#include "world/MapPacket.h"
#include "state/PlayerPacket.h"

namespace MP = MapPacket;

namespace {

// Pairs the finished payload with its command; the group is added when _send hands the packet to
// the line.
MapGroup::Packet packetOf(uint8_t cmd, const PacketWriter& w) { return {cmd, payloadOf(w)}; }

// The body skin the client gives a job and sex without equipment: job x 2 + 999, one more
// for a woman (sex 0); its weapon is 2000 above it.
uint16_t BodySkin(uint8_t job, uint8_t sex) { return uint16_t(999 + job * 2 + (sex ? 0 : 1)); }

// Names of the other players, GBK: "林风", "白雪", "石头".
const char* const kPlayerNames[] = {"\xc1\xd6\xb7\xe7", "\xb0\xd7\xd1\xa9", "\xca\xaf\xcd\xb7"};  // 林风 / 白雪 / 石头
// Bounds the ids OtherPlayer accepts and the players _enter places, so kPlayerNames and
// kPlayerLevels need an entry for each.
constexpr int kOtherPlayers = 3;
// Their levels: the teacher who takes every new role as a student and is its first friend
// (a friend whose manor the manor window lists from level 20), the village's student, the
// player who asks a new role for its friendship.
const uint8_t kPlayerLevels[kOtherPlayers] = {52, 12, 24};
constexpr int kWolves = 4;
constexpr int kWanderRange = 120;
// A monster strikes within this distance and closes in from beyond it; the role itself may attack
// from 200 further, 460 in all.
constexpr int kFightRange = 260;
// Time between two blows of an angry monster when the fight is not paced.
constexpr uint32_t kFightBackMs = 1500;
constexpr uint8_t kGateCmd = 16;  // group 50

} // namespace

// Describes a made-up player by id alone, without a position and whether or not any map shows it.
// Job, sex and skin follow from the index as in _enter: index 2 gives job 3, sex 0 and skin 999 +
// 6 + 1 = 1006. Other ids return false and leave out untouched.
bool MapGroup::OtherPlayer(uint32_t id, Creature& out) {
    if (id < kPlayerIdBase || id >= kPlayerIdBase + uint32_t(kOtherPlayers)) return false;
    const int i = int(id - kPlayerIdBase);
    out.id = id;
    out.kind = MP::KIND_PLAYER;
    out.name = kPlayerNames[i];
    out.hp = out.maxHp = kPlayerHp;
    out.job = uint8_t(1 + i % 4);
    out.sex = uint8_t(i % 2);
    out.level = kPlayerLevels[i];
    out.skin = BodySkin(out.job, out.sex);
    return true;
}

MapGroup::MapGroup(bool ticking) : m_ticking(ticking) { _loadWorld(); }

MapGroup::~MapGroup() {
    // The thread must have ended before the barriers go, since its steps look them up through
    // _blocked. m_maps owns them as plain pointers, and this is where they are freed.
    OnStop();
    for (auto& entry : m_maps) delete entry.second.barrier;
}

void MapGroup::OnStop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Set under the lock that _run holds while testing it, so the wake-up cannot fall between
        // the test and the wait.
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined without the lock, because the thread needs it to wake up and see m_stop; holding it
    // here would block both for good.
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    m_worlds.clear();
    m_stop = false;  // lines started again tick again from the next entry
}

uint8_t MapGroup::Group() const { return MP::kGroup; }

// Milliseconds in 32 bits wrap around after about 49.7 days, so times are compared by their
// difference, as due in _step does.
uint32_t MapGroup::NowMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Gives 0 to n - 1, and 0 for an n of zero or less. The upper bits are used because the low bits
// of such a generator repeat in short cycles. Callers hold m_lock, which also guards the seed.
int MapGroup::_rand(int n) {
    // A small generator of our own: the client's rand() in the same process stays untouched.
    m_seed = m_seed * 1103515245u + 12345u;
    return n > 0 ? int((m_seed >> 16) % uint32_t(n)) : 0;
}

void MapGroup::_loadWorld() {
    // The tables are read into instances of our own and dropped again at once, so an
    // in-process client keeps seeing its own; only plain copies are kept.
    {
        NpcPathLeadCfg npcs;
        npcs.LoadFile("cfg/NpcCfg.txt");
        xnList* list = xnList::Create();
        npcs.GetNpcListByMIndex(kVillageMap, list);
        for (int i = 0; i < list->nCount; ++i) {
            const PathObj* p = static_cast<const PathObj*>(list->pItems[i]);
            m_npcs.push_back({p->nX, p->nY});
        }
        list->Free();
    }
    {
        EnemyBaseCfg enemies;
        enemies.LoadFile("cfg/enemybase.txt");
        // An enemy listed without positive life gets 300, so no monster comes to the map already
        // dead.
        for (const auto& entry : enemies.mapEnemy)
            if (entry.second) m_hp[uint16_t(entry.first)] = entry.second->nHp > 0 ? entry.second->nHp : 300;
        // Asked with count first, since m_hp[] would add a wolf with 0 life; without a table entry
        // m_wolfHp keeps its value.
        if (m_hp.count(kWolfType)) m_wolfHp = m_hp[kWolfType];
    }
    {
        MonsterPathLeadCfg spots;
        spots.LoadFile("cfg/enemypos.txt");
        for (int i = 0; spots.pList && i < spots.pList->nCount; ++i) {
            const PathObj* p = static_cast<const PathObj*>(spots.pList->pItems[i]);
            // The village is left out because _enter fills it with its own players and wolves.
            if (p->nMap != kVillageMap) m_spots[p->nMap].push_back({uint16_t(p->nID), p->nX, p->nY});
        }
    }
    {
        TransPointCfg gates;
        gates.LoadFile("cfg/MapTransCfg.txt");
        for (const auto& entry : gates.mapGates) {
            for (int i = 0; entry.second && i < entry.second->nCount; ++i) {
                const _TransPoint* t = static_cast<const _TransPoint*>(entry.second->pItems[i]);
                Gate g;
                g.id = t->nID;
                g.srcMap = t->nMap;
                g.srcX = t->nX;
                g.srcY = t->nY;
                g.srcRange = t->nSrcRange;
                g.destMap = t->nDestMap;
                g.destX = t->nDestX;
                g.destY = t->nDestY;
                g.lvLimit = t->byLvLimit;
                // Marks a gate into a dungeon, which UseGate refuses.
                g.copy = t->byIsMapCopy != 0;
                m_gates.push_back(g);
            }
        }
    }
    MapViewConfig views;
    views.LoadFile("Map/mapconfig.ini");
    for (int i = 0; views.pList && i < views.pList->nCount; ++i) {
        const MapTileData* t = static_cast<const MapTileData*>(views.pList->pItems[i]);
        // The first entry of a map id wins. Being in m_maps is also what makes a map a valid gate
        // target or a place to return to.
        if (t->wMapID >= 1000 || m_maps.count(t->wMapID)) continue;  // dungeons are not walked here
        MapInfo& info = m_maps[t->wMapID];
        info.width = t->nMapW;
        info.height = t->nMapH;
        info.barrier = new MapBarrier();
        char path[64];
        // The barrier file is named by the resource map, which several map ids may share, while
        // the table is keyed by the map id.
        std::snprintf(path, sizeof path, "Map/%d/Barrier.bar", int(t->wResMap));
        if (!info.barrier->InitMapBarrier(path)) {
            // A map without a readable barrier stays in the table; _blocked then checks its
            // borders alone.
            delete info.barrier;
            info.barrier = nullptr;
        }
    }
    // A tree without a map table still has its village.
    if (!m_maps.count(kVillageMap)) m_maps[kVillageMap] = MapInfo{2048, 1536, nullptr};
}

// A map missing from the table is blocked everywhere. A width or height of 0 means the size is
// unknown and sets no limit on that side.
bool MapGroup::_blocked(int map, int x, int y) const {
    auto it = m_maps.find(map);
    if (it == m_maps.end()) return true;
    const MapInfo& info = it->second;
    if (x < 0 || y < 0 || (info.width && x > info.width) || (info.height && y > info.height)) return true;
    return info.barrier && info.barrier->GetBlock(x, y);
}

// Tries up to 20 random points in the square around x, y; a range of 120 gives offsets from -120
// to 120. Points near the border or blocked are skipped. When no try succeeds, the asked point
// itself is returned unchecked, which is also what happens on a map missing from m_maps.
void MapGroup::_freePoint(int map, int x, int y, int range, int& outX, int& outY) {
    auto it = m_maps.find(map);
    const int w = it != m_maps.end() && it->second.width ? it->second.width : 2048;
    const int h = it != m_maps.end() && it->second.height ? it->second.height : 1536;
    for (int tries = 0; tries < 20; ++tries) {
        const int px = x + _rand(2 * range + 1) - range, py = y + _rand(2 * range + 1) - range;
        if (px < 60 || py < 60 || px > w - 58 || py > h - 56) continue;
        if (_blocked(map, px, py)) continue;
        outX = px;
        outY = py;
        return;
    }
    outX = x;
    outY = y;
}

// The gate's own target is preferred. Otherwise a target of 5 becomes 105 for country 1 and 205
// for any other country, and 0 tells UseGate that neither exists.
int MapGroup::_destOf(const Gate& g, const TestStore::Role& role) const {
    if (m_maps.count(g.destMap)) return g.destMap;
    // A map kept once per country.
    const int own = g.destMap + (role.country == 1 ? 100 : 200);
    return m_maps.count(own) ? own : 0;
}

// The payload ends with one record per skill, so its size grows with the list. Slots count from 0
// and every skill starts at level 1; mana fills both the current and the maximum value.
MapGroup::Packet MapGroup::EnterMap(const TestStore::Role& role, int mapId, int mapIndex, uint16_t mana,
                                    uint16_t fury) {
    namespace E = MP::EnterMap;
    // The bar the role starts with: its job's first skills.
    const std::vector<uint16_t> skills = QuestGroup::FirstSkills(role.job);
    PacketWriter w(MP::kGroup, MP::CMD_ENTER_MAP, uint16_t(E::kSkills + skills.size() * MP::SkillRec::kSize));
    w.PutText(E::kName, E::kNameWidth, role.name.c_str());
    w.PutU32(E::kMapId, uint32_t(mapId));
    w.PutU16(E::kMapIndex, uint16_t(mapIndex));
    w.PutU8(E::kKind, MP::KIND_PLAYER);
    w.PutU8(E::kWeather, 0);
    w.PutU32(E::kId, role.id);
    w.PutU16(E::kAtkRange, 120);
    w.PutU16(E::kFury, fury);
    w.PutU32(E::kMana, mana);
    w.PutU32(E::kMaxMana, mana);
    w.PutU8(E::kSkillCount, uint8_t(skills.size()));
    for (size_t i = 0; i < skills.size(); ++i) {
        const size_t at = E::kSkills + i * MP::SkillRec::kSize;
        w.PutU8(at + MP::SkillRec::kSlot, uint8_t(i));
        w.PutU8(at + MP::SkillRec::kLevel, 1);
        w.PutU16(at + MP::SkillRec::kId, skills[i]);
        w.PutU32(at + MP::SkillRec::kValue, 0);
    }
    return packetOf(MP::CMD_ENTER_MAP, w);
}

// The payload stops where the list of states would begin, so the player comes in without any.
MapGroup::Packet MapGroup::PlayerIn(const Creature& c) {
    namespace P = MP::PlayerIn;
    PacketWriter w(MP::kGroup, MP::CMD_PLAYER_IN, uint16_t(P::kStates));
    w.PutU32(P::kId, c.id);
    w.PutU16(P::kX, uint16_t(c.x));
    w.PutU16(P::kY, uint16_t(c.y));
    w.PutText(P::kName, P::kNameWidth, c.name.c_str());
    w.PutU32(P::kHp, uint32_t(c.hp));
    w.PutU32(P::kMaxHp, uint32_t(c.maxHp));
    w.PutU16(P::kSpeed, c.speed);
    w.PutU16(P::kBody, c.skin);
    // A skin of 1002 gives the weapon 3002.
    w.PutU16(P::kWeapon, uint16_t(c.skin + 2000));  // the job's own weapon, as the client dresses it
    w.PutU8(P::kLevel, c.level);
    w.PutU8(P::kSex, c.sex);
    w.PutU8(P::kJob, c.job);
    w.PutU16(P::kCamp, 1);
    return packetOf(MP::CMD_PLAYER_IN, w);
}

// The type is passed apart from the creature and chooses the monster; life and position come from
// the creature. Camp 2 differs from the 1 of PlayerIn.
MapGroup::Packet MapGroup::MonsterIn(const Creature& c, uint16_t type) {
    namespace M = MP::MonsterIn;
    PacketWriter w(MP::kGroup, MP::CMD_MONSTER_IN, uint16_t(M::kStates));
    w.PutU32(M::kId, c.id);
    w.PutU16(M::kType, type);
    w.PutU32(M::kHp, uint32_t(c.hp));
    w.PutU16(M::kX, uint16_t(c.x));
    w.PutU16(M::kY, uint16_t(c.y));
    w.PutU8(M::kAiCmd, 0);
    w.PutU16(M::kSpeed, c.speed);
    w.PutU16(M::kCamp, 2);
    w.PutU8(M::kMode, 0);  // the server walks them itself
    return packetOf(MP::CMD_MONSTER_IN, w);
}

// The command byte depends on the kind, with anything but a monster or a pet sent as a player. All
// callers here pass cmd 3 with a packed Point as the parameter, the order to walk there.
MapGroup::Packet MapGroup::AiCmd(uint8_t kind, uint32_t id, uint8_t cmd, uint32_t param) {
    const uint8_t command = kind == MP::KIND_MONSTER ? MP::CMD_MONSTER_AI
                            : kind == MP::KIND_PET   ? MP::CMD_PET_AI
                                                     : MP::CMD_PLAYER_AI;
    PacketWriter w(MP::kGroup, command, uint16_t(MP::kAiCmdSize));
    w.PutU32(0, id);
    w.PutU8(4, cmd);
    w.PutU32(5, param);
    return packetOf(command, w);
}

MapGroup::Packet MapGroup::Leave(uint8_t kind, int mapId, uint32_t id) {
    PacketWriter w(MP::kGroup, MP::CMD_LEAVE, uint16_t(MP::kLeaveSize));
    w.PutU8(0, kind);
    w.PutU32(1, uint32_t(mapId));
    w.PutU32(5, id);
    return packetOf(MP::CMD_LEAVE, w);
}

// A blow is sent as two of these: phase 0 with value 0 to begin it, then phase 1 with the damage.
// The packet just shows the blow; the life left follows in Hp.
MapGroup::Packet MapGroup::Hit(uint8_t atkKind, uint32_t atkId, uint8_t defKind, uint32_t defId, uint16_t skill,
                               uint8_t style, uint8_t phase, int32_t value) {
    namespace H = MP::Hit;
    PacketWriter w(MP::kGroup, MP::CMD_HIT, uint16_t(H::kSize));
    w.PutU8(H::kAtkKind, atkKind);
    w.PutU8(H::kDefKind, defKind);
    w.PutU32(H::kAtkId, atkId);
    w.PutU32(H::kDefId, defId);
    w.PutU16(H::kSkill, skill);
    w.PutU8(H::kStyle, style);
    w.PutU8(H::kPhase, phase);
    w.PutU32(H::kValue, uint32_t(value));
    return packetOf(MP::CMD_HIT, w);
}

MapGroup::Packet MapGroup::Hp(uint8_t kind, uint32_t id, int32_t hp) {
    PacketWriter w(MP::kGroup, MP::CMD_HP, uint16_t(MP::kHpSize));
    w.PutU8(0, kind);
    w.PutU32(1, id);
    w.PutU32(5, uint32_t(hp));
    return packetOf(MP::CMD_HP, w);
}

// Carries the maximum before the current life, and is what a revived role receives.
MapGroup::Packet MapGroup::HpMax(uint8_t kind, uint32_t id, int32_t maxHp, int32_t hp) {
    PacketWriter w(MP::kGroup, MP::CMD_HP_MAX, uint16_t(MP::kHpMaxSize));
    w.PutU8(0, kind);
    w.PutU32(1, id);
    w.PutU32(5, uint32_t(maxHp));
    w.PutU32(9, uint32_t(hp));
    return packetOf(MP::CMD_HP_MAX, w);
}

// The id comes before the kind here, the other way round than in Leave, Hp and State.
MapGroup::Packet MapGroup::Jump(uint8_t kind, uint32_t id, uint16_t x, uint16_t y) {
    PacketWriter w(MP::kGroup, MP::CMD_JUMP, uint16_t(MP::kJumpSize));
    w.PutU32(0, id);
    w.PutU8(4, kind);
    w.PutU16(5, x);
    w.PutU16(7, y);
    return packetOf(MP::CMD_JUMP, w);
}

MapGroup::Packet MapGroup::State(bool add, uint8_t kind, uint32_t id, uint16_t state) {
    const uint8_t cmd = add ? MP::CMD_ADD_STATE : MP::CMD_REMOVE_STATE;
    PacketWriter w(MP::kGroup, cmd, uint16_t(MP::kStateSize));
    w.PutU8(0, kind);
    w.PutU32(1, id);
    w.PutU16(5, state);
    return packetOf(cmd, w);
}

// The loop runs to kAttrCount, which must not exceed the ten values of the array.
MapGroup::Packet MapGroup::Attrs(const int32_t (&values)[10]) {
    PacketWriter w(MP::kGroup, MP::CMD_ATTRS, uint16_t(4 * MP::kAttrCount));
    for (int i = 0; i < MP::kAttrCount; ++i) w.PutU32(4 * size_t(i), uint32_t(values[i]));
    return packetOf(MP::CMD_ATTRS, w);
}

// A failed send just marks the world as lost. Erasing it here would break callers that walk
// m_worlds or still hold a reference to it; Step removes it later, and until then further packets
// to it are skipped.
void MapGroup::_send(World& w, const Packet& p) {
    if (w.lost) return;
    if (!w.line->Send(w.session, MP::kGroup, p.cmd, p.payload)) w.lost = true;
}

// Visits the worlds that share w's line and map, are placed and not lost, and play another role.
// The callback must not add or erase worlds, as the loop is walking m_worlds. Callers hold m_lock.
template <class Fn>
void MapGroup::_forOthers(const World& w, Fn fn) {
    for (auto& entry : m_worlds) {
        World& o = entry.second;
        if (&o == &w || o.lost || !o.placed || o.line != w.line || o.mapId != w.mapId || o.role.id == w.role.id)
            continue;
        fn(o);
    }
}

void MapGroup::_toOthers(const World& w, const Packet& p) {
    _forOthers(w, [&](World& o) { _send(o, p); });
}

void MapGroup::_leaveMap(World& w) {
    // The flag makes a second call harmless, so the others hear of one leave per arrival.
    if (!w.placed) return;
    // Needs the old map id still in w, both to choose who hears it and to fill the packet.
    _toOthers(w, Leave(MP::KIND_PLAYER, w.mapId, w.self.id));
    w.placed = false;
}

// Keeps the world's roster at the role's current map and point; called after each change of
// position, before the packets about it go out.
void MapGroup::_placed(const World& w) {
    if (w.line) w.line->World().Roster().Place(w.role.id, w.mapId, w.self.x, w.self.y);
}

void MapGroup::OnDisconnected(LineServer& line, const Session& session) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    // The key is the connection number alone, so the line is compared too before a world is taken
    // for this session's.
    if (it == m_worlds.end() || it->second.line != &line) return;
    _leaveMap(it->second);
    m_worlds.erase(it);
}

// Searches the role itself and the creatures of its own world; real players of other worlds are
// not found. Kind 5 is treated as a player. The pointer is good until w.others changes.
MapGroup::Creature* MapGroup::_find(World& w, uint8_t kind, uint32_t id) {
    if (kind == 5) kind = MP::KIND_PLAYER;
    if (kind == MP::KIND_PLAYER && id == w.self.id) return &w.self;
    for (Creature& c : w.others)
        if (c.kind == kind && c.id == id) return &c;
    return nullptr;
}

void MapGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    // Where the server last kept the role; a new role (or a map gone from the tree) starts
    // in the village.
    TestStore::Place place;
    // A kept place counts when its map is still loaded and the point can be walked on; otherwise
    // the role would start stuck.
    const bool kept = line.World().Store().FindPlace(role.id, &place) && m_maps.count(place.map) &&
                      !_blocked(place.map, place.x, place.y);
    std::lock_guard<std::mutex> lock(m_lock);
    // The thread starts with the first entry and again after OnStop, whose join leaves it not
    // joinable. It waits for the lock held here before its first round.
    if (m_ticking && !m_thread.joinable()) m_thread = std::thread([this] { _run(); });
    // A role plays on one connection: an older world of it (or of this connection) goes.
    for (auto it = m_worlds.begin(); it != m_worlds.end();) {
        if (it->first == session.connection || (it->second.role.id == role.id && it->second.line == &line)) {
            _leaveMap(it->second);
            // Erasing returns the next entry, so the loop steps on by itself only when nothing was
            // erased.
            it = m_worlds.erase(it);
        } else {
            ++it;
        }
    }
    World& w = m_worlds[session.connection];
    w.line = &line;
    w.session = session;
    w.role = role;
    w.self.id = role.id;
    w.self.kind = MP::KIND_PLAYER;
    w.self.name = role.name;
    w.self.hp = w.self.maxHp = kPlayerHp;
    w.self.speed = 225;
    w.self.job = role.job;
    w.self.sex = role.sex;
    w.self.level = role.level;
    w.self.skin = BodySkin(role.job, role.sex);
    if (kept)
        _enter(w, place.map, place.x, place.y, NowMs());
    else
        _enter(w, kVillageMap, kSpawnX, kSpawnY, NowMs());
}

// Puts the role on a map in a fixed order: leave the old one, reset the state tied to it, fill in
// the creatures, then announce. The client gets the map first, then its own role, then everything
// around it. The point of arrival becomes the home point that a revival returns to. A baseMap
// other than 0 is sent as the map index, while mapId remains the id the server works with.
void MapGroup::_enter(World& w, int mapId, int x, int y, uint32_t now, int baseMap) {
    _leaveMap(w);
    w.mapId = mapId;
    w.self.x = w.self.homeX = x;
    w.self.y = w.self.homeY = y;
    // Changing the map also ends a death and its waiting revival; life is left as it was.
    w.self.deadAt = 0;
    w.reviveAt = 0;
    w.fishing = false;
    w.others.clear();
    if (mapId == kVillageMap) {
        // Other players stand beside the village's NPCs; wolves roam the east meadow.
        for (int i = 0; i < kOtherPlayers; ++i) {
            Creature c;
            c.id = kPlayerIdBase + uint32_t(i);
            c.kind = MP::KIND_PLAYER;
            c.name = kPlayerNames[i];
            // The spots are reused in turn when there are fewer NPCs than players: with two NPCs
            // the third player stands by the first. Without any, all three gather near the spawn
            // point.
            const NpcSpot spot = m_npcs.empty() ? NpcSpot{kSpawnX, kSpawnY} : m_npcs[size_t(i) % m_npcs.size()];
            _freePoint(mapId, spot.x + 80, spot.y + 60, 40, c.x, c.y);
            c.homeX = c.x;
            c.homeY = c.y;
            c.hp = c.maxHp = kPlayerHp;
            c.speed = 180;
            c.job = uint8_t(1 + i % 4);
            c.sex = uint8_t(i % 2);
            c.level = kPlayerLevels[i];
            c.skin = BodySkin(c.job, c.sex);
            // The first move comes 2000 to 5999 ms after entry, at random, so that the players do
            // not all set off together.
            c.nextAct = now + 2000 + uint32_t(_rand(4000));
            w.others.push_back(c);
        }
        for (int i = 0; i < kWolves; ++i) {
            Creature c;
            c.id = kMonsterIdBase + uint32_t(i);
            c.kind = MP::KIND_MONSTER;
            c.type = kWolfType;
            // Spreads the wolves over a square of two by two: around (1500, 1000), (1700, 1000),
            // (1500, 1200) and (1700, 1200).
            _freePoint(mapId, 1500 + (i % 2) * 200, 1000 + (i / 2) * 200, 60, c.x, c.y);
            c.homeX = c.x;
            c.homeY = c.y;
            c.hp = c.maxHp = m_wolfHp;
            c.speed = 120;
            c.nextAct = now + 1000 + uint32_t(_rand(3000));
            w.others.push_back(c);
        }
    } else {
        // The monsters of the client's own spot table, two at each spot.
        uint32_t next = kMonsterIdBase;
        // A map without spots gets an empty list here and so has no monsters.
        for (const Spot& spot : m_spots[mapId]) {
            for (int k = 0; k < 2; ++k) {
                Creature c;
                // Ids run on across the spots, so every monster of this world can be told apart by
                // _find.
                c.id = next++;
                c.kind = MP::KIND_MONSTER;
                c.type = spot.type;
                _freePoint(mapId, spot.x, spot.y, 60, c.x, c.y);
                c.homeX = c.x;
                c.homeY = c.y;
                auto hp = m_hp.find(spot.type);
                // A type missing from the enemy table gets the life of a wolf.
                c.hp = c.maxHp = hp != m_hp.end() ? hp->second : m_wolfHp;
                c.speed = 120;
                c.nextAct = now + 1000 + uint32_t(_rand(3000));
                w.others.push_back(c);
            }
        }
    }
    _placed(w);
    _send(w, EnterMap(w.role, mapId, baseMap ? baseMap : mapId, 100, 0));
    _send(w, PlayerIn(w.self));
    for (const Creature& c : w.others) _send(w, c.kind == MP::KIND_PLAYER ? PlayerIn(c) : MonsterIn(c, c.type));
    // The map's real players and the role see each other.
    w.placed = true;
    _forOthers(w, [&](World& o) {
        _send(w, PlayerIn(o.self));
        _send(o, PlayerIn(w.self));
    });
    w.line->World().Log("map: role %u entered map %d at (%d, %d) with %zu others in view", unsigned(w.role.id),
                        mapId, x, y, w.others.size());
}

// Moves the role through a gate when all conditions hold, and otherwise logs the reason and
// returns false with nothing changed. The gate must start on the map the role is on, not just
// carry the id. The order of the tests matters: the missing gate comes first because the others
// read it, and dest is set in the last one.
bool MapGroup::UseGate(LineServer& line, Session& session, uint32_t gateId) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    if (it == m_worlds.end()) return false;
    World& w = it->second;
    const Gate* gate = nullptr;
    for (const Gate& g : m_gates)
        if (g.id == gateId && g.srcMap == w.mapId) gate = &g;
    const char* refusal = nullptr;
    int dest = 0;
    if (!gate)
        refusal = "no such gate on the role's map";
    else if (gate->copy)
        refusal = "a dungeon gate is entered with 50/96";
    else if (w.self.deadAt)
        refusal = "the role is dead";
    else if (w.role.level < gate->lvLimit)
        refusal = "level too low";
    else if (CalcDistance(gate->srcX, gate->srcY, w.self.x, w.self.y) > gate->srcRange + kGateSlack)
        refusal = "the role is not at the gate";
    else if ((dest = _destOf(*gate, w.role)) == 0)
        refusal = "the gate leads to no map of this world";
    if (refusal) {
        line.World().Log("map: role %u gate %u refused: %s", unsigned(w.role.id), unsigned(gateId), refusal);
        return false;
    }
    _enter(w, dest, gate->destX, gate->destY, NowMs());
    // Saved after the move, so a role that leaves right after the gate comes back on its far side
    // and not in front of it.
    line.World().Store().SavePlace(w.role.id, {dest, gate->destX, gate->destY});
    return true;
}

// Enters a dungeon under its instance's map id while the client is told the base map as index. The
// place in the store is not saved here, unlike in UseGate.
bool MapGroup::EnterCopy(Session& session, int instanceMap, int baseMap) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    if (it == m_worlds.end()) return false;
    _enter(it->second, instanceMap, kSpawnX / 2, kSpawnY / 2, NowMs(), baseMap);
    return true;
}

// Leads back to the village's spawn point, wherever the role was before the dungeon.
bool MapGroup::LeaveCopy(Session& session) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    if (it == m_worlds.end()) return false;
    _enter(it->second, kVillageMap, kSpawnX, kSpawnY, NowMs());
    return true;
}

bool MapGroup::IsDead(const Session& session) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    return it != m_worlds.end() && it->second.self.deadAt != 0;
}

// Revives at once and cancels the waiting timer, so _step does not revive a second time. On the
// spot the position stays; otherwise the role jumps to its point of arrival, and the other players
// on the map see the jump too. False when the role is not dead or on no map.
bool MapGroup::Revive(Session& session, bool onTheSpot) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    if (it == m_worlds.end() || !it->second.self.deadAt) return false;
    World& w = it->second;
    w.self.deadAt = 0;
    w.reviveAt = 0;
    w.self.hp = w.self.maxHp;
    if (!onTheSpot) {
        w.self.x = w.self.homeX;
        w.self.y = w.self.homeY;
        _placed(w);
        _send(w, Jump(MP::KIND_PLAYER, w.self.id, uint16_t(w.self.x), uint16_t(w.self.y)));
        _toOthers(w, Jump(MP::KIND_PLAYER, w.self.id, uint16_t(w.self.x), uint16_t(w.self.y)));
    }
    _send(w, HpMax(MP::KIND_PLAYER, w.self.id, w.self.maxHp, w.self.hp));
    return true;
}

bool MapGroup::Heal(Session& session, int amount) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    if (it == m_worlds.end() || it->second.self.deadAt) return false;
    World& w = it->second;
    // A negative amount heals nothing and the sum stops at the maximum: 80 of 100 with 50 more
    // gives 100.
    w.self.hp = std::min(w.self.maxHp, w.self.hp + std::max(0, amount));
    _send(w, Hp(MP::KIND_PLAYER, w.self.id, w.self.hp));
    return true;
}

uint8_t MapGateGroup::Group() const { return PlayerPacket::kGroup; }

ProtocolGroup::Answer MapGateGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != kGateCmd) return Answer::Unknown;
    PacketReader in(r.payload.data(), r.payload.size());
    if (!in.Has(0, 4) || session.roleId == 0) return Answer::Malformed;
    // A refused gate is still a handled request: the payload was well formed, and UseGate has
    // logged why the role stays.
    m_map.UseGate(line, session, in.U32(0));
    return Answer::Handled;
}

ProtocolGroup::Answer MapGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Held for the whole request, so the ticking thread cannot move or erase this world halfway
    // through an answer.
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(session.connection);
    PacketReader reader(r.payload.data(), r.payload.size());
    if (it == m_worlds.end()) {
        // Not on a map: the link probes are still answered so the watch stays calm.
        if (r.cmd == MP::CMD_MAP_LINK || r.cmd == MP::CMD_MAP_LINK2) {
            line.Send(session, MP::kGroup, MP::CMD_MAP_LINK, {});
            return Answer::Handled;
        }
        return Answer::Unknown;
    }
    World& w = it->second;
    const uint32_t now = NowMs();
    switch (r.cmd) {
    case MP::CMD_MOVE: {
        if (!reader.Has(0, MP::kMoveSize)) return Answer::Malformed;
        int x = reader.U16(0), y = reader.U16(2);
        // A dead role's walk is dropped without an answer; the request itself was well formed.
        if (w.self.deadAt) return Answer::Handled;
        if (_blocked(w.mapId, x, y)) return Answer::Handled;  // refused: no move
        w.self.x = x;
        w.self.y = y;
        _placed(w);  // the roster moves before anyone hears of the walk
        // The role walks on its own client by this echo as well, so a refused walk shows as no
        // echo.
        _send(w, AiCmd(MP::KIND_PLAYER, w.self.id, 3, Point(x, y)));
        _toOthers(w, AiCmd(MP::KIND_PLAYER, w.self.id, 3, Point(x, y)));
        line.World().Store().SavePlace(w.role.id, {w.mapId, x, y});
        return Answer::Handled;
    }
    case MP::CMD_ATTACK:
        if (!reader.Has(0, MP::kAttackSize)) return Answer::Malformed;
        _attack(w, reader.U8(0), reader.U32(1), reader.U16(5), now);
        return Answer::Handled;
    case MP::CMD_MAP_LINK:
        _send(w, {MP::CMD_MAP_LINK, {}});
        return Answer::Handled;
    case MP::CMD_MAP_LINK2:
        // The client still has no own object: announce it again.
        _send(w, PlayerIn(w.self));
        return Answer::Handled;
    case MP::CMD_ASK_ATTRS: {
        // The current life comes first; the other nine values are the same for every role.
        const int32_t attrs[10] = {w.self.hp, 100, 45, 20, 18, 12, 90, 30, 10, 100};
        _send(w, Attrs(attrs));
        return Answer::Handled;
    }
    case MP::CMD_FISH:
        // One command both starts and stops fishing, and the state packet adds or removes the
        // state to match.
        w.fishing = !w.fishing;
        _send(w, State(w.fishing, MP::KIND_PLAYER, w.self.id, kFishState));
        return Answer::Handled;
    default:
        return Answer::Unknown;
    }
}

// One attack of the role on a monster of its world. A target that is missing, dead, out of view,
// not a monster or too far away, or a dead role, ends it without a packet. Otherwise the blow, the
// life left and, for a survivor, its anger follow.
void MapGroup::_attack(World& w, uint8_t kind, uint32_t id, uint16_t skill, uint32_t now) {
    Creature* t = _find(w, kind, id);
    if (!t || t == &w.self || t->kind != MP::KIND_MONSTER || t->deadAt || !t->inView || w.self.deadAt) return;
    if (CalcDistance(w.self.x, w.self.y, t->x, t->y) > kFightRange + 200) return;
    // Gives 25 to 64 without a skill and 55 to 94 with one.
    const int damage = 25 + _rand(40) + (skill ? 30 : 0);
    // One blow in eight on average gets style 2; the damage stays the same.
    const uint8_t style = _rand(8) == 0 ? 2 : 1;  // now and then a critical hit
    _send(w, Hit(MP::KIND_PLAYER, w.self.id, MP::KIND_MONSTER, t->id, skill, 0, 0, 0));
    _send(w, Hit(MP::KIND_PLAYER, w.self.id, MP::KIND_MONSTER, t->id, skill, style, 1, damage));
    t->hp -= damage;
    if (t->hp <= 0) {
        t->hp = 0;
        // The time of death starts both waits in _step, until the body disappears and until the
        // monster returns.
        t->deadAt = now;
        t->angry = false;
        t->owedBlows = 0;
        _send(w, Hp(MP::KIND_MONSTER, t->id, 0));
        // Called while m_lock is held, so the handler must not call a method of this class that
        // takes the lock; the mutex is not recursive and the thread would block itself.
        if (m_onKill && w.line) m_onKill(*w.line, w.session, t->type);
        return;
    }
    _send(w, Hp(MP::KIND_MONSTER, t->id, t->hp));
    // Prompted by the first hit alone: angry is set just below and stays until the monster or the
    // role dies.
    if (m_strikes && !t->angry) {
        PacketWriter strike(MP::kGroup, MP::CMD_STRIKE, uint16_t(MP::kStrikeSize));
        strike.PutU16(0, QuestGroup::FirstSkills(w.role.job).front());
        _send(w, packetOf(MP::CMD_STRIKE, strike));
    }
    t->angry = true;
    // Paced, every hit a monster survives earns one blow in return, whatever the time. Unpaced,
    // the first blow is due after 600 ms, and later hits do not push back a time already set.
    if (m_paced)
        ++t->owedBlows;
    else if (!t->nextHit)
        t->nextHit = now + 600;
}

void MapGroup::SetPacedFightBack(bool paced) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_paced = paced;
}

void MapGroup::SetDeadlyMonsters(bool deadly) {
    std::lock_guard<std::mutex> lock(m_lock);
    // A monster's blow then takes all the life the role has, and no timer revives it: it stays
    // dead until Revive or a new map.
    m_deadly = deadly;
}

void MapGroup::SetStrikePrompts(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_strikes = on;
}

// Runs one round for all worlds at the given time, which lets a caller without the ticking thread
// drive the time itself. Lost worlds are erased here, after their own step, and the players left
// on the map are told.
void MapGroup::Step(uint32_t nowMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_worlds.begin(); it != m_worlds.end();) {
        _step(it->second, nowMs);
        if (it->second.lost) {
            _leaveMap(it->second);
            it = m_worlds.erase(it);
        } else
            ++it;
    }
}

// Advances one world: a due revival first, then every creature in turn. Each creature does at most
// one thing per step, which is why the branches end in continue.
void MapGroup::_step(World& w, uint32_t now) {
    // A time of 0 means not set and is never due. The signed difference holds across the wrap of
    // the clock: with now 5 and at 4294967290 it is 11, so the time counts as reached.
    auto due = [now](uint32_t at) { return at && int32_t(now - at) >= 0; };
    if (w.self.deadAt && due(w.reviveAt)) {
        // Back at the village centre with full life.
        w.self.deadAt = 0;
        w.reviveAt = 0;
        w.self.hp = w.self.maxHp;
        // Back where the role came onto this map.
        w.self.x = w.self.homeX;
        w.self.y = w.self.homeY;
        _placed(w);
        _send(w, Jump(MP::KIND_PLAYER, w.self.id, uint16_t(w.self.x), uint16_t(w.self.y)));
        _toOthers(w, Jump(MP::KIND_PLAYER, w.self.id, uint16_t(w.self.x), uint16_t(w.self.y)));
        _send(w, HpMax(MP::KIND_PLAYER, w.self.id, w.self.maxHp, w.self.hp));
    }
    for (Creature& c : w.others) {
        if (c.kind == MP::KIND_MONSTER) {
            if (c.deadAt) {
                // A dead monster passes two stages, both counted from its death: the body leaves
                // the view after kCorpseMs, and after kRespawnMs it returns at its home point with
                // full life. inView tells which stage it is in.
                if (c.inView && due(c.deadAt + kCorpseMs)) {
                    c.inView = false;
                    _send(w, Leave(MP::KIND_MONSTER, w.mapId, c.id));
                } else if (!c.inView && due(c.deadAt + kRespawnMs)) {
                    c.deadAt = 0;
                    c.inView = true;
                    c.hp = c.maxHp;
                    c.x = c.homeX;
                    c.y = c.homeY;
                    // Cleared so that the next hit on the returned monster sets a fresh first blow
                    // instead of finding an old time.
                    c.nextHit = 0;
                    c.owedBlows = 0;
                    _send(w, MonsterIn(c, c.type));
                }
                continue;
            }
            if (c.angry && !w.self.deadAt && (m_paced ? c.owedBlows > 0 : due(c.nextHit))) {
                // Set before the distance is tested, so in the unpaced fight closing in uses up
                // the turn and the blow follows 1500 ms later.
                c.nextHit = now + kFightBackMs;
                if (CalcDistance(c.x, c.y, w.self.x, w.self.y) > kFightRange) {
                    // Closes in on the role first; an owed blow waits for the next step.
                    c.x = w.self.x + 40;
                    c.y = w.self.y;
                    _send(w, AiCmd(MP::KIND_MONSTER, c.id, 3, Point(c.x, c.y)));
                    continue;
                }
                if (c.owedBlows > 0) --c.owedBlows;
                // An ordinary blow takes 8 to 19.
                const int damage = m_deadly ? w.self.hp : 8 + _rand(12);
                _send(w, Hit(MP::KIND_MONSTER, c.id, MP::KIND_PLAYER, w.self.id, 0, 0, 0, 0));
                _send(w, Hit(MP::KIND_MONSTER, c.id, MP::KIND_PLAYER, w.self.id, 0, 0, 1, damage));
                w.self.hp -= damage;
                if (w.self.hp <= 0) {
                    w.self.hp = 0;
                    w.self.deadAt = now;
                    // In the deadly mode 0 leaves the timer unset, and due then does not fire.
                    w.reviveAt = m_deadly ? 0 : now + kCorpseMs;
                    // All monsters calm down with the role's death, so none strikes it right after
                    // its revival; each must be hit again first.
                    for (Creature& o : w.others) {
                        o.angry = false;
                        o.owedBlows = 0;
                    }
                }
                _send(w, Hp(MP::KIND_PLAYER, w.self.id, w.self.hp));
                continue;
            }
            // Calm monsters wander every 3000 to 6999 ms. The new point is chosen around the home
            // point, not the current one, so they do not drift away over time.
            if (!c.angry && due(c.nextAct)) {
                c.nextAct = now + 3000 + uint32_t(_rand(4000));
                _freePoint(w.mapId, c.homeX, c.homeY, kWanderRange, c.x, c.y);
                _send(w, AiCmd(MP::KIND_MONSTER, c.id, 3, Point(c.x, c.y)));
            }
            continue;
        }
        // Other players: walk about their spot; now and then one leaves and comes back.
        if (!due(c.nextAct)) continue;
        c.nextAct = now + 3000 + uint32_t(_rand(5000));
        if (!c.inView) {
            c.inView = true;
            _send(w, PlayerIn(c));
        } else if (_rand(6) == 0) {
            c.inView = false;
            _send(w, Leave(MP::KIND_PLAYER, w.mapId, c.id));
        } else {
            _freePoint(w.mapId, c.homeX, c.homeY, kWanderRange, c.x, c.y);
            _send(w, AiCmd(MP::KIND_PLAYER, c.id, 3, Point(c.x, c.y)));
        }
    }
}

// Copies the state under the lock, so the caller can read it while the world ticks on. Any of the
// three targets may be null, and a connection without a world gives false.
bool MapGroup::Snapshot(int connection, Creature* self, std::vector<Creature>* others, int* mapId) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_worlds.find(connection);
    if (it == m_worlds.end()) return false;
    if (mapId) *mapId = it->second.mapId;
    if (self) *self = it->second.self;
    if (others) *others = it->second.others;
    return true;
}

// The wait gives up the lock until a tick has passed or OnStop wakes it; a wake-up without either
// just brings the next step early.
void MapGroup::_run() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(kTickMs));
        if (m_stop) break;
        // Step takes the same lock itself, so it has to be free here. A stop set in the meantime
        // is seen by the loop's condition after locking again.
        lock.unlock();
        Step(NowMs());
        lock.lock();
    }
}
