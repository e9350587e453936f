#include "world/GuideLayer.h"

#include "engine/base/Ref.h"

GuideLayer* GuideLayer::create() { return engine::createAutoreleased<GuideLayer>(); }

GuideLayer::~GuideLayer() {}

bool GuideLayer::init() { return engine::Layer::init(); }
