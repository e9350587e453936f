/*
 * Each target node gets one Element listing its actions, found through m_byTarget and stepped in
 * m_elements order. Removal has two stages: discard() and dropElement() empty slots, mark elements
 * and queue references, then purge() compacts the lists and releases what was queued. While
 * m_updating is set the second stage waits, so the indices and pointers update() is using stay
 * valid even when a step adds or removes actions.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (e && std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        logf(LogLevel::Warn, "ActionManager: the action already runs on this node");
        return;
    }
    // A target dropped earlier in the same pass has already left m_byTarget, so it gets a fresh
    // element with its own retain while the old one waits for purge().
    if (!e) {
        m_elements.push_back(std::make_unique<Element>());
        e = m_elements.back().get();
        e->target = target;
        e->paused = paused;
        target->retain();
        m_byTarget[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::discard(Action* action) {
    // Detach from the node so a container stepping this action sees it was stopped.
    action->setTarget(nullptr);
    // update() still compares and uses the pointer after step() and stop() return, so during a
    // pass the reference is kept until purge().
    if (m_updating)
        m_discarded.push_back(action);
    else
        action->release();
}

void ActionManager::dropElement(Element* e) {
    // Makes a second drop a no-op, so the target is queued for release once, matching the single
    // retain in addAction().
    if (e->removed) return;
    e->removed = true;
    m_byTarget.erase(e->target);
    for (Action*& a : e->actions) {
        if (a) discard(a);
        a = nullptr;
    }
    m_releasedTargets.push_back(e->target);
    // Outside a pass this frees e, so callers must not touch it afterwards.
    if (!m_updating) purge();
}

void ActionManager::removeAllActions() {
    // Dropping an element purges the list it sits in: drop them all, then purge once.
    const bool updating = m_updating;
    m_updating = true;
    for (auto& e : m_elements) dropElement(e.get());
    m_updating = updating;
    if (!m_updating) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = find(target)) dropElement(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    *it = nullptr;
    discard(action);
    // With actions {A, B}, removing A leaves {null, B} and the element stays; removing B then
    // drops it, and with it the hold on the node.
    if (std::all_of(e->actions.begin(), e->actions.end(), [](Action* a) { return a == nullptr; })) dropElement(e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    if (Element* e = find(target)) {
        for (Action* a : e->actions) {
            if (a && a->getTag() == tag) {
                // This may free e and the list being walked, so the loop has to end here; just the
                // first match is removed.
                removeAction(a);
                return;
            }
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* e = find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    // A slot emptied outside a pass stays null until the next purge(), so size() could count too
    // many.
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Both counts are taken up front and items reached by index, since push_back() may reallocate:
    // with 2 elements at the start, one added by a step lands at index 2 and waits for the next
    // pass.
    const size_t elementCount = m_elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = m_elements[i].get();
        if (e->removed || e->paused) continue;
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount && !e->removed; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            // The step may have removed this action or its whole element; then the slot no longer
            // holds it and it must not be stopped.
            if (e->removed || e->actions[j] != a || !a->isDone()) continue;
            a->stop();
            // stop() can remove the action too, and discarding it again would release the same
            // reference twice.
            if (e->removed || e->actions[j] != a) continue;
            e->actions[j] = nullptr;
            discard(a);
        }
        if (!e->removed && std::all_of(e->actions.begin(), e->actions.end(), [](Action* a) { return !a; }))
            dropElement(e);
    }
    m_updating = false;
    purge();
}

void ActionManager::purge() {
    for (auto& e : m_elements)
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [](const std::unique_ptr<Element>& e) { return e->removed; }),
                     m_elements.end());
    // Released last: freeing a node or an action may come back here.
    std::vector<Action*> actions;
    // Moved into locals because a release may re-enter purge(), which would otherwise change these
    // vectors mid-loop.
    actions.swap(m_discarded);
    std::vector<Node*> targets;
    targets.swap(m_releasedTargets);
    for (Action* a : actions) a->release();
    for (Node* n : targets) n->release();
}

} // namespace engine
