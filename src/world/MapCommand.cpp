/*
 * Holds the player's current order on the map, either a walk or an attack, until the code that
 * moves the character asks for it. The Cmd methods turn a click, quest guide or target into
 * waypoints, a list of gates towards another map, or an attack target. PopNextPoint and PopAtkCmd
 * then hand these out step by step. Both kinds share one state, so an accepted attack drops the
 * walk and a new destination drops the target. Reset therefore has to run before the new order's
 * fields are filled in.
 */
#include "world/MapCommand.h"

#include <cstdlib>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/MCopyConfig.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "state/HorseCCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MissionMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "world/MapAIObj.h"
#include "world/MapBarrier.h"
#include "world/MapControl.h"
#include "world/MapFindPath.h"
#include "world/MapObj.h"

MapCommand* g_pMapCommand = nullptr;

namespace {

const char kNoRouteTip[] = "\xce\xde\xb7\xa8\xb5\xbd\xb4\xef\xc4\xbf\xb1\xea\xb5\xd8\xcd\xbc";  // 无法到达目标地图: no route to the map
const char kPkLevelTip[] = "\x34\x30\xbc\xb6\xd2\xd4\xcf\xc2\xb2\xbb\xc4\xdc\x50\x4b";  // 40级以下不能PK: no PK below 40

void tip(const char* gbk) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", gbk);
}

MapAIObj* ownObj() { return g_pMapCenter ? g_pMapCenter->myObj : nullptr; }

// The range test comes before the cast, which would otherwise wrap: 65541 would look up map 5.
MCopyBase* copyOfBase(int mapIndex) {
    MCopyConfig* copies = MCopyConfig::GetInstance();
    return copies && mapIndex >= 0 && mapIndex <= 0xFFFF ? copies->GetMCopyByMBase(uint16_t(mapIndex)) : nullptr;
}

} // namespace

MapCommand::MapCommand()
    : target(nullptr),
      guidePoint(nullptr),
      skillId(0),
      autoWalk(0),
      goalX(0),
      goalY(0),
      goalMap(-1),
      pathMap(-1),
      fresh(0),
      waypoints(xnList::Create()),
      route(xnList::Create()) {}

MapCommand::~MapCommand() {
    // The waypoints belong to this object and are freed one by one; the gates in the route do not,
    // so only their list goes.
    MapFindPath::FreePoints(waypoints);
    waypoints->Free();
    route->Free();
    if (g_pMapCommand == this) g_pMapCommand = nullptr;
}

// Setting fresh makes the next PopNextPoint report a change even when no path follows. skillId and
// autoWalk survive; with keepRoute the gates, goalMap and guidePoint do too, so a journey across
// maps can resume.
void MapCommand::Reset(bool keepRoute) {
    target = nullptr;
    pathMap = -1;
    fresh = 1;
    MapFindPath::FreePoints(waypoints);
    if (keepRoute) return;
    guidePoint = nullptr;
    goalMap = -1;
    route->Clear();
}

// Without newGoal the final goal, route and target stay as they are, which lets PopNextPoint use
// this for one leg of a longer journey. False means the point was refused or no path search was
// started.
bool MapCommand::CmdPoint(int x, int y, bool newGoal, bool autoW) {
    MapAIObj* own = ownObj();
    if (!own) return false;
    if (x < 0 || y < 0 || x > g_pMapCenter->GetMapWidth() || y > g_pMapCenter->GetMapHeight()) return false;
    const MapBarrier* grid = g_pMapCenter->blockBarrier;
    if (grid && grid->GetBlock(x, y)) {
        // A blocked point is pulled back along the straight line to the last free multiple of 10.
        // From (100,200) to (305,200) with the cell at 304 blocked, the walk goes to (300,200). An
        // out-point still at the start means there is no way forward, so the order is refused.
        int ox = own->x, oy = own->y;
        grid->CheckLineBlock(own->x, own->y, x, y, &ox, &oy);
        if ((ox == x && oy == y) || (ox == own->x && oy == own->y)) return false;
        x = ox;
        y = oy;
    }
    if (newGoal) {
        Reset(false);
        goalX = x;
        goalY = y;
        autoWalk = autoW ? 1 : 0;
    } else {
        fresh = 1;
        MapFindPath::FreePoints(waypoints);
    }
    // The player walking somewhere during auto-play moves the place it fights around.
    AutoMenu* autoPlay = pMainMenu ? pMainMenu->pAutoMenu : nullptr;
    if (!autoW && autoPlay && autoPlay->bActive) {
        autoPlay->wAnchorX = uint16_t(x);
        autoPlay->wAnchorY = uint16_t(y);
    }
    // Must follow Reset, which sets pathMap to -1. It marks the waypoints as belonging to this
    // map, so PopNextPoint does not plan them again.
    pathMap = g_pMapCenter->mapId;
    MapFindPath* finder = g_pMapCenter->pathFinder;
    return finder && finder->RequestFindPath(own->x, own->y, x, y, waypoints);
}

