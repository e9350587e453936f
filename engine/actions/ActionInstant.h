#pragma once
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// An action that happens at once. It takes effect exactly once per start, however often
// a container calls update() on it.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) final;

protected:
    ActionInstant() = default;
    virtual void execute() = 0;

private:
    bool m_done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

protected:
    void execute() override;

private:
    Vec2 m_position;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }

protected:
    void execute() override;
};

// Calls a function without arguments.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create([target, method]() { (target->*method)(); });
    }
    bool init(std::function<void()> fn);

protected:
    void execute() override;

private:
    std::function<void()> m_fn;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return create([target, method](Node* node) { (target->*method)(node); });
    }
    bool init(std::function<void(Node*)> fn);

protected:
    void execute() override;

private:
    std::function<void(Node*)> m_fn;
};

// Calls a function with the node that runs the action and a data pointer.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
    template <class T>
    static CallFuncND* create(T* target, void (T::*method)(Node*, void*), void* data) {
        return create([target, method](Node* node, void* d) { (target->*method)(node, d); }, data);
    }
    bool init(std::function<void(Node*, void*)> fn, void* data);

protected:
    void execute() override;

private:
    std::function<void(Node*, void*)> m_fn;
    void* m_data = nullptr;
};

} // namespace engine
