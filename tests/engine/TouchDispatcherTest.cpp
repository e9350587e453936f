/*
 * Feeds touches into the director's dispatcher and compares the log of delegate calls with the
 * expected order. A new touch is offered to delegates by rising priority; returning true claims
 * it, and its later events go to those that claimed it, while a swallowing claimer also ends the
 * offer. Further tests change the delegate list from inside callbacks, use a layer as the
 * delegate, and convert view coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "support/EngineTest.h"

using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;

namespace {

// A delegate that logs each call as "name:phase" and claims when told to.
class Probe : public engine::TouchDelegate {
public:
    Probe(std::vector<std::string>* log, std::string name, bool claims = true)
        : m_log(log), m_name(std::move(name)), claims(claims) {}
    // The touch is copied before the hook runs, so last is filled whatever the hook does to the
    // delegate list. The answer comes after the hook, which lets a delegate remove itself and
    // still return true.
    bool onTouchBegan(Touch* t) override {
        m_log->push_back(m_name + ":began");
        last = *t;
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch* t) override {
        m_log->push_back(m_name + ":moved");
        last = *t;
    }
    void onTouchEnded(Touch* t) override {
        m_log->push_back(m_name + ":ended");
        last = *t;
        if (onEnded) onEnded();
    }
    void onTouchCancelled(Touch*) override { m_log->push_back(m_name + ":cancelled"); }

    std::vector<std::string>* m_log;
    std::string m_name;
    bool claims;
    Touch last;
    std::function<void()> onBegan, onEnded;
};

// A layer that claims each touch offered to it and can remove itself in its own end callback. The
// log entry is written before the removal, because the removal may free the layer and with it the
// log member.
class TouchLayer : public engine::Layer {
public:
    std::vector<std::string>* log = nullptr;
    bool onTouchBegan(Touch*) override {
        log->push_back("layer:began");
        return true;
    }
    void onTouchEnded(Touch*) override {
        log->push_back("layer:ended");
        if (removeOnEnd) removeFromParent();  // the scene held the last reference
    }
    bool removeOnEnd = false;
};

} // namespace

class TouchDispatcherTest : public EngineTest {
protected:
    TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowingStopsTheOffer) {
    Probe late(&log, "p10"), early(&log, "p-5"), mid(&log, "p0"), mid2(&log, "p0b");
    dispatcher()->addTargetedDelegate(&late, 10, false);
    dispatcher()->addTargetedDelegate(&early, -5, false);
    dispatcher()->addTargetedDelegate(&mid, 0, false);
    dispatcher()->addTargetedDelegate(&mid2, 0, false);
    dispatcher()->touchBegan(1, {5, 5});
    // Among equal priorities the delegate registered last is offered the touch first.
    EXPECT_EQ(log, (std::vector<std::string>{"p-5:began", "p0b:began", "p0:began", "p10:began"}));
    dispatcher()->touchEnded(1, {5, 5});

    // A swallowing delegate that refuses lets the touch on; one that claims keeps it.
    log.clear();
    Probe refuser(&log, "refuser", false), swallower(&log, "swallower");
    dispatcher()->addTargetedDelegate(&refuser, -20, true);
    dispatcher()->addTargetedDelegate(&swallower, -10, true);
    // At -20 and -10 the two new delegates stand before the four old ones, which are still
    // registered; their absence from the log shows that the claim at -10 stopped the offer.
    dispatcher()->touchBegan(2, {5, 5});
    dispatcher()->touchEnded(2, {6, 6});
    EXPECT_EQ(log, (std::vector<std::string>{"refuser:began", "swallower:began", "swallower:ended"}));
}

TEST_F(TouchDispatcherTest, OnlyTheClaimerFollowsTheTouchWithLocations) {
    Probe claimer(&log, "claimer"), refuser(&log, "refuser", false);
    dispatcher()->addTargetedDelegate(&refuser, 0, false);
    dispatcher()->addTargetedDelegate(&claimer, 1, false);
    dispatcher()->touchBegan(1, {10, 20});
    dispatcher()->touchMoved(1, {15, 22});
    EXPECT_EQ(claimer.last.getLocation(), Vec2(15, 22));
    EXPECT_EQ(claimer.last.getPreviousLocation(), Vec2(10, 20));
    dispatcher()->touchMoved(1, {18, 30});
    dispatcher()->touchEnded(1, {19, 31});
    EXPECT_EQ(claimer.last.getLocation(), Vec2(19, 31));
    // Each event moves the current location into the previous one and leaves the start alone: down
    // at (10, 20), moves to (15, 22) and (18, 30) and the end at (19, 31) give previous (18, 30).
    EXPECT_EQ(claimer.last.getPreviousLocation(), Vec2(18, 30));
    EXPECT_EQ(claimer.last.getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"refuser:began", "claimer:began", "claimer:moved", "claimer:moved",
                                             "claimer:ended"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);

    // A second finger is offered on its own; cancel reaches the claimer; a repeated
    // began of an id still down cancels the old touch first.
    log.clear();
    dispatcher()->touchBegan(1, {0, 0});
    dispatcher()->touchBegan(2, {1, 1});
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 2u);
    dispatcher()->touchCancelled(2);
    dispatcher()->touchBegan(1, {3, 3});
    // The cancel of touch 2 and the implied cancel of the old touch 1 give the two
    // claimer:cancelled entries in a row; the refuser gets neither, as it claimed nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"refuser:began", "claimer:began", "refuser:began", "claimer:began",
                                             "claimer:cancelled", "claimer:cancelled", "refuser:began",
                                             "claimer:began"}));
    // Moves and ends of ids that are not down are ignored.
    dispatcher()->touchMoved(9, {0, 0});
    dispatcher()->touchEnded(9, {0, 0});
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(TouchDispatcherTest, DelegatesChangedDuringDispatchTakeEffectSafely) {
    Probe first(&log, "first"), second(&log, "second"), added(&log, "added");
    dispatcher()->addTargetedDelegate(&first, 0, false);
    dispatcher()->addTargetedDelegate(&second, 1, false);
    // Runs while touch 1 is being offered: second is still ahead and must be skipped, while added
    // sorts before first and must not hear this touch.
    first.onBegan = [&] {
        dispatcher()->removeDelegate(&second);
        dispatcher()->addTargetedDelegate(&added, -1, false);
    };
    dispatcher()->touchBegan(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"first:began"}));
    first.onBegan = nullptr;
    first.onEnded = [&] { dispatcher()->removeDelegate(&first); };
    // first takes itself off the list in this callback, so touch 2 finds only added.
    dispatcher()->touchEnded(1, {0, 0});
    log.clear();
    dispatcher()->touchBegan(2, {0, 0});
    dispatcher()->touchEnded(2, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"added:began", "added:ended"}));

    // A removed delegate that had claimed the touch hears nothing more of it.
    log.clear();
    dispatcher()->touchBegan(3, {0, 0});
    dispatcher()->removeDelegate(&added);
    dispatcher()->touchEnded(3, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"added:began"}));
}

// A swallowing delegate that goes while it claims holds nothing: the next one is offered
// the touch and follows it.
TEST_F(TouchDispatcherTest, ASwallowerRemovedWhileClaimingPassesTheTouchOn) {
    Probe gone(&log, "gone"), next(&log, "next");
    dispatcher()->addTargetedDelegate(&gone, 0, true);
    dispatcher()->addTargetedDelegate(&next, 1, true);
    // The hook runs inside onTouchBegan, which then returns true; since gone is off the list by
    // then, its claim must neither swallow the touch nor earn it the end event.
    gone.onBegan = [&] { dispatcher()->removeDelegate(&gone); };
    dispatcher()->touchBegan(1, {0, 0});
    dispatcher()->touchEnded(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"gone:began", "next:began", "next:ended"}));
    dispatcher()->removeDelegate(&next);
}

TEST_F(TouchDispatcherTest, LayersRegisterWhileInTheSceneAndMayGoDuringTheirCallback) {
    engine::Scene* scene = runScene();
    auto* layer = engine::createAutoreleased<TouchLayer>();
    layer->log = &log;
    layer->setTouchEnabled(true);
    layer->setTouchPriority(-3);
    // Enabling touch on a layer outside the scene registers nothing yet; that waits until the
    // layer enters the running scene.
    EXPECT_FALSE(dispatcher()->hasDelegate(layer));
    scene->addChild(layer);
    director()->stepFrame();  // drains the pool: the scene holds the only reference
    EXPECT_TRUE(dispatcher()->hasDelegate(layer));

    Probe below(&log, "below");
    dispatcher()->addTargetedDelegate(&below, 0, true);
    // The layer at -3 comes before the probe at 0, so the probe stays silent here; once touch is
    // disabled on the layer, the same touch reaches it.
    dispatcher()->touchBegan(1, {1, 1});
    dispatcher()->touchEnded(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began", "layer:ended"}));  // swallowed by default

    layer->setTouchEnabled(false);
    log.clear();
    dispatcher()->touchBegan(1, {1, 1});
    dispatcher()->touchEnded(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}));

    // Removed (and freed) from inside its own touch end.
    layer->setTouchEnabled(true);
    // The scene holds the only reference, so removeFromParent frees the layer while its
    // onTouchEnded is still running. The layer pointer must not be used after that touchEnded, and
    // the probe is the one delegate left.
    layer->removeOnEnd = true;
    log.clear();
    dispatcher()->touchBegan(1, {1, 1});
    dispatcher()->touchEnded(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began", "layer:ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher()->getDelegateCount(), 1u);
    dispatcher()->removeDelegate(&below);
}

TEST_F(TouchDispatcherTest, ViewTouchesArriveInWorldPoints) {
    director()->setFrameSize({960, 640});
    Probe probe(&log, "p");
    dispatcher()->addTargetedDelegate(&probe, 0, true);
    // View y grows downwards and world y upwards, so with a frame 640 high y 40 becomes 640 - 40 =
    // 600 and y 50 becomes 590; x stays as it is.
    dispatcher()->handleViewTouch(engine::TouchPhase::Began, 0, 100, 40);
    EXPECT_EQ(probe.last.getLocation(), Vec2(100, 600));
    dispatcher()->handleViewTouch(engine::TouchPhase::Ended, 0, 110, 50);
    EXPECT_EQ(probe.last.getLocation(), Vec2(110, 590));
}
