/*
 * Owns map objects in a list that is searched by id. Adding a listed id only restamps it with the
 * current map; otherwise the virtual _create picks the class, and the live managers also have
 * g_pMapCenter link a view record. Removal by id, clearing and the stale-map sweep all go through
 * _destroyAt, which unlists, unlinks and then deletes.
 */
#include "world/MapObjManager.h"

#include "core/xnList.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"

namespace {
// Without a map center the stamp is 0, which the sweep in Update never drops.
int32_t CurrentMapId() { return g_pMapCenter ? g_pMapCenter->mapId : 0; }
}  // namespace

MapObjManager::MapObjManager() : objList(xnList::Create()) {}

// Deletes the objects directly, without the DeLinkMapObj call that ClearMapObj makes.
MapObjManager::~MapObjManager() {
    while (objList->nCount > 0) delete static_cast<MapObj*>(objList->Delete(objList->nCount - 1));
    objList->Free();
}

MapObj* MapObjManager::_create() { return new MapObj(); }

// Null means the id is not listed. The kind of a listed object is left as it was.
MapObj* MapObjManager::_restamp(uint32_t id) {
    MapObj* o = GetMapObj(id);
    if (o) o->mapStamp = CurrentMapId();
    return o;
}

MapObj* MapObjManager::AddMapObj(uint32_t id, uint8_t kind) {
    if (MapObj* o = _restamp(id)) return o;
    MapObj* o = _create();
    o->id = id;
    o->kind = kind;
    o->mapStamp = CurrentMapId();
    objList->Add(o);
    return o;
}

MapObj* MapObjManager::GetMapObj(uint32_t id) {
    for (int i = 0; i < objList->nCount; i++) {
        MapObj* o = static_cast<MapObj*>(objList->pItems[i]);
        if (o->id == id) return o;
    }
    return nullptr;
}

void MapObjManager::_destroyAt(int index) {
    // Out of the list first: lookups made while it goes answer none.
    MapObj* o = static_cast<MapObj*>(objList->Delete(index));
    if (!o) return;
    // Objects of kind 0 are deleted without being unlinked.
    if (o->kind && g_pMapCenter) g_pMapCenter->DeLinkMapObj(o);
    delete o;
}

int MapObjManager::DelMapObj(uint32_t id) {
    for (int i = 0; i < objList->nCount; i++) {
        if (static_cast<MapObj*>(objList->pItems[i])->id != id) continue;
        _destroyAt(i);
        return 1;
    }
    return 0;
}

void MapObjManager::ClearMapObj() {
    // Runs from the end, so a removal does not shift the entries still to come.
    for (int i = objList->nCount - 1; i >= 0; i--) _destroyAt(i);
}

void MapObjManager::Update() {}

MapObj* MapAIObjManager::_create() { return new MapAIObj(); }

MapObj* MapAIObjManager::AddMapObj(uint32_t id, uint8_t kind) {
    // Checked before the base call so that a listed object is not linked a second time.
    if (MapObj* o = _restamp(id)) return o;
    MapObj* o = MapObjManager::AddMapObj(id, kind);
    // The caller fills the object in after this; its view record must exist by then.
    if (g_pMapCenter) g_pMapCenter->LinkMapObj(static_cast<MapAIObj*>(o));
    return o;
}

void MapAIObjManager::Update() {
    const int32_t current = CurrentMapId();
    for (int i = 0; i < objList->nCount;) {
        MapAIObj* o = static_cast<MapAIObj*>(objList->pItems[i]);
        if (o->mapStamp != 0 && o->mapStamp != current) {
            _destroyAt(i);
            // The index stays, because the next object has moved into it.
            continue;
        }
        // The update may destroy o itself, so afterwards o is only compared as a pointer. If o was
        // at 5 and two earlier objects went, it is found at 3 and the loop goes on at 4; if o is
        // gone, i stays.
        o->Update();
        // An update that removed objects before this one moves it down the list.
        if (i < objList->nCount && objList->pItems[i] == o)
            i++;
        else if (int at = objList->IndexOf(o); at >= 0)
            i = at + 1;
    }
}

MapObj* MapPlayerManager::_create() { return new MapPlayer(); }

MapObj* MapPlayerManager::AddMapObj(uint32_t id, uint8_t kind) { return MapAIObjManager::AddMapObj(id, kind); }
