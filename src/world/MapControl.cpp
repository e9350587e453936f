/*
 * Holds the current map with its barriers, effects, weather and objects, and works out which part
 * of it is in view. EnterMap comes first: it finds the view entry, loads the map's data, empties
 * the four object managers and places the table's NPCs. Packets then add the other objects, and
 * Update finds the own object by myId and myKind, runs the managers and recomputes the view around
 * it. The resulting viewLeft and viewBottom turn map points into screen points for particles and
 * decide whether a birth effect is in sight.
 */
#include "world/MapControl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "core/CSoundCenter.h"
#include "core/GameScene.h"
#include "core/DisplayGlobals.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/CfgRead.h"
#include "data/EnemyBaseCfg.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "net/ReconnectModel.h"
#include "state/UserData.h"
#include "windows/hud/MapChangeWindows.h"
#include "world/EffectCenter.h"
#include "world/MapAIObj.h"
#include "world/MapBarrier.h"
#include "world/MapCommand.h"
#include "world/MapFindPath.h"
#include "world/MapLayer.h"
#include "world/MObjActCtrl.h"
#include "world/MapSprObj.h"
#include "world/MapObjManager.h"
#include "world/ParticleCenter.h"
#include "state/SkillCenter.h"

// The constructor leaves this alone; the destructor clears it when it still names the instance
// going away.
MapControl* g_pMapCenter = nullptr;

MapControl::MapControl()
    : weatherKind(0),
      weatherParticle(0),
      weatherSound(0),
      mapId(0),
      mapIndex(0),
      viewLeft(2000),
      viewBottom(1500),
      slowStamp(0),
      slowFrames(0),
      tileData(nullptr),
      blockBarrier(new MapBarrier()),
      alphaBarrier(new MapBarrier()),
      pathFinder(new MapFindPath()),
      actCtrl(new MObjActCtrl()),
      viewTiles(xnList::Create()),
      viewObjects(xnList::Create()),
      effectsInView(xnList::Create()),
      effectsGone(xnList::Create()),
      gates(nullptr),
      mapEffects(nullptr),
      linkEffects(xnList::Create()),
      monsters(new MapAIObjManager()),
      pets(nullptr),
      npcs(nullptr),
      players(nullptr),
      myObj(nullptr),
      myId(0),
      myKind(0),
      shakeRequest(0),
      selected(nullptr),
      enterTick(xnGetTickCount()) {
    npcs = new MapAIObjManager();
    pets = new MapAIObjManager();
    players = new MapPlayerManager();
    // EnterMap finds a map's view entry in this table, so it has to be loaded before the first map
    // is entered.
    MapViewConfig::GetInstance()->LoadFile("Map/mapconfig.ini");
    CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
    EffectCenter::GetInstance()->InitFile("cfg/effectcfg.ini");
}

MapControl::~MapControl() {
    myObj = nullptr;
    // Objects going away still reach the map control (link effects, targets): keep it whole
    // until every manager is gone.
    auto drop = [](auto*& manager) {
        // The member is nulled before the delete, so code reached from the dying objects finds
        // null and skips that manager, as _forgetTarget and GetMapObj do.
        auto* doomed = manager;
        manager = nullptr;
        delete doomed;
    };
    drop(monsters);
    drop(npcs);
    drop(pets);
    drop(players);
    drop(actCtrl);
    // Cleared after the managers, because players going away still queue link effects and the
    // records are owned here.
    _clearLinkEffects();
    linkEffects->Free();
    delete pathFinder;
    delete alphaBarrier;
    delete blockBarrier;
    viewTiles->Free();
    viewObjects->Free();
    effectsInView->Free();
    effectsGone->Free();
    if (g_pMapCenter == this) g_pMapCenter = nullptr;
}

MapControl* MapControl::GetDefault() { return g_pMapCenter; }

int MapControl::ScreenW() { return g_nDFScreenWidth * g_nDFScreenPix; }
int MapControl::ScreenH() { return g_nDFScreenHeight * g_nDFScreenPix; }

