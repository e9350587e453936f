/*
 * Keeps a list of registered delegates and a table of the fingers that are down, and routes each
 * touch event to the delegates that claimed it. View input enters through handleViewTouch, which
 * converts it to world points and calls the same began, moved, ended and cancelled methods that
 * injected touches use. A began records claims in the handlers; later events go by those claims,
 * and finishTouch takes them out again. Callbacks may change the list, so while the dispatch depth
 * is above zero a removal only sets a mark, an addition waits in m_pending and sorting is put off
 * until the outermost endDispatch.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Director.h"

namespace engine {

TouchDelegate::~TouchDelegate() {
    // Handlers hold a plain pointer to the delegate. During a dispatch the entry is only marked
    // removed, and the loops test that mark before they use the pointer again.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

bool TouchDelegate::onTouchBegan(Touch*) {
    return false;
}
void TouchDelegate::onTouchMoved(Touch*) {}
void TouchDelegate::onTouchEnded(Touch*) {}
void TouchDelegate::onTouchCancelled(Touch*) {}

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

// Searches the pending list too, so a delegate added inside a callback is found at once. Entries
// marked removed are passed over, so removing and adding again within one dispatch makes a new
// handler without the old claims.
TouchDispatcher::HandlerPtr TouchDispatcher::findHandler(const TouchDelegate* delegate) const {
    for (const auto* list : {&m_handlers, &m_pending})
        for (const auto& h : *list)
            if (!h->removed && h->delegate == delegate) return h;
    return nullptr;
}

void TouchDispatcher::sortHandlers() {
    std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const HandlerPtr& a, const HandlerPtr& b) {
        // Lower priority numbers come first; at equal priority the larger order wins. Two handlers
        // of priority 0 with orders 3 and 5 are offered a touch as 5, then 3.
        return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
    });
    m_needsSort = false;
}

void TouchDispatcher::endDispatch() {
    // A callback can inject a touch and so nest dispatches; only the outermost one may change
    // m_handlers, since outer loops are still running.
    if (--m_dispatchDepth > 0) return;
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(), [](const HandlerPtr& h) { return h->removed; }),
                     m_handlers.end());
    for (auto& h : m_pending)
        if (!h->removed) m_handlers.push_back(h);
    m_pending.clear();
    // Also applies the priorities that setPriority changed during the dispatch.
    sortHandlers();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    // A repeated registration edits the existing handler, so it keeps its claimed touches and its
    // order among equal priorities.
    if (HandlerPtr h = findHandler(delegate)) {
        h->swallows = swallowsTouches;
        if (h->priority != priority) setPriority(delegate, priority);
        return;
    }
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->order = m_order++;
    if (m_dispatchDepth > 0) {
        m_pending.push_back(std::move(h));
        return;
    }
    m_handlers.push_back(std::move(h));
    sortHandlers();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto* list : {&m_handlers, &m_pending})
        for (auto& h : *list)
            if (h->delegate == delegate) {
                h->removed = true;
                h->claimed.clear();
            }
    // Outside a dispatch m_pending is already empty, because endDispatch cleared it, so only
    // m_handlers needs purging.
    if (m_dispatchDepth == 0)
        m_handlers.erase(
            std::remove_if(m_handlers.begin(), m_handlers.end(), [](const HandlerPtr& h) { return h->removed; }),
            m_handlers.end());
}

// Drops the handlers and their claims but not the touches: fingers that are down stay in
// m_touches, and their later events reach no one.
void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&m_handlers, &m_pending})
        for (auto& h : *list) {
            h->removed = true;
            h->claimed.clear();
        }
    if (m_dispatchDepth == 0) {
        m_handlers.clear();
        m_pending.clear();
    }
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    HandlerPtr h = findHandler(delegate);
    if (!h || h->priority == priority) return;
    h->priority = priority;
    if (m_dispatchDepth == 0) sortHandlers();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return findHandler(delegate) != nullptr;
}

size_t TouchDispatcher::getDelegateCount() const {
    size_t n = 0;
    for (const auto* list : {&m_handlers, &m_pending})
        for (const auto& h : *list)
            if (!h->removed) ++n;
    return n;
}

const Touch* TouchDispatcher::getActiveTouch(int id) const {
    auto it = m_touches.find(id);
    return it == m_touches.end() ? nullptr : it->second.get();
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    if (!m_dispatchEvents) return;
    // A null location leaves the old touch where it last was when its claimants get the cancel.
    if (m_touches.count(id)) finishTouch(id, nullptr, true);
    auto& slot = m_touches[id];
    slot = std::make_unique<Touch>(id, location);
    Touch* touch = slot.get();

    beginDispatch();
    const std::vector<HandlerPtr> snapshot = m_handlers;  // the order as the touch began
    for (const HandlerPtr& h : snapshot) {
        if (h->removed) continue;
        if (!h->delegate->onTouchBegan(touch)) continue;
        if (h->removed) continue;  // removed itself while claiming
        h->claimed.insert(id);
        // A claimant that does not swallow lets the offer go on, so several handlers can hold the
        // same id. With claimants at priorities -1 and 0, the second gets the touch only if the
        // first does not swallow.
        if (h->swallows) break;
    }
    endDispatch();
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    if (!m_dispatchEvents) return;
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    Touch* touch = it->second.get();
    // Moved before the callbacks run, so they see the new delta: from (10, 10) to (13, 14)
    // getDelta gives (3, 4).
    touch->moveTo(location);

    beginDispatch();
    const std::vector<HandlerPtr> snapshot = m_handlers;
    for (const HandlerPtr& h : snapshot)
        if (!h->removed && h->claimed.count(id)) h->delegate->onTouchMoved(touch);
    endDispatch();
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    if (!m_dispatchEvents) return;
    finishTouch(id, &location, false);
}

void TouchDispatcher::touchCancelled(int id) {
    if (!m_dispatchEvents) return;
    finishTouch(id, nullptr, true);
}

// Shared end of a touch. An ended touch brings its last location; a cancelled one passes null and
// keeps the location it had.
void TouchDispatcher::finishTouch(int id, const Vec2* location, bool cancelled) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    // Out of the table first, so a callback that begins the same id again starts afresh.
    std::unique_ptr<Touch> touch = std::move(it->second);
    m_touches.erase(it);
    if (location) touch->moveTo(*location);

    beginDispatch();
    const std::vector<HandlerPtr> snapshot = m_handlers;
    for (const HandlerPtr& h : snapshot) {
        // The erase returns how many ids it took out, so it tests the claim and drops it in one
        // step.
        if (h->removed || !h->claimed.erase(id)) continue;
        if (cancelled)
            h->delegate->onTouchCancelled(touch.get());
        else
            h->delegate->onTouchEnded(touch.get());
    }
    endDispatch();
}

// Copies the ids first, because finishTouch erases from m_touches and callbacks may change it as
// well. An id that a callback has already finished is ignored. This works even while event
// dispatch is switched off.
void TouchDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    for (const auto& entry : m_touches) ids.push_back(entry.first);
    for (int id : ids) finishTouch(id, nullptr, true);
}

void TouchDispatcher::handleViewTouch(TouchPhase phase, int id, float viewX, float viewY) {
    const Vec2 world = Director::getInstance()->convertToGL(Vec2(viewX, viewY));
    switch (phase) {
        case TouchPhase::Began: touchBegan(id, world); break;
        case TouchPhase::Moved: touchMoved(id, world); break;
        case TouchPhase::Ended: touchEnded(id, world); break;
        case TouchPhase::Cancelled: touchCancelled(id); break;
    }
}

} // namespace engine
