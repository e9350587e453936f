#include "world/ParticleLayer.h"

#include "engine/base/Ref.h"

ParticleLayer* ParticleLayer::create() { return engine::createAutoreleased<ParticleLayer>(); }

ParticleLayer::~ParticleLayer() {}

bool ParticleLayer::init() { return engine::Layer::init(); }
