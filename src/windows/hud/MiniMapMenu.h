#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The HUD radar on "map", the big map of one map ("bigmap") and the world map ("worldmap").
// The map control tells it about every map entry.
class MiniMapMenu {
public:
    MiniMapMenu();
    MiniMapMenu(const MiniMapMenu&) = delete;
    MiniMapMenu& operator=(const MiniMapMenu&) = delete;

    // A new map: the shown map index and its size from the view table.
    void ChgMap(int nMapIndex);
    void OpenBigMap();
    void Update();

    DForm* pForm;          // "map"
    DComponent* pRadar;
    DComponent* pCoord;
    DComponent* pRgnName;
    DComponent* pArrow;
    DForm* pFormBig;       // "bigmap"
    DComponent* pShow;
    DComponent* pBigMe;
    DForm* pFormWorld;     // "worldmap"
    int32_t nShowMap;      // map index shown, -1 = none
    int32_t nMapWidth;     // map pixels, 0 = not loaded
    int32_t nMapHeight;
    int32_t nSelRow;
    uint8_t byDirty;
};
