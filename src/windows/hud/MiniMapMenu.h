#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;
struct xnList;
struct InterfaceEvent;

// The HUD radar on "map", the big map of one map ("bigmap": the map's picture at one eighth,
// the player's marker, the walk flag, the route and a list of the map's NPCs, monster areas
// and gates) and the world map ("worldmap"). The map control tells it about every map entry.
class MiniMapMenu {
public:
    static constexpr uint32_t kRadarMs = 100;
    static constexpr int kRadarScale = 10;
    static constexpr int kBigScale = 8;
    static constexpr int kRadarReach2 = 249999;     // squared map pixels: closer than 500
    static constexpr uint32_t kTapMs = 499;
    static constexpr int kTapMove = 19;
    static constexpr uint32_t kHoldAfterDragMs = 15000;
    static constexpr uint32_t kHoldAfterUpMs = 3000;
    static constexpr uint32_t kHoldAfterOpenMs = 200;
    static constexpr int kWalkFlagTag = 999;
    static constexpr int kCountdownLines = 3;

    // One dot of the radar: the object it stands for and the picture tag it was given.
    struct RadarDot {
        uint8_t kind;
        uint32_t id;
        int tag;
        uint8_t seen;   // found again by the current pass
    };

    MiniMapMenu();
    ~MiniMapMenu();
    MiniMapMenu(const MiniMapMenu&) = delete;
    MiniMapMenu& operator=(const MiniMapMenu&) = delete;

    // Shows a map on the big map: its picture, size, name and list.
    void ChgMap(int nMapIndex);
    // Opens the big map on the current map.
    void OpenBigMap();
    // Places the map picture (its top-left corner, clamped) and the player's marker.
    void MoveMap(int x, int y, bool bAnimate);
    void Update();
    void _updateRidar();
    void _updatePathLine();

    // The component callbacks' work.
    void TouchBigMap(InterfaceEvent* pEvent);
    void ClickListRow(int nRow);
    void ClickWorldMap(InterfaceEvent* pEvent, int nMap);

    DForm* pForm;          // "map"
    DComponent* pRadar;
    DComponent* pCoord;    // "zb", font 18
    DComponent* pRgnName;
    DComponent* pArrow;    // "me" of "map"
    DForm* pFormBig;       // "bigmap"
    DComponent* pShow;     // the clipped map view
    DComponent* pBigMe;    // the player's marker
    DForm* pFormWorld;     // "worldmap"
    int32_t nWinX, nWinY;  // the window the picture moves in ("show" at construction)
    int32_t nWinW, nWinH;
    int32_t nPicLeft, nPicTop;  // left and top used by the last placement
    int32_t nHeading;      // degrees
    xnList* pListRadar;    // RadarDot*, owned
    int32_t nSelRow;
    uint8_t byDirty;       // the list's quest markers need redrawing
    uint32_t dwHoldUntil;  // the big map does not follow the player before this tick
    uint8_t byRecenter;
    int32_t nLineCnt;      // highest number of route segments drawn
    int32_t nShowMap;      // map index shown, -1 = none
    int32_t nMapWidth;     // map pixels, 0 = not loaded
    int32_t nMapHeight;
    DComponent* pCountdown[kCountdownLines];
    CCtrlFrame* pList;     // over "mb", owned by "bigmap"
    uint32_t dwRadarTick;
    int32_t nPressX, nPressY, nLastX, nLastY;
    uint32_t dwPressTick;

private:
    int _radarTag();
    void _placeMarker(int nMs);
    void _markCovering();
};
