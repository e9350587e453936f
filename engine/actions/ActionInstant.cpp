/*
 * Runs one-off effects as actions: visibility, position, removal of the node or a call to a stored
 * function. Both step() and a container's update() end in ActionInstant::update(), which lets
 * execute() run once for each start, whatever the value of t.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/nodes/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Rearmed at each start, so a repeated action fires again on its next run.
    m_done = false;
}

void ActionInstant::step(float) {
    update(1.f);
}

void ActionInstant::update(float) {
    if (m_done) return;
    // Set before execute(), so an update that comes in during the call does not run it twice.
    m_done = true;
    execute();
}

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::execute() {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::execute() {
    if (m_target) m_target->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}

void Place::execute() {
    if (m_target) m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create() {
    return createAutoreleased<RemoveSelf>();
}

void RemoveSelf::execute() {
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
    m_fn = std::move(fn);
    // An empty function fails the init, so that execute() has something to call.
    return bool(m_fn);
}

void CallFunc::execute() {
    // A copy: the call may stop this very action and free it.
    auto fn = m_fn;
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(std::move(fn));
}

bool CallFuncN::init(std::function<void(Node*)> fn) {
    m_fn = std::move(fn);
    return bool(m_fn);
}

void CallFuncN::execute() {
    // Copied for the same reason as in CallFunc: the call may free this action.
    auto fn = m_fn;
    fn(m_target);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
    return createAutoreleased<CallFuncND>(std::move(fn), data);
}

bool CallFuncND::init(std::function<void(Node*, void*)> fn, void* data) {
    m_fn = std::move(fn);
    m_data = data;
    return bool(m_fn);
}

void CallFuncND::execute() {
    auto fn = m_fn;
    fn(m_target, m_data);
}

} // namespace engine
