/*
 * Keeps the target bookkeeping shared by actions, with empty step() and update() for subclasses to
 * override.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

} // namespace engine
