#pragma once
#include <cstdint>

struct xnList;
class MapAIObj;
class MapObj;
class MapSprObj;

// Owns the view records of the map objects: links and unlinks them, runs their animation
// clock, offers those in view, picks the one under a touch and searches attack targets.
class MObjActCtrl {
public:
    static constexpr uint32_t kUnlinkedKeepMs = 3000;

    MObjActCtrl();
    ~MObjActCtrl();
    MObjActCtrl(const MObjActCtrl&) = delete;
    MObjActCtrl& operator=(const MObjActCtrl&) = delete;

    int LinkCtrl(MapAIObj* obj);
    int DisLinkCtrl(MapObj* obj);
    void Update();
    // Bounds in map pixels, inclusive.
    void GetInViewObj(int left, int top, int right, int bottom, xnList* out);
    MapSprObj* CheckSelObj(int x, int y);
    // camp 0 friendly, 1 hostile, 2 either; best is a squared distance.
    MapSprObj* SearchObj(int x, int y, int camp, uint32_t best, uint32_t baseId);
    MapSprObj* GetObjByID(uint8_t kind, uint32_t id);
    void ResetObj() {}

    xnList* linkedRecords;   // owned MapSprObj*
    xnList* unlinkedRecords; // owned MapSprObj*, freed 3 s after unlinking

private:
    void _playActionSound(MapSprObj* rec, int action);
};
