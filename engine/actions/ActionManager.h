#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps the running actions of every node once per frame, in order of first use by
// target and then in order of running. A node with actions is retained until its last
// action ends or is removed. Actions and targets may be added or removed from inside an
// action's step: a removed action is skipped at once and freed after the pass; an action
// added during the pass is first stepped on the next frame. Removing an action does not
// call its stop(). Frame thread only.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; `paused` applies when the target has no actions yet.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null = removed during a pass
        bool paused = false;
        bool removed = false;
    };

    Element* find(const Node* target) const;
    void discard(Action* action);
    void dropElement(Element* e);
    void purge();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    std::vector<Action*> m_discarded;  // released after the pass
    std::vector<Node*> m_releasedTargets;
    bool m_updating = false;
};

} // namespace engine
