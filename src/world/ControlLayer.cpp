#include "world/ControlLayer.h"

#include "engine/base/Ref.h"

ControlLayer* pCtrlLayer = nullptr;

ControlLayer* ControlLayer::create() { return engine::createAutoreleased<ControlLayer>(); }

ControlLayer::~ControlLayer() {
    if (pCtrlLayer == this) pCtrlLayer = nullptr;
}

bool ControlLayer::init() { return engine::Layer::init(); }