int MapCommand::CmdMapPoint(int map, int x, int y, _BaseGuidePt* guide) {
    autoWalk = 0;
    Reset(false);
    // Long guided walks are ridden.
    if (pChar && pChar->horseCenter) pChar->horseCenter->RequestRide(true, false);
    const int index = g_pMapCenter ? g_pMapCenter->mapIndex : 0;
    const MCopyBase* here = copyOfBase(index);
    // From 1000 up, the remainder is compared with the id of the dungeon based on the current map;
    // below that, the number is the map index itself.
    const bool thisMap = (map >= 1000 && here && here->nID == map % 1000) || map == index;
    if (thisMap) {
        CmdPoint(x, y, false, false);
    } else {
        TransPointCfg* gates = TransPointCfg::GetInstance();
        const int from = g_pMapCenter ? g_pMapCenter->mapId : 0;
        if (!gates || !gates->FindMapPath(from, map, route)) {
            route->Clear();
            tip(kNoRouteTip);
        }
        goalMap = map;
    }
    // Set only now because Reset above clears the guide, and CmdPoint without newGoal leaves the
    // goal alone.
    goalX = x;
    goalY = y;
    guidePoint = guide;
    return 1;
}

int MapCommand::CmdPathObj(_BaseGuidePt* guide) {
    if (!guide) return 0;
    if (pMainMenu && pMainMenu->pAutoMenu) pMainMenu->pAutoMenu->SwitchActive(false, 0, 0);
    const int m = guide->nMap;
    const int index = g_pMapCenter ? g_pMapCenter->mapIndex : 0;
    // Being on the base map already skips this branch. For 1012 on map 5, base map 12 is looked up
    // first, then dungeon id 12.
    if (m >= 1000 && index != m % 1000) {
        MCopyBase* copy = copyOfBase(m - 1000);
        if (!copy && MCopyConfig::GetInstance() && m - 1000 <= 0xFFFF)
            copy = MCopyConfig::GetInstance()->GetMCopy(uint16_t(m - 1000));
        if (copy && copy->byKind > 2) return CmdMapPoint(m, guide->nX, guide->nY, guide);
        // Other dungeons are entered through their list, not walked to.
        if (pMainMenu && pMainMenu->pMapCopyMenu) pMainMenu->pMapCopyMenu->OpenForm(copy);
        return 1;
    }
    if (m < 1000 && !MapViewConfig::HasView(m)) {
        const int country = pChar ? pChar->country : 0;
        // A map number without a view stands for one map per country: 7 becomes 107 for country 1
        // and 207 otherwise.
        return CmdMapPoint(m + (country == 1 ? 100 : 200), guide->nX, guide->nY, guide);
    }
    return CmdMapPoint(m % 1000, guide->nX, guide->nY, guide);
}

// Applies to player targets only, and both sides need the level. The tip is limited to targets of
// another, nonzero camp; other refusals are silent.
bool MapCommand::_levelAllows(MapAIObj* own, MapAIObj* t, bool withTip) const {
    if (!g_pMapCenter || g_pMapCenter->mapIndex == kPkFreeMapIndex) return true;
    if (t->kind != MAPOBJ_PLAYER) return true;
    if (t->level >= kPkMinLevel && own->level >= kPkMinLevel) return true;
    if (withTip && t->camp != 0 && t->camp != own->camp) tip(kPkLevelTip);
    return false;
}

