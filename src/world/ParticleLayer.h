#pragma once
#include "engine/nodes/Layer.h"

struct ParticleObj;

// The layer of the game scene that turns the particle registry's requests into running
// particle systems, flies and moves them, and removes them when they expire or are stopped.
class ParticleLayer : public engine::Layer {
public:
    static ParticleLayer* create();
    ~ParticleLayer() override;
    bool init() override;
    // Registry update and particle step; a throw in the step is swallowed.
    void update(float dt) override;

private:
    void _UpdateParticle();
    // False when the request's file does not load: the request is dropped then, not
    // retried in every frame.
    bool _StartParticle(ParticleObj* p);
    void _FlyParticle(ParticleObj* p);
};
