#pragma once
#include "engine/nodes/Layer.h"

// The layer of the game scene that shows particle requests over the map.
class ParticleLayer : public engine::Layer {
public:
    static ParticleLayer* create();
    ~ParticleLayer() override;
    bool init() override;
};
