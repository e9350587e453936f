#pragma once
#include "engine/nodes/Layer.h"

// The joystick layer of the game scene (global pCtrlLayer); its controls come with the map input.
class ControlLayer : public engine::Layer {
public:
    static ControlLayer* create();
    ~ControlLayer() override;
    bool init() override;

    // The stick as the map reads it: offset from its centre in points, its integer length
    // (0 once let go) and whether a finger has moved it since the map last looked.
    engine::Vec2 offset;
    int offsetLen = 0;
    bool touched = false;
};

extern ControlLayer* pCtrlLayer;
