#pragma once
#include <cstdint>

#include "engine/nodes/Sprite.h"

class MapSprObj;
struct ObjSkinInfo;

// Draws one view record on the map's object layer: so far the body frame of the record's
// action, direction and frame, with its sheets loaded on demand.
class CCMObjSprite : public engine::Sprite {
public:
    static CCMObjSprite* create(MapSprObj* rec);
    CCMObjSprite();
    ~CCMObjSprite() override;
    bool init(MapSprObj* rec);

    int CheckUpdate();
    void SetAlphaVal(uint8_t opacity);
    // After-images live on the parent layer; none are left yet.
    void ClearShadow() {}

    // Body folder (1 to 5) and flip of a direction.
    static int BodyFolder(int dir, bool* flipped);

    MapSprObj* rec;        // not owned
    engine::Sprite* body;  // child, z-order 3
    ObjSkinInfo* bodyShown;

private:
    void _redrawBody();
    void _clearSkinPList(ObjSkinInfo* skin);
};
