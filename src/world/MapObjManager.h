#pragma once
#include <cstdint>

struct xnList;
class MapObj;

// The objects of one kind on the current map, in announcement order. Pointers handed out
// stay valid until the object is removed or the map changes.
class MapObjManager {
public:
    MapObjManager();
    virtual ~MapObjManager();
    MapObjManager(const MapObjManager&) = delete;
    MapObjManager& operator=(const MapObjManager&) = delete;

    // The object of that id restamped with the current map, or a new one.
    virtual MapObj* AddMapObj(uint32_t id, uint8_t kind);
    virtual MapObj* GetMapObj(uint32_t id);
    virtual int DelMapObj(uint32_t id);
    virtual void ClearMapObj();
    virtual void Update();

    xnList* objList;   // MapObj*, owned

protected:
    // Takes the object out of the list (and its view record), then destroys it.
    void _destroyAt(int index);
    MapObj* _restamp(uint32_t id);
    virtual MapObj* _create();
};

// Live objects: monsters, pets and NPCs. Creating one also creates its view record.
class MapAIObjManager : public MapObjManager {
public:
    MapObj* AddMapObj(uint32_t id, uint8_t kind) override;
    // Drops objects stamped with another map, runs every other object's update.
    void Update() override;

protected:
    MapObj* _create() override;
};

class MapPlayerManager : public MapAIObjManager {
public:
    MapObj* AddMapObj(uint32_t id, uint8_t kind) override;

protected:
    MapObj* _create() override;
};