// Deletes the queued records and leaves the list itself usable for the next map.
void MapControl::_clearLinkEffects() {
    for (int i = 0; i < linkEffects->nCount; i++) delete static_cast<MapLinkEff*>(linkEffects->pItems[i]);
    linkEffects->Clear();
}

// The view entry is found by map index, not by map id. On failure it returns before mapId, the
// barriers or the managers change, and with tileData null Update stops short of the view step.
int MapControl::EnterMap(int nMapId, int nMapIndex) {
    tileData = MapViewConfig::GetInstance() ? MapViewConfig::GetInstance()->GetMapTileData(nMapIndex) : nullptr;
    if (!tileData) {
        engine::logf(engine::LogLevel::Warn, "map: map index %d has no view entry, map %d not entered", nMapIndex,
                     nMapId);
        return 0;
    }

    slowFrames = 0;
    slowStamp = 0;
    // The gate chain survives, so a walk across maps goes on after each gate.
    if (g_pMapCommand) g_pMapCommand->Reset(true);
    if (pChar) pChar->ChgMapEvent();

    // A map entered again by a reconnection shows no loading overlay.
    if (!theReconnectModel.GetModelWorked()) {
        // AskBornEff measures its delay from this tick. A reconnection leaves the old tick, so
        // objects arriving then are not held back again.
        enterTick = xnGetTickCount();
        GameScene::ChooseLoadingSprAhead();
    } else
        theReconnectModel.SetModelWorked(false);
    // Before the map's files: the loader decodes the figures' sheets meanwhile.
    GameScene::HoldMapFiguresAhead(nMapId, nMapIndex);

    if (pChar) pChar->noReconnect = 0;
    // Kept because both fields are overwritten next, while the entry record and the map change
    // windows still need the old pair.
    const int prevMapId = mapId, prevMapIndex = mapIndex;
    mapId = nMapId;
    mapIndex = nMapIndex;
    // Example: going from map 5 to 1000 records 5; going on from 1000 to 1001 changes nothing,
    // since 1000 is itself an instance; arriving at map 7 resets the pair to 0.
    if (nMapId < kFirstInstanceId) {
        enteredFromId = enteredFromIndex = 0;
    } else if (prevMapId > 0 && prevMapId < kFirstInstanceId) {
        enteredFromId = prevMapId;
        enteredFromIndex = prevMapIndex;
    }

    // A missing or damaged file leaves that grid empty: everything walkable and in sight.
    char path[64];
    // The folder comes from wResMap, not from the map id, so several maps can share one set of
    // files.
    std::snprintf(path, sizeof path, "Map/%d/Barrier.bar", int(tileData->wResMap));
    blockBarrier->InitMapBarrier(path);
    std::snprintf(path, sizeof path, "Map/%d/alphabar.bar", int(tileData->wResMap));
    alphaBarrier->InitMapBarrier(path);
    // Has to follow the load above, as the path finder works on the walking grid; the alpha grid
    // is not handed to it.
    pathFinder->InitBarrier(blockBarrier);

    if (g_pSoundCenter)
        g_pSoundCenter->PlayerBackMp3(tileData->strMusic.empty() ? nullptr : tileData->strMusic.c_str(), true);
    MapEffectCfg* effCfg = MapEffectCfg::GetInstance();
    if (effCfg) effCfg->LoadFile(tileData->wResMap);
    if (pMapLayer) pMapLayer->InitMap();
    // Both lists hold borrowed records of the former map's effects, so they are emptied before
    // _updateView compares anything on the new map.
    effectsInView->Clear();
    effectsGone->Clear();

    mapEffects = effCfg ? effCfg->pList : nullptr;

    if (pParticleCenter) pParticleCenter->ResetParticle();
    // Zeroed directly, since the particles were just reset: the next SetWeather must not stop an
    // id from before the reset. The sound is no particle and is stopped on its own.
    weatherKind = 0;
    if (weatherSound && g_pSoundCenter) g_pSoundCenter->StopEffect(unsigned(weatherSound));
    weatherSound = 0;

    // Gates show their effect like any map effect.
    gates = TransPointCfg::GetInstance() ? TransPointCfg::GetInstance()->GetMapTP(tileData->wMapID) : nullptr;
    if (gates && effCfg) {
        for (int i = 0; i < gates->nCount; i++) {
            const _TransPoint* g = static_cast<const _TransPoint*>(gates->pItems[i]);
            effCfg->AddEffect(g->nX, g->nY, g->sEffID, 0);
        }
    }

    // The managers are emptied before _placeNpcs runs, otherwise the new NPCs would be cleared
    // along with the old ones.
    monsters->ClearMapObj();
    players->ClearMapObj();
    pets->ClearMapObj();
    npcs->ClearMapObj();
    // After the managers: players going away queue vanish effects that belong to the old map.
    _clearLinkEffects();
    _placeNpcs();
    gfun_MapChangeWindows(prevMapId, prevMapIndex, mapId, tileData->szName);

    // A gate under the arriving player fires only after the player has left every gate.
    if (pChar) pChar->gateTipShown = 1;
    return 1;
}

