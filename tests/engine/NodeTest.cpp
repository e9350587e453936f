/*
 * Exercises the node tree: drawing order, tags, inherited opacity and colour, coordinate spaces,
 * and what happens as nodes join and leave a running scene. Two small node classes append their
 * names to a log, so order can be compared as a list of strings. Tests about drawing or geometry
 * work on detached trees, while those about updates and actions need a running scene and stepped
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "support/EngineTest.h"

using engine::Node;
using engine::Vec2;

namespace {

// Appends its name to a shared log when drawn.
class RecordingNode : public Node {
public:
    static RecordingNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = engine::createAutoreleased<RecordingNode>();
        n->m_log = log;
        n->m_name = name;
        return n;
    }
    void draw(engine::Renderer*, const engine::AffineTransform&) override { m_log->push_back(m_name); }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

// Has no create function that fills it in: log and name must be set before the node enters a
// running scene, because both callbacks use log unchecked. Entry is logged after the base class
// has passed it on to the children, so a child's line comes before its parent's.
class LifecycleNode : public Node {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override {
        Node::onEnter();
        log->push_back(name + ".enter");
    }
    void onExit() override {
        log->push_back(name + ".exit");
        Node::onExit();
    }
};

void expectNear(const Vec2& got, float x, float y) {
    EXPECT_NEAR(got.x, x, 1e-3) << "x";
    EXPECT_NEAR(got.y, y, 1e-3) << "y";
}

} // namespace

class NodeTest : public EngineTest {
protected:
    std::vector<std::string> log;  // outlives the scene torn down after each test
};

TEST_F(NodeTest, DrawOrderByZThenArrivalAndReorder) {
    RecordingNode* root = RecordingNode::create(&log, "root");
    // The root belongs to no parent, so the test holds its own reference and releases it at the
    // end.
    root->retain();
    RecordingNode* b = RecordingNode::create(&log, "b");
    root->addChild(RecordingNode::create(&log, "a"), 1);
    root->addChild(b, -1);
    root->addChild(RecordingNode::create(&log, "c"), 1);
    root->addChild(RecordingNode::create(&log, "d"), 0);
    RecordingNode* hidden = RecordingNode::create(&log, "hidden");
    hidden->addChild(RecordingNode::create(&log, "under-hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 5);

    // A null renderer is enough because draw here ignores it. Children with negative z come before
    // the parent's own drawing and the rest after it, with equal z in order of arrival: b at -1,
    // then root, d at 0, and a before c at 1. The hidden node's whole subtree is skipped.
    root->visit(nullptr, engine::AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"b", "root", "d", "a", "c"}));

    // Reordering to an existing z puts the child after its equals.
    log.clear();
    root->reorderChild(b, 1);
    root->visit(nullptr, engine::AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"root", "d", "a", "c", "b"}));
    root->release();
}

TEST_F(NodeTest, TagsHoldPointersAndNegativeNumbers) {
    Node* parent = Node::create();
    int marker = 0;
    // A tag is as wide as a pointer, so an address can serve as one and be converted back without
    // loss.
    const intptr_t pointerTag = reinterpret_cast<intptr_t>(&marker);
    Node* byPointer = Node::create();
    Node* byNegative = Node::create();
    Node* untagged = Node::create();
    parent->addChild(untagged);
    parent->addChild(byPointer, 0, pointerTag);
    parent->addChild(byNegative, 0, -90);

    EXPECT_EQ(untagged->getTag(), Node::kNoTag);
    EXPECT_EQ(parent->getChildByTag(pointerTag), byPointer);
    EXPECT_EQ(reinterpret_cast<int*>(parent->getChildByTag(pointerTag)->getTag()), &marker);
    EXPECT_EQ(parent->getChildByTag(-90), byNegative);
    EXPECT_EQ(parent->getChildByTag(12345), nullptr);

    parent->removeChildByTag(pointerTag);
    EXPECT_EQ(parent->getChildByTag(pointerTag), nullptr);
    EXPECT_EQ(byPointer->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // off by default

    // The flag belongs to the node that passes its values on, not to the one receiving them. That
    // is why the grandchild stays at 255 until the child's own flag is set.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Displayed opacity is the product of the levels scaled by 255: 128 * 128 / 255 is 64.25,
    // stored as 64. Setting the parent back to 255 leaves the grandchild with the child's 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child itself does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Colour multiplies per channel in the same way: 255 with 128 gives 128, 0 with 255 gives 0,
    // and 128 with 255 gives 128.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 0, 128));

    // A node added under a cascading parent takes its values; removed, it has its own again.
    Node* late = Node::create();
    parent->setOpacity(100);
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 100);
    parent->removeChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, TransformsBetweenSpaces) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);

    // The child's centre sits at its position in the parent.
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), 120, 70);
    // Its right-middle edge point, turned clockwise, points down.
    expectNear(child->convertToWorldSpace(Vec2(20, 5)), 120, 50);
    expectNear(child->convertToNodeSpace(Vec2(120, 50)), 20, 5);
    expectNear(child->convertToWorldSpaceAR(Vec2()), 120, 70);

    // The box is in the parent's space, so the parent's scale of 2 does not show. The quarter turn
    // makes it 10 wide and 20 high around (10, 10).
    const engine::Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 5, 1e-3);
    EXPECT_NEAR(box.origin.y, 0, 1e-3);
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);

    // Layers place their origin at the position; scaling still turns about the anchor.
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize({100, 40});
    layer->setAnchorPoint({0.f, 1.f});
    layer->setPosition(30, 300);
    expectNear(layer->convertToWorldSpace(Vec2()), 30, 300);
    // The anchor (0, 1) is the local point (0, 40), at 340 in the world, and halving must not move
    // it. The corner (100, 0) is (100, -40) away from it, which halves to (50, -20) and gives (80,
    // 320).
    layer->setScale(0.5f);
    expectNear(layer->convertToWorldSpace(Vec2(0, 40)), 30, 340);  // top-left fixed
    expectNear(layer->convertToWorldSpace(Vec2(100, 0)), 80, 320);
}

TEST_F(NodeTest, EnterExitAndCleanupFollowTheRunningScene) {
    engine::Scene* scene = runScene();
    auto* parent = engine::createAutoreleased<LifecycleNode>();
    parent->log = &log;
    parent->name = "parent";
    auto* child = engine::createAutoreleased<LifecycleNode>();
    child->log = &log;
    child->name = "child";
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());

    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"child.enter", "parent.enter"}));

    int updates = 0;
    child->schedule([&](float) { ++updates; }, "count");
    // At 10 s the move outlasts every frame stepped here, so a count of 0 later can come only from
    // cleanup, not from the action finishing.
    child->runAction(engine::MoveBy::create(10, Vec2(100, 0)));
    stepFrames(2);
    EXPECT_EQ(updates, 2);

    // Removed without cleanup: paused, kept; back in the scene it carries on.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    stepFrames(2);
    EXPECT_EQ(updates, 2);
    scene->addChild(parent);
    stepFrames(1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);

    // With cleanup the schedules and actions are gone for good.
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("count"));
    scene->addChild(parent);
    stepFrames(1);
    // The node runs again, but the callback was dropped with the cleanup, so the count stays at 3.
    EXPECT_EQ(updates, 3);
    parent->release();
}

TEST_F(NodeTest, RemovingSiblingsFromAnUpdateIsSafe) {
    engine::Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int bUpdates = 0;
    // a removes b (and itself) on its first update; b must not run afterwards.
    a->schedule(
        [&](float) {
            b->removeFromParent();
            a->removeFromParent();
        },
        "remove");
    b->schedule([&](float) { ++bUpdates; }, "count");
    stepFrames(3);
    EXPECT_EQ(bUpdates, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AddChildRefusesCyclesAndSecondParents) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // A cycle would make any walk down the tree endless. A refused call leaves both nodes as they
    // were, so a still has no parent and b keeps its first one.
    b->addChild(a);  // a is b's ancestor
    EXPECT_EQ(a->getParent(), nullptr);
    Node* c = Node::create();
    c->addChild(b);  // b already has a parent
    EXPECT_EQ(b->getParent(), a);
    // A node is refused as its own child too, so the count stays at the one child, b.
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}
