#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

// Receives touches from the TouchDispatcher. Returning true from onTouchBegan claims the
// touch: its moves, end and cancel then come to this delegate. A delegate unregisters
// itself when destroyed.
class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Targeted touch dispatch. A new touch is offered to delegates in increasing priority
// number until a swallowing delegate claims it; among equal priorities the delegate
// registered last comes first, as the layer added last is drawn over the others. Each touch id is dispatched on its own, so a second finger is offered anew.
// Delegates may be added, removed or re-prioritised from inside a callback: a removed
// delegate gets nothing more at once, an added one first sees the next touch event.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a delegate again replaces its priority and swallowing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(TouchDelegate* delegate, int priority);
    bool hasDelegate(const TouchDelegate* delegate) const;
    size_t getDelegateCount() const;

    // When off, injected touches are dropped.
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Injection in world points (tests, the host's input). A began for an id that is
    // still down cancels the old touch first; moves and ends of unknown ids are ignored.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);
    // The same from view coordinates (pixels, origin top left), through the Director.
    void handleViewTouch(TouchPhase phase, int id, float viewX, float viewY);
    // Cancels every touch that is down (the app goes to the background).
    void cancelAllTouches();

    size_t getActiveTouchCount() const { return m_touches.size(); }
    const Touch* getActiveTouch(int id) const;

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        int priority = 0;
        bool swallows = true;
        uint64_t order = 0;
        bool removed = false;
        std::set<int> claimed;
    };
    using HandlerPtr = std::shared_ptr<Handler>;

    HandlerPtr findHandler(const TouchDelegate* delegate) const;
    void sortHandlers();
    void beginDispatch() { ++m_dispatchDepth; }
    void endDispatch();
    void finishTouch(int id, const Vec2* location, bool cancelled);

    std::vector<HandlerPtr> m_handlers;  // sorted by priority, then newest first
    std::vector<HandlerPtr> m_pending;   // added during a dispatch
    std::map<int, std::unique_ptr<Touch>> m_touches;
    uint64_t m_order = 0;
    int m_dispatchDepth = 0;
    bool m_needsSort = false;
    bool m_dispatchEvents = true;
};

} // namespace engine