// Does nothing outside an instance, or when no outer map was recorded, which leaves the index at
// 0.
void MapControl::HoldLeaveFiguresAhead() const {
    if (mapId >= kFirstInstanceId && enteredFromIndex > 0) GameScene::HoldMapFiguresAhead(enteredFromId, enteredFromIndex);
}

// Works from the tables alone, so it can run before the map is entered. Skins are appended to out,
// and one already there is not added twice.
void MapControl::TableSkinsOf(int nMapId, int nMapIndex, std::vector<ObjSkinInfo*>& out) {
    CfgObjSkin* table = CfgObjSkin::GetInstance();
    if (!table) return;
    auto add = [&](int id) {
        // Ids of 0 or below mean no skin here and are dropped without a lookup.
        ObjSkinInfo* skin = id > 0 ? table->GetObjSkin(id) : nullptr;
        if (skin && std::find(out.begin(), out.end(), skin) == out.end()) out.push_back(skin);
    };
    xnList* list = xnList::Create();
    if (NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance()) npcs->GetNpcListByMIndex(nMapIndex, list);
    for (int i = 0; i < list->nCount; i++) add(static_cast<PathObj*>(list->pItems[i])->nSkin);
    // The same list serves both queries; without this the NPC records would be looked up as
    // monsters below.
    list->Clear();
    if (MonsterPathLeadCfg* spots = MonsterPathLeadCfg::GetInstance()) {
        spots->GetMonListByMIndex(nMapIndex, list);
        // Adds the spots filed under the map's own id. With id and index equal the loop is
        // skipped, as the query above already used that number.
        for (int i = 0; nMapId != nMapIndex && i < spots->pList->nCount; i++) {
            PathObj* p = static_cast<PathObj*>(spots->pList->pItems[i]);
            if (p->nMap == nMapId) list->Add(p);
        }
    }
    EnemyBaseCfg* bases = EnemyBaseCfg::GetInstance();
    for (int i = 0; bases && i < list->nCount; i++)
        if (const EnemyBase* base = bases->GetEnemyBase(static_cast<PathObj*>(list->pItems[i])->nID)) {
            add(base->wSkin);
            add(base->wSkinEx);
        }
    list->Free();
}

// NPCs come from the path table and not from a packet, so the fields a packet would fill get fixed
// values here. It reads mapIndex, which EnterMap must have set. A leave packet cannot take these
// objects away, because RemoveMapObj ignores their kind.
void MapControl::_placeNpcs() {
    NpcPathLeadCfg* cfg = NpcPathLeadCfg::GetInstance();
    if (!cfg) return;
    xnList* list = xnList::Create();
    cfg->GetNpcListByMIndex(mapIndex, list);
    for (int i = 0; i < list->nCount; i++) {
        PathObj* p = static_cast<PathObj*>(list->pItems[i]);
        MapAIObj* o = static_cast<MapAIObj*>(npcs->AddMapObj(p->nID, MAPOBJ_NPC));
        o->x = p->nX;
        o->y = p->nY;
        o->speed = 0;
        o->skins[MSKIN_BODY] = uint16_t(p->nSkin);
        o->guidePoint = p;
        o->camp = 0;
        o->direction = 4;
        o->hp = o->maxHp = 99999;
        o->level = uint8_t(p->nLevel);
        CfgCopyName(o->name, sizeof o->name, p->szName);
        if (p->nEffect) o->AddEff(p->nEffect, 0, 0, 0, true);
    }
    list->Free();
}

