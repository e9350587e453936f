#pragma once
#include <cstdint>

struct xnList;
class MapAIObj;
class _BaseGuidePt;

// What the player wants the character to do next: walk to a point on this map, walk to a
// point on another map through a chain of gates, or attack a target (a normal attack or a
// skill). One instance, g_pMapCommand, made with the player record; the command executor
// polls it and sends the move and attack requests.
class MapCommand {
public:
    static constexpr int kArriveRange = 4;     // pixels on each axis
    static constexpr int kPkFreeMapIndex = 50; // the map where the level rule does not apply
    static constexpr int kPkMinLevel = 40;

    MapCommand();
    ~MapCommand();
    MapCommand(const MapCommand&) = delete;
    MapCommand& operator=(const MapCommand&) = delete;

    // Drops the target and the waypoints; unless keepRoute also the guide point, the goal
    // map and the gate chain.
    void Reset(bool keepRoute);
    // Walk on the current map; a blocked point is moved back along the line to the last free
    // point. True when the path finder produced waypoints.
    bool CmdPoint(int x, int y, bool newGoal, bool autoWalk);
    // Walk to a point on any map (through the gate chain when it is another map). 1.
    int CmdMapPoint(int map, int x, int y, _BaseGuidePt* guide);
    // Walk to an NPC, monster or gate anywhere.
    int CmdPathObj(_BaseGuidePt* guide);
    bool CmdNormalAtk(MapAIObj* target, bool resetSkill);
    bool CmdSkillAtk(MapAIObj* target, uint16_t skill);
    // The next place to walk to, given the current map id and the own position (in/out).
    bool PopNextPoint(int mapId, int& x, int& y);
    // The pending target (a dead one is dropped first) and, through `skill`, its skill.
    MapAIObj* PopAtkCmd(uint16_t& skill);
    bool IsMoving() const;
    bool IsInRest() const;

    MapAIObj* target;          // not owned; cleared when the object goes
    _BaseGuidePt* guidePoint;  // not owned
    uint16_t skillId;          // 0 normal attack
    uint8_t autoWalk;          // the walk was ordered by auto-play
    int32_t goalX, goalY;
    int32_t goalMap;           // -1 none
    int32_t pathMap;           // map id the waypoints belong to, -1 none
    uint8_t fresh;             // the next poll hands out the first waypoint at once
    xnList* waypoints;         // owned MapPathPoint
    xnList* route;             // _TransPoint still to pass; not owned

private:
    // The PK level rule outside the free map; false refuses (with the tip for an enemy).
    bool _levelAllows(MapAIObj* own, MapAIObj* target, bool tip) const;
};

extern MapCommand* g_pMapCommand;
