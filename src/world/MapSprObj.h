#pragma once
#include <cstddef>
#include <cstdint>

struct xnList;
struct ObjSkinInfo;
class MapAIObj;
class ToopTip9Spr;

// Actions shown by a view record: an index into the tables below.
enum {
    MACT_STAND = 0,
    MACT_RUN = 1,
    MACT_ATK1 = 2,
    MACT_ATK2 = 3,
    MACT_HURT = 4,
    MACT_HSTAND = 5,
    MACT_HRUN = 6,
    MACT_DEAD = 7,
    MACT_MAX = 10,
};

extern const int s_sznActionTick[MACT_MAX];  // cycle ms
extern const int s_sznActionFrm[MACT_MAX];   // frames per cycle
extern const char* const s_szActionBody[9];  // folders of players, weapons and mounts
extern const char* const s_szEnemyAction[9]; // folders of skins above 1999

// What the drawing side reads of one map object: a copy refreshed every frame, the
// animation frame with its clock and references into the object while it is linked.
class MapSprObj {
public:
    MapSprObj();
    ~MapSprObj();
    MapSprObj(const MapSprObj&) = delete;
    MapSprObj& operator=(const MapSprObj&) = delete;
    // View records alive in the process, linked or waiting to be freed: for the runner's
    // growth figures.
    static size_t LiveCount();

    void InitSkin(int skinId);
    void SetSkinPA(int skinId);
    void SetSkinPB(int skinId);
    int GetTitleH() const;
    // Milliseconds one frame of the current action lasts.
    static int FrameMs(int action);

    MapAIObj* obj;
    ObjSkinInfo* bodySkin;
    ObjSkinInfo* weaponSkin;
    ObjSkinInfo* mountSkin;
    uint8_t kind;
    uint8_t action;
    uint8_t dir;
    int32_t x, y;
    uint8_t frame;
    int32_t hp;
    int32_t maxHp;
    const char* name;
    const char* title;
    const char* line3;
    const uint8_t* checkMark;
    const uint8_t* vipLevel;
    xnList* effAddQueue;
    xnList* effDelQueue;
    xnList* hitQueue;
    ToopTip9Spr* bubble;
    uint32_t frameTick;
    uint8_t redraw;   // 0 nothing, 1 redraw, 2 redraw leaving after-images
    uint8_t hostile;
};
