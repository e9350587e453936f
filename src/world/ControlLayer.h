#pragma once
#include "engine/nodes/Layer.h"

// The joystick layer of the game scene (global pCtrlLayer); its controls come with the map input.
class ControlLayer : public engine::Layer {
public:
    static ControlLayer* create();
    ~ControlLayer() override;
    bool init() override;
};

extern ControlLayer* pCtrlLayer;
