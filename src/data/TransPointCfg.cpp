/*
 * Loads the points a player can be led to (NPCs, monsters and gates) and finds the shortest chain
 * of gates between two maps. NPC and monster points share one loader and one list type; gates are
 * grouped by source map so that the search can fetch a map's gates directly. The search is a
 * depth-first recursion whose visit marks, step counter and country live in the TransPointCfg
 * object, so FindMapPath must reset them first and two searches must not run at once on one
 * instance. Lists filled by lookups and searches borrow their records from these tables.
 */
#include "data/TransPointCfg.h"

#include <cstring>

#include "core/xnList.h"
#include "data/CfgRead.h"
#include "data/MapViewConfig.h"
#include "state/UserData.h"

NpcPathLeadCfg theNpcPathLeadCfg;
MonsterPathLeadCfg theMonsterPathLeadCfg;
TransPointCfg theTransPointCfg;

// A search gives up after this many steps, so a huge gate network cannot stall a frame.
static const int MAX_SEARCH_STEPS = 1000;

_BaseGuidePt::_BaseGuidePt() : nID(0), nMap(0), nX(0), nY(0), byMark(0), byKind(0)
{
    szName[0] = 0;
}

PathObj::PathObj()
    : nSkin(0), nLevel(0), nEffect(0), nShop(0), wQuest(0), bTalkFree(false), talkLines(xnList::Create())
{
}

PathObj::~PathObj() { FreeRecordList<std::string>(talkLines); }

_TransPoint::_TransPoint()
    : nDestMap(0), nSrcRange(0), nDestX(0), nDestY(0), nDestRange(0), sEffID(0), byLvLimit(0),
      byIsMapCopy(0)
{
}

// A point listed under a per-country map's plain id stands on both country copies.
static bool PointOnMap(int pointMap, int map)
{
    // A map with a view entry matches only itself. Otherwise a point listed under 5 stands on 105
    // and 205, but not on 5. The long constants keep the sums from overflowing an int.
    if (MapViewConfig::HasView(pointMap))
        return map == pointMap;
    return map == pointMap + 100LL || map == pointMap + 200LL;
}

PathLeadList::PathLeadList() : pList(xnList::Create()) {}

PathLeadList::~PathLeadList()
{
    FreeRecordList<PathObj>(pList);
}

void PathLeadList::_load(const char* path, bool npc)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        PathObj* p = new PathObj();
        p->nID = (unsigned int)ini.SectionId();
        p->nSkin = ini.Int("skin", "0");
        p->nMap = ini.Int("map", "0");
        p->nX = ini.Int("posx", "0");
        p->nY = ini.Int("posy", "0");
        p->nLevel = ini.Int("lv", npc ? "99" : "0");
        // For monsters nEffect and nShop keep the 0 set by the constructor, so -1 as "no shop"
        // applies to NPCs only.
        if (npc)
            p->nEffect = ini.Int("eff", "0");
        p->bTalkFree = ini.Int("rtalkfree", "0") != 0;
        if (npc)
            p->nShop = ini.Int("shop", "-1");
        int n = CfgCount(ini, "randtalkcnt", "0");
        for (int k = 1; k <= n; k++)
            p->talkLines->Add(new std::string(ini.TextN("randtalk%d", k, "NULL")));
        CfgCopyName(p->szName, sizeof(p->szName), ini.Text("name", "NULL"));
        // byKind lets code that holds just a _BaseGuidePt tell what sort of point it has.
        p->byKind = npc ? GUIDEPT_NPC : GUIDEPT_MONSTER;
        pList->Add(p);
    }
}

PathObj* PathLeadList::_getPath(int id)
{
    return CfgFindByID<PathObj>(pList, (unsigned int)id);
}

int PathLeadList::_getListByMap(int map, xnList* out)
{
    // A null list is accepted and still answers 1, so the result does not tell whether any point
    // was found. The list is not cleared before points are appended.
    if (!out)
        return 1;
    for (int i = 0; i < pList->nCount; i++) {
        PathObj* p = (PathObj*)pList->pItems[i];
        if (PointOnMap(p->nMap, map))
            out->Add(p);
    }
    return 1;
}

void PathLeadList::ResetMark()
{
    for (int i = 0; i < pList->nCount; i++)
        ((PathObj*)pList->pItems[i])->byMark = 0;
}

PathObj* NpcPathLeadCfg::GetNpcPath(const char* name, int map)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < pList->nCount; i++) {
        PathObj* p = (PathObj*)pList->pItems[i];
        // The map is compared with the id as listed, without the per-country rule of PointOnMap: a
        // point listed under 5 is found with 5, not with 105. The first match in file order wins.
        if (strcmp(p->szName, name) == 0 && (map == -1 || p->nMap == map))
            return p;
    }
    return nullptr;
}

TransPointCfg::TransPointCfg() : nSearchCnt(0), m_nCountry(0) {}

TransPointCfg::~TransPointCfg()
{
    for (auto& it : mapGates) {
        FreeRecordList<_TransPoint>(it.second);
    }
    mapGates.clear();
}

void TransPointCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        _TransPoint* g = new _TransPoint();
        g->nID = (unsigned int)ini.SectionId();
        g->nMap = ini.Int("srcmap", "0");
        // The reference writes a newly created list back into the map. Keys are cut to 16 bits
        // here and in GetMapTP alike, so both must change together; 65541 and 5 share one list.
        xnList*& gates = mapGates[(unsigned short)g->nMap];
        if (!gates)
            gates = xnList::Create();
        CfgCopyName(g->szName, sizeof(g->szName), ini.Text("name", "TransGate"));
        g->nDestMap = ini.Int("destmap", "0");
        g->byIsMapCopy = (unsigned char)ini.Int("ismapcopy", "0");
        g->nX = ini.Int("srcx", "1000");
        g->nY = ini.Int("srcy", "1000");
        g->nSrcRange = ini.Int("srcrange", "100");
        g->nDestX = ini.Int("destx", "1000");
        g->nDestY = ini.Int("desty", "1000");
        g->nDestRange = ini.Int("destrange", "100");
        g->sEffID = (short)ini.Int("effid", "0");
        g->byLvLimit = (unsigned char)ini.Int("lvlimit", "0");
        g->byKind = GUIDEPT_GATE;
        g->byMark = 4;
        gates->Add(g);
    }
}

xnList* TransPointCfg::GetMapTP(int map)
{
    // Uses find rather than the index operator, which would insert a null list for every map asked
    // about.
    auto it = mapGates.find((unsigned short)map);
    return it == mapGates.end() ? nullptr : it->second;
}

_TransPoint* TransPointCfg::GetTransByID(unsigned short map, int id)
{
    xnList* gates = GetMapTP(map);
    return gates ? CfgFindByID<_TransPoint>(gates, (unsigned int)id) : nullptr;
}

// Targets from 1000 up are dungeons and are reached only by dungeon gates, compared by the last
// three digits: target 1023 fits a gate with nDestMap 23. Other gates lead to their own map if it
// has a view entry, or else to both country copies, so nDestMap 5 reaches 105 and 205.
bool TransGateReaches(const _TransPoint* g, int target)
{
    if (!g->byIsMapCopy) {
        if (target >= 1000)
            return false;
        if (MapViewConfig::HasView(g->nDestMap))
            return target == g->nDestMap;
        return target == g->nDestMap + 100LL || target == g->nDestMap + 200LL;
    }
    return target >= 1000 && target % 1000 == g->nDestMap;
}

int TransPointCfg::FindMapPath(int start, int target, xnList* route)
{
    // Without a player record the country is 0, which the search treats like any country but 1 by
    // adding 200.
    return FindMapPath(start, target, route, pChar ? pChar->country : 0);
}

int TransPointCfg::FindMapPath(int start, int target, xnList* route, int country)
{
    if (!route)
        return 0;
    route->Clear();
    // Marks left from an earlier search would end this one at once: a start map already marked at
    // depth 0 is refused by the depth test.
    visits.clear();
    nSearchCnt = 0;
    m_nCountry = country;
    return _findMapPath(start, target, route, 0);
}

// Appends the gates from map to target to chain and returns 1, or returns 0 and leaves chain
// untouched. depth is the number of gates already passed.
int TransPointCfg::_findMapPath(int map, int target, xnList* chain, int depth)
{
    // Map ids past the 16-bit range name no map; they are only kept from overflowing here.
    if (!MapViewConfig::HasView(map) && map < 0x7FFF0000)
        map += (m_nCountry == 1) ? 100 : 200;
    // Looked up after the country id is resolved, so plain id 5 and its copy 105 share one mark. A
    // map first reached through two gates is searched again if a single gate also leads there,
    // since that chain may be shorter.
    auto seen = visits.find(map);
    if (seen != visits.end() && seen->second <= depth)
        return 0;
    // Set before descending, so a gate leading back here arrives at a greater depth and stops
    // instead of looping forever.
    visits[map] = depth;
    // The counter is shared by all branches. Once it passes the limit every further step fails,
    // but chains found before that still count, so a route may be returned that is not the
    // shortest.
    if (++nSearchCnt > MAX_SEARCH_STEPS)
        return 0;
    xnList* gates = GetMapTP(map);
    if (!gates)
        return 0;

    // All gates are checked for a direct hit before any is followed, since no chain can be shorter
    // than one gate.
    for (int i = 0; i < gates->nCount; i++) {
        _TransPoint* g = (_TransPoint*)gates->pItems[i];
        if (TransGateReaches(g, target)) {
            chain->Add(g);
            return 1;
        }
    }

    // Every gate is tried; the shortest chain wins, the earlier gate on a tie.
    xnList* best = nullptr;
    for (int i = 0; i < gates->nCount; i++) {
        _TransPoint* g = (_TransPoint*)gates->pItems[i];
        // Each attempt gets its own list starting with this gate, and the recursion appends the
        // rest. A failed or longer attempt can then be dropped without touching chain.
        xnList* cand = xnList::Create();
        cand->Add(g);
        if (_findMapPath(g->nDestMap, target, cand, depth + 1) &&
            cand->nCount < (best ? best->nCount : 10000)) {
            if (best)
                best->Free();
            best = cand;
        } else {
            cand->Free();
        }
    }
    if (!best)
        return 0;
    // Only the gate pointers are copied; the gates stay owned by mapGates.
    for (int i = 0; i < best->nCount; i++)
        chain->Add(best->pItems[i]);
    best->Free();
    return 1;
}