// Runs once the own object is known: managers first, then actCtrl, then the view, which thus
// follows the positions of this same frame.
void MapControl::Update() {
    const uint32_t now = xnGetTickCount();
    // A slowStamp of 0 means the crowd rule is off. The unsigned difference stays right when the
    // tick counter wraps.
    if (slowStamp && now - slowStamp > kCrowdResetMs) {
        slowStamp = 0;
        slowFrames = 0;
    }
    // At 19 slow frames nothing happens, at 20 the stamp is taken. It is not renewed while set, so
    // the period ends 120 seconds after its start.
    if (slowFrames > kCrowdSlowFrames && !slowStamp) slowStamp = now;

    // The map entry packet gives just the id and kind; the object itself arrives in a later
    // packet, so the lookup is repeated until it succeeds.
    if (!myObj && myId) myObj = GetMapObj(myKind, myId);
    if (!myObj) return;

    monsters->Update();
    npcs->Update();
    pets->Update();
    players->Update();
    actCtrl->Update();
    // Tested again because the updates above run object code that may have changed it.
    if (!myObj || !tileData) return;
    _updateView();
}

// Centres the view on the own object and keeps it inside the map. y grows downwards and viewBottom
// is the lower edge. With a 960 by 640 screen, an object at (1000, 800) gives left 520 and bottom
// 1120; at (100, 100) the raw -380 and 420 become 0 and 640.
void MapControl::_updateView() {
    const int W = ScreenW(), H = ScreenH();
    viewLeft = myObj->x - W / 2;
    viewBottom = myObj->y + H / 2;
    if (viewLeft < 0) viewLeft = 0;
    if (viewBottom < H) viewBottom = H;
    if (viewLeft > tileData->nMapW - W) viewLeft = tileData->nMapW - W;
    if (viewBottom > tileData->nMapH) viewBottom = tileData->nMapH;

    const int L = viewLeft, B = viewBottom;
    // The area reaches a quarter screen past each edge, so things are listed before they scroll
    // in. With W 960 and L 520 it spans x from 280 to 1720.
    tileData->GetInViewTile(L - W / 4, B - 5 * H / 4, L + 5 * W / 4, B + H / 4, viewTiles);
    actCtrl->GetInViewObj(L - W / 4, B - 5 * H / 4, L + 5 * W / 4, B + H / 4, viewObjects);

    xnList* fresh = xnList::Create();
    if (mapEffects) {
        for (int i = 0; i < mapEffects->nCount; i++) {
            MapEffectObj* e = static_cast<MapEffectObj*>(mapEffects->pItems[i]);
            // Effects reach slightly further below the view than tiles and objects do, a third of
            // the screen height instead of a quarter.
            if (e->nX >= L - W / 4 && e->nX <= L + 5 * W / 4 && e->nY >= B - 5 * H / 4 && e->nY <= B + H / 3)
                fresh->Add(e);
        }
    }
    // The old list must be compared with the new one before it is freed. Freeing it releases the
    // list, not the effect records, which belong to MapEffectCfg.
    effectsInView->CheckMyOnly(fresh, effectsGone);
    effectsInView->Free();
    effectsInView = fresh;
}

int MapControl::GetMapWidth() const { return tileData ? tileData->nMapW : 0; }
int MapControl::GetMapHeight() const { return tileData ? tileData->nMapH : 0; }

bool MapControl::LinkMapObj(MapAIObj* obj) { return actCtrl && obj && actCtrl->LinkCtrl(obj) != 0; }

