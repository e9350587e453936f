/*
 * Creates scenes that take the Director's window size once, in init(), and ignore their anchor for
 * positioning.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
