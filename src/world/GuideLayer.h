#pragma once
#include "engine/nodes/Layer.h"

// The tutorial overlay of the game scene, topmost but for the loading overlay.
class GuideLayer : public engine::Layer {
public:
    static GuideLayer* create();
    ~GuideLayer() override;
    bool init() override;
};