// The destructor drops the managers before actCtrl, so objects deleted with them can still be
// unlinked; after that the null test answers false.
bool MapControl::DeLinkMapObj(MapObj* obj) { return actCtrl && obj && actCtrl->DisLinkCtrl(obj) != 0; }

// A tap that hits nothing keeps the former selection.
int MapControl::CheckSelObj(int x, int y) {
    MapSprObj* rec = actCtrl->CheckSelObj(x, y);
    if (!rec) return 0;
    if (rec == selected) {
        // A second tap on the selected object attacks it.
        if (g_pMapCommand && rec->obj) g_pMapCommand->CmdNormalAtk(rec->obj, true);
    } else {
        selected = rec;
        if (pChar) pChar->targetPicked = 1;
    }
    return 1;
}

// The result replaces the selection even when it is null. The range is squared, so 200 pixels are
// passed as 40000.
MapSprObj* MapControl::SearchNearObj(int kind, uint32_t range, uint32_t id) {
    if (!myObj) return nullptr;
    selected = actCtrl->SearchObj(myObj->x, myObj->y, kind, range, id);
    return selected;
}

MapAIObj* MapControl::GetMapObj(uint8_t kind, uint32_t id) {
    MapObjManager* m = nullptr;
    switch (kind) {
    case MAPOBJ_PLAYER:
    case MAPOBJ_PLAYER_ALT: m = players; break;
    case MAPOBJ_PET: m = pets; break;
    case MAPOBJ_MONSTER: m = monsters; break;
    case MAPOBJ_NPC: m = npcs; break;
    default: return nullptr;
    }
    return m ? static_cast<MapAIObj*>(m->GetMapObj(id)) : nullptr;
}

int MapControl::RemoveMapObj(uint8_t kind, uint32_t id) {
    switch (kind) {
    case MAPOBJ_PLAYER:
    case MAPOBJ_PLAYER_ALT: return players->DelMapObj(id);
    case MAPOBJ_PET: return pets->DelMapObj(id);
    case MAPOBJ_MONSTER: return monsters->DelMapObj(id);
    default: return 0;
    }
}

// The list takes ownership of the new record. Callers may pass view record lookups unchecked, as a
// null result arrives as 0 and is dropped.
void MapControl::AddMapEff(int effId, intptr_t a, intptr_t b, uint32_t) {
    if (!a || !b) return;
    linkEffects->Add(new MapLinkEff{effId, a, b});
}

void MapControl::AddCharNAtkEff(MapAIObj* attacker, MapAIObj* target) {
    if (!attacker || !target || attacker->kind != MAPOBJ_PLAYER) return;
    const MapPlayer* p = dynamic_cast<const MapPlayer*>(attacker);
    if (!p) return;
    int eff = 0;
    switch (p->job) {
    case 2: eff = 272; break;
    case 3: eff = 273; break;
    case 4: eff = 274; break;
    default: return;
    }
    // The offset runs from target to attacker: an attacker at x 100 and a target at x 160 give
    // -60.
    target->AddEff(eff, attacker->x - target->x, attacker->y - target->y, 0, true);
}

// Hit numbers are shown for the own object and for whatever it owns, such as its pet, on either
// side of the blow.
bool MapControl::CheckDispHitNum(MapAIObj* attacker, MapAIObj* target) {
    if (!myObj) return false;
    if (attacker == myObj || target == myObj) return true;
    return (attacker && attacker->ownerId == myObj->id) || (target && target->ownerId == myObj->id);
}

// The position is tested against the view, so callers set x and y first. Objects that arrive
// within the first second on a map appear without the effect.
void MapControl::AskBornEff(MapAIObj* obj) {
    if (!obj || xnGetTickCount() - enterTick < kBornEffDelayMs) return;
    if (viewLeft < obj->x && obj->x < viewLeft + ScreenW() && viewBottom - ScreenH() < obj->y && obj->y < viewBottom)
        obj->AddEff(25, 0, 0, 0, true);
}

