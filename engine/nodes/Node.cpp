/*
 * Implements the scene tree: transforms, cascading colour and opacity, child ownership, entering
 * and leaving the running scene, drawing order, and the links to actions and timers. A parent
 * holds one reference to each child, and a child points back without owning. Transforms are
 * computed lazily, whereas displayed colour and opacity are pushed down at once. Lifecycle calls
 * walk a retained snapshot of the children, because callbacks may change the tree. Actions and
 * timers of a node outside the running scene are paused until onEnter resumes them.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <atomic>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {

// Grows with every add or reorder, and settles the order of siblings with equal z.
uint64_t g_arrivalCounter = 0;
std::atomic<size_t> g_liveNodes{0};

// Holds references to a snapshot of children so that a callback removing siblings
// cannot free a node that is still to be visited.
class RetainedChildren {
public:
    explicit RetainedChildren(const std::vector<Node*>& children) : m_nodes(children) {
        for (Node* n : m_nodes) n->retain();
    }
    ~RetainedChildren() {
        for (Node* n : m_nodes) n->release();
    }
    const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    // A copy of the list, so changes to the node's own children do not disturb a loop over it.
    std::vector<Node*> m_nodes;
};

uint8_t mulByte(uint8_t a, uint8_t b) {
    // Adding 127 rounds to nearest: 3 times 128 gives 2, where plain division would give 1. A
    // factor of 255 leaves the other value unchanged.
    return uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u);
}

} // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() {
    ++g_liveNodes;
    Director* director = Director::getInstance();
    // Both are plain pointers without a reference, and the other methods check them for null
    // before use.
    m_scheduler = director->getScheduler();
    m_actionManager = director->getActionManager();
}

bool Node::init() {
    return true;
}

size_t Node::LiveCount() { return g_liveNodes.load(); }

Node::~Node() {
    --g_liveNodes;
    // Timers and actions refer to this node by plain pointer, so they must go before it does.
    if (m_scheduler) m_scheduler->unscheduleAllForTarget(this);
    if (m_actionManager) m_actionManager->removeAllActionsFromTarget(this);
    for (Node* child : m_children) {
        // A child may live on through someone else's reference, and must not keep a pointer to a
        // dead parent.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    safeRelease(m_userObject);
}

// --- geometry ---------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the content size: (0.5, 0.5) of 200 x 100 is (100, 50).
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    m_scaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    m_scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setZOrder(int z) {
    // Goes through the parent so that its child list is marked for sorting; a lone node just
    // stores the value.
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

void Node::setUserObject(Ref* object) {
    assignRetained(m_userObject, object);
}

AffineTransform Node::getNodeToParentTransform() const {
    // The cache covers this node's own step only, so a moved parent does not invalidate its
    // children.
    if (m_transformDirty) {
        const Vec2 anchor = getAnchorPointInPoints();
        // Translate the anchor to the origin, scale, rotate, then move to the position.
        AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y)
                                .concat(AffineTransform::scaling(m_scaleX, m_scaleY))
                                .concat(AffineTransform::rotation(m_rotation));
        // When the anchor is ignored, its offset is added back: position (10, 10) with anchor
        // offset (50, 25) moves the anchor to (60, 35), so an unscaled, unrotated node has its
        // corner at (10, 10).
        const Vec2 origin = m_ignoreAnchor ? m_position + anchor : m_position;
        t = t.concat(AffineTransform::translation(origin.x, origin.y));
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Transforms are applied from the node outwards, its own first and the root's last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The result is measured from the anchor point, not from the lower-left corner.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and encloses the node's own content, not its children.
    return getNodeToParentTransform().applyRect(Rect(Vec2(), m_contentSize));
}

// --- colour -----------------------------------------------------------------------

uint8_t Node::parentDisplayedOpacity() const {
    // 255 is the neutral factor, used for a root or when the parent does not cascade.
    return (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
}

Color3B Node::parentDisplayedColor() const {
    return (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::white();
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Opacity 128 under a parent shown at 128 is displayed as 64. m_opacity itself stays as set,
    // so the product can be formed afresh whenever the parent changes.
    m_displayedOpacity = mulByte(m_opacity, parentOpacity);
    if (m_cascadeOpacity)
        for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    m_color = color;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::updateDisplayedColor(const Color3B& parent) {
    m_displayedColor = {mulByte(m_color.r, parent.r), mulByte(m_color.g, parent.g), mulByte(m_color.b, parent.b)};
    if (m_cascadeColor)
        for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled) return;
    m_cascadeOpacity = enabled;
    // Switching off pushes the neutral value once, because later updates no longer reach the
    // children and would leave them dimmed by the old one.
    const uint8_t pushed = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(pushed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled) return;
    m_cascadeColor = enabled;
    const Color3B pushed = enabled ? m_displayedColor : Color3B::white();
    for (Node* child : m_children) child->updateDisplayedColor(pushed);
}

// --- hierarchy --------------------------------------------------------------------

void Node::addChild(Node* child, int z, intptr_t tag) {
    if (!child || child == this) {
        logf(LogLevel::Error, "Node::addChild: %s", child ? "a node cannot be its own child" : "null child");
        return;
    }
    if (child->m_parent) {
        logf(LogLevel::Error, "Node::addChild: the child already has a parent");
        return;
    }
    // Adding the root of this very tree below itself would close a loop, and the walks up m_parent
    // would never end.
    for (const Node* p = m_parent; p; p = p->m_parent) {
        if (p == child) {
            logf(LogLevel::Error, "Node::addChild: the child is an ancestor");
            return;
        }
    }
    // This is the parent's reference; detachChild or the destructor releases it.
    child->retain();
    child->m_parent = this;
    child->m_zOrder = z;
    child->m_tag = tag;
    child->m_arrival = ++g_arrivalCounter;
    m_children.push_back(child);
    m_childrenSorted = false;
    // The child takes on the parent's displayed values now, since they are otherwise pushed only
    // when something changes.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::white());
    // A child joining a running parent gets both entry calls at once, as the parent's own have
    // already started.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(intptr_t tag) const {
    // Looks at direct children only; with duplicate tags the first in the current list order wins.
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(intptr_t tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its own exit even if its callbacks drop references.
    child->retain();
    // Exit and cleanup run while the child is still attached, so its callbacks can reach the
    // parent.
    if (m_running && child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // Those callbacks may already have removed the child. The parent's reference is then gone, and
    // a second release would be one too many.
    if (it != m_children.end() && child->m_parent == this) {
        m_children.erase(it);
        child->m_parent = nullptr;
        // With no parent, the node shows its own opacity and colour again.
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::white());
        child->release();  // the parent's reference
    }
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    RetainedChildren snapshot(m_children);
    // A child that an earlier callback moved or removed is passed over.
    for (Node* child : snapshot.nodes())
        if (child->m_parent == this) detachChild(child, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = z;
    // The new arrival number puts the child after siblings of the same z, even when z itself does
    // not change.
    child->m_arrival = ++g_arrivalCounter;
    m_childrenSorted = false;
}

void Node::sortAllChildren() {
    if (m_childrenSorted) return;
    // std::sort is not stable, so arrival breaks ties: A and B at z 0 and C at z -1 end up as C,
    // A, B.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder : a->m_arrival < b->m_arrival;
    });
    m_childrenSorted = true;
}

// --- lifecycle --------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered: one added by a callback is then entered by addChild,
    // and the m_running test in the loop prevents a second call.
    m_running = true;
    resumeSchedulerAndActions();
    RetainedChildren snapshot(m_children);
    for (Node* child : snapshot.nodes())
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    RetainedChildren snapshot(m_children);
    for (Node* child : snapshot.nodes())
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    m_running = false;
    RetainedChildren snapshot(m_children);
    for (Node* child : snapshot.nodes())
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    // Stops this node's actions and timers, then does the same down the tree; the children stay
    // attached.
    stopAllActions();
    unscheduleAllSelectors();
    RetainedChildren snapshot(m_children);
    for (Node* child : snapshot.nodes())
        if (child->m_parent == this) child->cleanup();
}

// --- drawing ----------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // An invisible node hides its whole subtree, whatever the children's own flags say.
    if (!m_visible) return;
    const AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    // The split below relies on sorted children: those with negative z are drawn first, then the
    // node itself, then the rest on top of it.
    sortAllChildren();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer*, const AffineTransform&) {}

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action || !m_actionManager) return action;
    // The last argument adds the action paused while the node is not running.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    if (m_actionManager) m_actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (m_actionManager) m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (m_actionManager) m_actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return m_actionManager ? m_actionManager->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return m_actionManager ? m_actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::setActionManager(ActionManager* manager) {
    if (manager == m_actionManager) return;
    // Stopped in the old manager first, since afterwards the node, its destructor included, only
    // speaks to the new one.
    stopAllActions();
    m_actionManager = manager;
}

// --- scheduling -------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain this; it stays valid because the destructor unschedules
    // everything for the node.
    if (m_scheduler) m_scheduler->scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (m_scheduler) m_scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(Scheduler::Callback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    // Timers are found again by key and node together, so different nodes can use the same key.
    if (m_scheduler) m_scheduler->schedule(std::move(callback), this, key, interval, repeat, delay, !m_running);
}

void Node::unschedule(const std::string& key) {
    if (m_scheduler) m_scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return m_scheduler && m_scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() {
    if (m_scheduler) m_scheduler->unscheduleAllForTarget(this);
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == m_scheduler) return;
    // As with the action manager, timers left in the old scheduler would be out of the
    // destructor's reach.
    unscheduleAllSelectors();
    m_scheduler = scheduler;
}

void Node::pauseSchedulerAndActions() {
    // Affects this node only; children are paused through their own onExit.
    if (m_scheduler) m_scheduler->pauseTarget(this);
    if (m_actionManager) m_actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    if (m_scheduler) m_scheduler->resumeTarget(this);
    if (m_actionManager) m_actionManager->resumeTarget(this);
}

} // namespace engine
