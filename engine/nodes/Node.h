#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"

namespace engine {

class Renderer;  // defined in engine/render/Renderer.h
class Action;
class ActionManager;
class Touch;

// A scene-graph node: transform, colour, children ordered by z then arrival, actions and
// scheduled callbacks. Children are retained by their parent. Rotation is in degrees,
// clockwise. A node takes part in the frame (actions, updates) only while it is in the
// running scene; before that, and after it leaves, both are paused.
class Node : public Ref {
public:
    // Tags are pointer-sized and signed: the game keeps pointers and negative numbers there.
    static constexpr intptr_t kNoTag = -1;

    static Node* create();
    Node();
    virtual bool init();
    ~Node() override;
    // Every node alive in the process, of any kind: for the runner's growth figures.
    static size_t LiveCount();

    // --- geometry -------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // Fraction of the content size that sits at the position and that rotation and
    // scale turn around.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    // When set, the position is where the node's origin goes (layers and scenes); the
    // anchor is still the centre of rotation and scale.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    virtual void setScale(float scale);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Mirroring for the nodes that draw a picture; a plain node only keeps the flags.
    virtual void setFlippedX(bool flipped) { m_flippedX = flipped; }
    virtual void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    // Changes the z-order; in a parent this is reorderChild (the node goes last among equals).
    void setZOrder(int z);
    int getZOrder() const { return m_zOrder; }

    void setTag(intptr_t tag) { m_tag = tag; }
    intptr_t getTag() const { return m_tag; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained until replaced or the node goes.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject; }

    // --- colour and opacity ---------------------------------------------------------
    // A node's displayed values are its own times its parent's displayed values when the
    // parent cascades; cascading is off until switched on, per node.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- hierarchy ------------------------------------------------------------------
    void addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kNoTag); }
    void addChild(Node* child, int z) { addChild(child, z, child ? child->m_tag : kNoTag); }
    virtual void addChild(Node* child, int z, intptr_t tag);
    // First child with the tag, or null.
    Node* getChildByTag(intptr_t tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // `cleanup` also stops the node's actions and callbacks (recursively); without it
    // they resume when the node is added to a running scene again.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(intptr_t tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // New z for a child; it is then drawn after its siblings of the same z.
    virtual void reorderChild(Node* child, int z);
    // Children by z, then by order of arrival; visit() calls this.
    void sortAllChildren();

    // --- lifecycle ------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and callbacks of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- drawing --------------------------------------------------------------------
    // Sorts by z then arrival, visits children of negative z, draws itself, then the
    // others. Invisible nodes are skipped with their children. `renderer` may be null
    // (a headless frame): drawing nodes then draw nothing.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);

    // --- transforms -----------------------------------------------------------------
    virtual AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- actions --------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    void setActionManager(ActionManager* manager);
    ActionManager* getActionManager() const { return m_actionManager; }

    // --- scheduling -----------------------------------------------------------------
    // update(dt) every frame, lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    void schedule(Scheduler::Callback callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0.f);
    void scheduleOnce(Scheduler::Callback callback, const std::string& key, float delay) {
        schedule(std::move(callback), key, 0.f, 0, delay);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Member-function callbacks, keyed by the member pointer.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.f, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0.f) {
        T* self = static_cast<T*>(this);
        schedule([self, selector](float dt) { (self->*selector)(dt); }, selectorKey(selector), interval, repeat,
                 delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(selectorKey(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }
    void unscheduleAllSelectors();
    void setScheduler(Scheduler* scheduler);
    Scheduler* getScheduler() const { return m_scheduler; }

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    template <class M>
    static std::string selectorKey(M selector) {
        std::string key("sel:");
        key.append(reinterpret_cast<const char*>(&selector), sizeof selector);
        return key;
    }

protected:
    void markTransformDirty() { m_transformDirty = true; }
    uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;

private:
    void detachChild(Node* child, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_visible = true;
    bool m_ignoreAnchor = false;
    bool m_flippedX = false;
    bool m_flippedY = false;

    int m_zOrder = 0;
    uint64_t m_arrival = 0;
    intptr_t m_tag = kNoTag;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;

    uint8_t m_opacity = 255;
    uint8_t m_displayedOpacity = 255;
    Color3B m_color;
    Color3B m_displayedColor;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    bool m_childrenSorted = true;
    bool m_running = false;

    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
};

} // namespace engine