// Attack targets are raw pointers, so each manager's objects are searched before the target is
// destroyed.
void MapControl::_forgetTarget(MapAIObj* obj) {
    for (MapObjManager* m : {static_cast<MapObjManager*>(monsters), static_cast<MapObjManager*>(npcs),
                             static_cast<MapObjManager*>(pets), static_cast<MapObjManager*>(players)}) {
        if (!m) continue;
        for (int i = 0; i < m->objList->nCount; i++) {
            MapAIObj* o = static_cast<MapAIObj*>(m->objList->pItems[i]);
            if (o->attackTarget == obj) o->attackTarget = nullptr;
        }
    }
}

// Example: with nearTarget set, a blocked end point 150 pixels away returns false at once; at
// exactly 200 the whole line is tested.
bool MapControl::CheckLineBlock(int x1, int y1, int x2, int y2, bool nearTarget) {
    // A blocked target close by (an NPC on a wall, a monster at a rock) counts as reachable.
    if (nearTarget && CalcDistance(x1, y1, x2, y2) < kNearTargetRange && blockBarrier->GetBlock(x2, y2)) return false;
    return blockBarrier->CheckLineBlock(x1, y1, x2, y2);
}

void MapControl::SetWeather(int kind) {
    // The old weather is stopped by its own kind and id, so this has to come before the fields are
    // overwritten.
    if (weatherKind && pParticleCenter) {
        pParticleCenter->StopParticle(weatherParticle);
        // Weather 11 runs two systems; the second has the id after the first.
        if (weatherKind == 11) pParticleCenter->StopParticle(weatherParticle + 1);
    }
    if (weatherSound && g_pSoundCenter) g_pSoundCenter->StopEffect(unsigned(weatherSound));
    weatherSound = 0;
    weatherKind = kind;
    weatherParticle = 0;
    if (kind == 0) return;
    const int midX = ScreenW() / 2;
    char file[64];
    std::snprintf(file, sizeof file, "other/weather%d.plist", kind);
    int id = 0;
    if (kind == 3) {
        // This sheet falls from the design height itself, not scaled to map pixels.
        id = pParticleCenter ? pParticleCenter->RunParticle(file, midX, g_nDFScreenHeight, 0, 0) : 0;
    } else if (kind == 11) {
        id = pParticleCenter ? pParticleCenter->RunParticle("other/weather11.plist", midX, 0, 0, 0) : 0;
        // This id is not kept: stopping relies on the two requests being made back to back and
        // numbered in a row.
        if (pParticleCenter) pParticleCenter->RunParticle("other/weather12.plist", midX, 0, 0, 0);
    } else {
        id = pParticleCenter ? pParticleCenter->RunParticle(file, midX, 0, 0, 0) : 0;
        if (kind == 1 && g_pSoundCenter) weatherSound = int32_t(g_pSoundCenter->PlayerEffect("Sound/rain", true));
    }
    weatherParticle = id;
}

// Turns the map point into a screen point: with viewLeft 520, viewBottom 1120 and height 640,
// (1000, 800) becomes (480, 320).
void MapControl::PlayFuryEff(int x, int y) {
    // The fury bar shows only once the player has a fury skill.
    if (!pChar || !pChar->skillCenter || pChar->skillCenter->pListRage->nCount == 0 || !pParticleCenter) return;
    pParticleCenter->RunParticle("other/fire.plist", x - viewLeft, y + ScreenH() - viewBottom, 2000, 1);
}

int MapControl::PlayerParticle(int x, int y, uint32_t durationMs, uint8_t motion) {
    return pParticleCenter ? pParticleCenter->RunParticle("other/fire.plist", x, y, durationMs, motion) : 0;
}

// The conversion uses the view at the time of the call, so a later scroll is not followed by this
// call.
void MapControl::SetParticle(int particleId, int x, int y) {
    if (pParticleCenter) pParticleCenter->SetParticlePos(particleId, x - viewLeft, y + ScreenH() - viewBottom);
}
