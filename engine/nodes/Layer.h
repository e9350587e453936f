#pragma once
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace engine {

// A node that can take touches: while it is in the running scene with touch enabled it
// is a targeted delegate of the Director's TouchDispatcher with its priority (lower
// numbers are served first) and swallowing. Sized to the window, positioned by its origin.
class Layer : public Node, public TouchDelegate {
public:
    static Layer* create();
    Layer();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    // Called on entry while touch is enabled; override to register differently.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

    void onEnter() override;
    void onExit() override;

private:
    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
};

} // namespace engine
