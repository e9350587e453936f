#pragma once
#include "engine/nodes/Layer.h"

class ControlLayer;

// The world view layer of the game scene. So far its place in the layer stack, its link to
// the control layer and the cover-form rule: its map sub-layers hide while a cover form
// (the big map) is set.
class MapLayer : public engine::Layer {
public:
    static MapLayer* create();
    MapLayer();
    ~MapLayer() override;
    bool init() override;
    void update(float dt) override;
    // A new map: sheet registrations and remembered sheets are dropped.
    void InitMap();

    ControlLayer* pCtrlLayer;      // not retained; the scene holds both
    engine::Node* pGroundLayer;    // tiles
    engine::Node* pObjLayer;       // map objects
};

extern MapLayer* pMapLayer;
