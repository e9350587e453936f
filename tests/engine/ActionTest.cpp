/*
 * Runs actions on a node frame by frame and compares its position, scale, opacity or visibility
 * with values worked out by hand. Frames last 1/30 s, so 15 steps are 0.5 s and 30 steps are 1 s.
 * stepFrame and stepFrames move time on by whole frames, while tests that need an odd or oversized
 * frame advance the clock themselves and then call drawScene. Values in mid-flight get a
 * tolerance, but end states are mostly compared exactly, because a finished action must land on
 * its target. The easing functions are also sampled directly, with no scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/nodes/Node.h"
#include "support/EngineTest.h"

using namespace engine;

// Gives each test a running scene with one plain node in it. The base SetUp has to come first,
// since runScene relies on what it prepares. Both pointers are borrowed: the fixture neither
// retains nor releases them.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, MoveToReachesItsTargetOnFrame30AndNotBefore) {
    // Exact frame steps, and naive steps of 33333 us that sum to just under a second.
    for (bool naive : {false, true}) {
        SCOPED_TRACE(naive ? "33333 us steps" : "exact steps");
        // The node is reused by the second pass and MoveTo starts from wherever the node is, so
        // without this reset that pass would begin on the target.
        node->setPosition(0, 0);
        node->runAction(MoveTo::create(1.f, Vec2(300, 150)));
        for (int frame = 1; frame <= 29; ++frame) {
            if (naive) {
                clock.advanceMicros(33333);
                director()->drawScene();
            } else {
                director()->stepFrame();
            }
        }
        EXPECT_LT(node->getPositionX(), 300.f);
        // 29/30 of 300 is 290. The naive steps add up to 0.966657 s and give about 289.997, which
        // the tolerance of 0.01 also accepts.
        EXPECT_NEAR(node->getPositionX(), 290.f, 0.01f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        if (naive) {
            clock.advanceMicros(33333);
            director()->drawScene();
        } else {
            director()->stepFrame();
        }
        // Thirty naive steps sum to 0.99999 s, 10 us short of the duration, yet the move must be
        // over and exactly on target. Completion therefore has to tolerate a tiny shortfall; a
        // strict comparison with the duration would need a 31st frame.
        EXPECT_EQ(node->getPosition(), Vec2(300, 150));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, SequenceRunsInTurnAndEndsInItsLastState) {
    int calls = 0;
    // The callback holds calls by reference, so the counter has to outlive the action. It takes no
    // time of its own and must fire in the same frame in which the scaling ends, frame 30.
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(60, 0)), ScaleTo::create(0.5f, 2.f),
                                     CallFunc::create([&] { ++calls; }), nullptr));
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    // Frame 15 finishes the move exactly, with no time left over for the scaling, so the scale is
    // still untouched.
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);
    EXPECT_EQ(calls, 0);
    stepFrames(15);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A frame longer than the whole sequence still finishes every part once.
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                                     MoveBy::create(0.2f, Vec2(0, 10))));
    // The frame is 2 s long and the sequence 0.4 s. Both moves must be carried to their ends,
    // giving (10, 10), and the callback between them must run once rather than be skipped.
    clock.advanceMs(2000);
    director()->drawScene();
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsTheLongest) {
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(90, 0)), FadeTo::create(0.5f, 0), nullptr));
    stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 45.f, 0.01f);
    // The fade is over at 0.5 s while the move is halfway, 45 of 90. The spawn counts as one
    // running action until its longest part ends.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(90, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsNTimesAndRepeatForeverKeepsItsPace) {
    int calls = 0;
    // One round lasts 0.1 s, or three frames, so six frames complete two rounds and nine complete
    // three. Each MoveBy adds to the position the last one left, which is why x grows 10, 20, 30.
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })), 3));
    stepFrames(6);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);
    stepFrames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // One long frame runs every repetition.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    director()->stepFrame();
    EXPECT_EQ(calls, 7);

    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
    stepFrames(45);  // out, back, out
    EXPECT_NEAR(other->getPositionX(), 10.f, 1e-3f);
    // A full cycle is 30 frames, so 300 more are ten cycles and must end at the same turning
    // point. Near it the node moves about 0.67 per frame, so losing even one frame over all the
    // loops would break the 1e-3 tolerance.
    stepFrames(300);
    EXPECT_NEAR(other->getPositionX(), 10.f, 1e-3f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, JumpsBezierRotationFadeTintBlinkAndFlip) {
    // A negative hop dips below the line and lands back on it.
    node->runAction(JumpBy::create(1.f, Vec2(0, 0), -10.f, 1));
    stepFrames(15);
    EXPECT_NEAR(node->getPositionY(), -10.f, 1e-3f);
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    node->runAction(JumpTo::create(1.f, Vec2(40, 0), 20.f, 2));
    stepFrames(8);  // 0.2667 s: inside the first hop
    // Two hops in 1 s take 0.5 s each, so the first peaks at 0.25 s. Frame 8 is just past that and
    // still close to the full height of 20.
    EXPECT_GT(node->getPositionY(), 15.f);
    stepFrames(7);  // 0.5 s: between the hops
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3f);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(40, 0));

    node->setPosition(0, 0);
    node->runAction(BezierTo::create(1.f, {Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)}));
    stepFrames(15);
    // The curve starts at the node's own position, (0, 0). At t = 0.5 the four points weigh 1/8,
    // 3/8, 3/8 and 1/8, so x = (0 + 0 + 300 + 100) / 8 = 50 and y = (0 + 300 + 300 + 0) / 8 = 75.
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 75.f, 1e-3f);
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));

    // Rotate-to goes the whole way it is asked.
    node->runAction(RotateTo::create(0.5f, 1080.f));
    stepFrames(15);
    // Three full turns stay 1080 and are not reduced to 0, so the relative turn of -120 below ends
    // at 960.
    EXPECT_FLOAT_EQ(node->getRotation(), 1080.f);
    node->runAction(RotateBy::create(0.5f, -120.f));
    stepFrames(15);
    EXPECT_FLOAT_EQ(node->getRotation(), 960.f);

    // Fade-in starts from transparent whatever the opacity was.
    node->setOpacity(200);
    node->runAction(FadeIn::create(1.f));
    director()->stepFrame();
    // One frame of a fade from 0 gives 255 / 30, about 8. Had it started from the 200 set above,
    // the value would be over 200.
    EXPECT_LT(node->getOpacity(), 10);
    stepFrames(29);
    EXPECT_EQ(node->getOpacity(), 255);
    node->runAction(FadeOut::create(0.5f));
    stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);

    node->runAction(TintTo::create(1.f, 0, 100, 255));
    stepFrames(30);
    EXPECT_EQ(node->getColor(), Color3B(0, 100, 255));

    // Two blinks of 0.5 s: hidden in the first half of each.
    node->runAction(Blink::create(1.f, 2));
    stepFrames(5);
    EXPECT_FALSE(node->isVisible());
    stepFrames(5);
    EXPECT_TRUE(node->isVisible());
    stepFrames(10);
    EXPECT_FALSE(node->isVisible());
    stepFrames(10);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // The card flip shows as the x-scale following cos(angle).
    node->setScale(1.f);
    // The angle runs from 0 to 180 degrees in 30 frames, 6 per frame. Frame 10 is 60 degrees with
    // cosine 0.5, frame 15 is 90 with 0, and frame 30 is 180 with -1, which shows the node
    // mirrored. The y-scale takes no part.
    node->runAction(OrbitCamera::create(1.f, 100, 0, 0, 180, 0, 0));
    stepFrames(10);
    EXPECT_NEAR(node->getScaleX(), 0.5f, 1e-4f);
    stepFrames(5);
    EXPECT_NEAR(node->getScaleX(), 0.f, 1e-6f);
    stepFrames(15);
    EXPECT_FLOAT_EQ(node->getScaleX(), -1.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.f);
}

TEST_F(ActionTest, CallbacksGetNodeAndDataAndMayStopEverything) {
    Node* seen = nullptr;
    void* seenData = nullptr;
    int marker = 0;
    node->runAction(Sequence::create(
        CallFuncN::create([&](Node* n) { seen = n; }),
        CallFuncND::create([&](Node*, void* d) { seenData = d; }, &marker)));
    director()->stepFrame();
    EXPECT_EQ(seen, node);
    EXPECT_EQ(seenData, &marker);

    // Stopping every action from inside a sequence ends it there.
    bool after = false;
    node->runAction(MoveBy::create(5.f, Vec2(100, 0)));
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { after = true; })));
    // The stop happens while the sequence is being stepped. The second callback would run in the
    // same frame if the sequence went on, and the 5 s move must be gone too, leaving a count of 0.
    stepFrames(2);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A callback that removes its node from the scene mid-sequence.
    Node* doomed = Node::create();
    scene->addChild(doomed);
    doomed->runAction(Sequence::create(CallFunc::create([doomed] { doomed->removeFromParent(); }),
                                       MoveBy::create(1.f, Vec2(1, 1))));
    // Removal takes away the action that is running this callback, so the action must survive
    // until the call returns. The further frames show that nothing is stepped afterwards; the one
    // child left is the fixture's node.
    stepFrames(3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, TagsCountsAndPause) {
    Action* a = node->runAction(MoveBy::create(1.f, Vec2(30, 0)));
    a->setTag(7);
    node->runAction(DelayTime::create(1.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7), a);
    // No frame has run yet, so the stopped move has not shifted the node. The untagged delay is
    // left alone, and the position checks below measure the second move only.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    node->runAction(MoveBy::create(1.f, Vec2(30, 0)));
    stepFrames(10);
    node->pauseSchedulerAndActions();
    stepFrames(30);
    // Ten frames of a 30-unit move give 10. The 30 paused frames would have been enough to finish
    // it, so staying at 10 shows that paused time is not counted, and 20 more frames complete it.
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
    node->resumeSchedulerAndActions();
    stepFrames(20);
    EXPECT_EQ(node->getPositionX(), 30.f);
}

TEST_F(ActionTest, RemovingEveryActionLetsEveryTargetGo) {
    Node* other = Node::create();
    other->retain();
    for (Node* n : {node, other}) n->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(1, 0))));
    Node* loose = Node::create();   // not in the scene: only its action and the pool keep it
    loose->runAction(DelayTime::create(1.f));
    // The count includes the reference held on behalf of the running action. Removing the action
    // must give back exactly that one, and the retain above keeps other readable until the final
    // release.
    const unsigned held = other->getReferenceCount();
    director()->getActionManager()->removeAllActions();
    for (Node* n : {node, other, loose}) EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getReferenceCount(), held - 1);
    other->release();
}

// Samples each curve at quarter points after checking that 0 maps to 0 and 1 to 1, which lets an
// eased action start and end in the right place. An Out curve is its In curve turned round, f(t) =
// 1 - in(1 - t), for the back, elastic and exponential rows: backOut at 0.25 is 1 - 0.1825903 =
// 0.8174097. Back and elastic curves leave the range 0 to 1 on purpose.
TEST(EasingTest, ValuesAtSamplePoints) {
    struct Case {
        const char* name;
        // A plain function pointer takes captureless lambdas as well, which is how curves with an
        // exponent fit the table: easeIn with 3 at 0.25 is 0.25 cubed, 0.015625.
        float (*fn)(float);
        float at25, at50, at75;
    } cases[] = {
        {"sineIn", easing::sineIn, 0.0761205f, 0.2928932f, 0.6173166f},
        {"sineOut", easing::sineOut, 0.3826834f, 0.7071068f, 0.9238795f},
        {"sineInOut", easing::sineInOut, 0.1464466f, 0.5f, 0.8535534f},
        {"exponentialIn", easing::exponentialIn, 0.0055243f, 0.03125f, 0.1767767f},
        {"exponentialOut", easing::exponentialOut, 0.8232233f, 0.96875f, 0.9944757f},
        {"exponentialInOut", easing::exponentialInOut, 0.015625f, 0.5f, 0.984375f},
        {"backIn", easing::backIn, -0.0641365f, -0.0876975f, 0.1825903f},
        {"backOut", easing::backOut, 0.8174097f, 1.0876975f, 1.0641365f},
        {"elasticIn", [](float t) { return easing::elasticIn(t); }, -0.0055243f, -0.015625f, 0.0883883f},
        {"elasticOut", [](float t) { return easing::elasticOut(t); }, 0.9116117f, 1.015625f, 1.0055243f},
        {"easeIn3", [](float t) { return easing::easeIn(t, 3.f); }, 0.015625f, 0.125f, 0.421875f},
        {"easeOut2", [](float t) { return easing::easeOut(t, 2.f); }, 0.5f, 0.7071068f, 0.8660254f},
        {"easeInOut2", [](float t) { return easing::easeInOut(t, 2.f); }, 0.125f, 0.5f, 0.875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is tight enough to matter for the exponential curve: 2^(10(t - 1)) gives
        // 0.03125 at 0.5, as listed, but about 0.00098 at 0, so the start cannot come from the
        // bare formula.
        EXPECT_NEAR(c.fn(0.f), 0.f, 1e-6f);
        EXPECT_NEAR(c.fn(1.f), 1.f, 1e-6f);
        EXPECT_NEAR(c.fn(0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(c.fn(0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(c.fn(0.75f), c.at75, 1e-5f);
    }
    EXPECT_NEAR(easing::backInOut(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(easing::elasticInOut(0.5f), 0.5f, 1e-6f);
}

TEST_F(ActionTest, EasedActionLandsExactlyAndFollowsItsCurve) {
    node->runAction(EaseSineOut::create(ScaleTo::create(0.3f, 1.15f)));
    stepFrames(3);  // 0.1 s of 0.3
    // A third of the time gives sin(30 degrees) = 0.5 on this curve, so the scale is 1 + 0.15 *
    // 0.5 = 1.075, where a linear run would be at 1.05.
    EXPECT_NEAR(node->getScale(), 1.f + 0.15f * easing::sineOut(1.f / 3.f), 1e-4f);
    stepFrames(6);
    EXPECT_FLOAT_EQ(node->getScale(), 1.15f);
    node->runAction(EaseElasticOut::create(MoveTo::create(1.f, Vec2(100, 0))));
    stepFrames(30);
    // The elastic curve overshoots on the way, to about x = 101.56 at half time, but the last
    // frame must still sit exactly on the target.
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}