bool MapCommand::CmdNormalAtk(MapAIObj* t, bool resetSkill) {
    MapAIObj* own = ownObj();
    if (!t || t->hp <= 0 || !own) return false;
    if (!_levelAllows(own, t, true)) return false;
    Reset(false);
    if (g_pMapCenter->CheckLineBlock(own->x, own->y, t->x, t->y, true)) {
        // With the line blocked, the player walks towards the target but no target is stored, so
        // the attack has to be ordered again.
        CmdPoint(t->x, t->y, false, false);
        return false;
    }
    if (resetSkill) skillId = 0;
    target = t;
    return true;
}

bool MapCommand::CmdSkillAtk(MapAIObj* t, uint16_t skill) {
    // A dead target counts as none, and the skill is then still accepted without a target.
    if (t && t->hp <= 0) t = nullptr;
    MapAIObj* own = ownObj();
    if (!own) return false;
    if (t) {
        if (!_levelAllows(own, t, true)) return false;
        if (t->camp == own->camp) return false;
    }
    Reset(false);
    if (t && g_pMapCenter->CheckLineBlock(own->x, own->y, t->x, t->y, true)) {
        CmdPoint(t->x, t->y, false, false);
        return false;
    }
    if (pChar) {
        pChar->skillTick = xnGetTickCount();
        pChar->skillId = skill;
    }
    skillId = skill;
    target = t;
    return true;
}

// On entry x and y are the walker's position; on true they hold the point to head for.
bool MapCommand::PopNextPoint(int mapId, int& x, int& y) {
    if (mapId != pathMap) {
        for (int i = 0; i < route->nCount; i++) {
            _TransPoint* gate = static_cast<_TransPoint*>(route->pItems[i]);
            if (gate->nMap != mapId) continue;
            route->Delete(i);
            CmdPoint(gate->nX, gate->nY, false, false);
            break;
        }
        // Runs after the gate search so that on the final map the goal replaces any gate leg.
        if (goalMap == mapId) {
            route->Clear();
            CmdPoint(goalX, goalY, false, false);
        }
    }
    if ((pathMap == -1 || pathMap == mapId) && waypoints->nCount > 0) {
        MapPathPoint* first = static_cast<MapPathPoint*>(waypoints->pItems[0]);
        // The first waypoint is reported without being removed; it goes once the walker is within
        // kArriveRange of it on both axes.
        if (fresh) {
            fresh = 0;
            x = first->x;
            y = first->y;
            return true;
        }
        if (std::abs(x - first->x) > kArriveRange || std::abs(y - first->y) > kArriveRange) return false;
        delete static_cast<MapPathPoint*>(waypoints->Delete(0));
        if (waypoints->nCount == 0) return false;
        const MapPathPoint* next = static_cast<MapPathPoint*>(waypoints->pItems[0]);
        x = next->x;
        y = next->y;
        return true;
    }
    // A new order without a usable path returns true with x and y untouched, so the caller gets
    // its own position back.
    if (fresh) {
        fresh = 0;
        return true;
    }
    return false;
}

// The order is not consumed: the same target comes back on each call until Reset or its death. The
// skill is written even when null is returned.
MapAIObj* MapCommand::PopAtkCmd(uint16_t& skill) {
    skill = skillId;
    if (target && target->hp <= 0) target = nullptr;
    return target;
}

bool MapCommand::IsMoving() const {
    const MapAIObj* own = ownObj();
    return (own && own->actState == 1) || waypoints->nCount > 0;
}

// An open quest dialog or a cast in progress also counts as being occupied.
bool MapCommand::IsInRest() const {
    const MapAIObj* own = ownObj();
    if (own && own->actState != 0) return false;
    if (waypoints->nCount > 0 || target) return false;
    if (!pMainMenu) return true;
    const MissionMenu* quests = pMainMenu->pMissionMenu;
    if (quests && quests->pFormDlg && quests->pFormDlg->bOpened) return false;
    return !pMainMenu->IsCasting();
}
