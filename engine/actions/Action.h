#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time, run by the ActionManager. update(t) applies the
// state at normalized time t (0 = start, 1 = end); step(dt) advances real time.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual bool isDone() const { return true; }
    // Called when the action starts on a node; captures the start state.
    virtual void startWithTarget(Node* target);
    // Called when the action has finished (or its owner stops it); the target is forgotten.
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

protected:
    FiniteTimeAction() = default;
    float m_duration = 0.f;
};

} // namespace engine
