/*
 * Drives a scheduler with fixed time steps and records which callbacks ran, in what order and on
 * which frame. The first three tests use a local Scheduler with stack addresses as targets. The
 * last goes through a node in a running scene, where being in the scene decides whether its
 * callbacks run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"
#include "support/EngineTest.h"

using engine::Scheduler;

TEST(SchedulerTest, UpdatesRunByPriorityThenTimers) {
    Scheduler s;
    std::vector<std::string> order;
    int a, b, c, d;
    // Registered first yet expected last: per-frame updates come before timers, lower priorities
    // first, and equal ones (the two at 5) in order of registration.
    s.schedule([&](float) { order.push_back("timer"); }, &d, "t", 0.f);
    s.scheduleUpdate(&a, 5, false, [&](float) { order.push_back("p5"); });
    s.scheduleUpdate(&b, -1, false, [&](float) { order.push_back("p-1"); });
    s.scheduleUpdate(&c, 5, false, [&](float) { order.push_back("p5-later"); });
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p5", "p5-later", "timer"}));
}

TEST(SchedulerTest, IntervalsRepeatsAndDelaysOnExactFrames) {
    Scheduler s;
    int target;
    std::vector<int> everySecond, limited, delayed;
    int frame = 0;
    s.schedule([&](float) { everySecond.push_back(frame); }, &target, "second", 1.f);
    s.schedule([&](float) { limited.push_back(frame); }, &target, "limited", 0.5f, 2);
    // At 30 steps a second the 0.2 s delay ends on frame 6, then the 1 s interval adds 30 frames
    // each time: 6, 36, 66. The next call would fall on 96, past the loop's end.
    s.schedule([&](float) { delayed.push_back(frame); }, &target, "delayed", 1.f, Scheduler::kRepeatForever, 0.2f);
    for (frame = 1; frame <= 90; ++frame) s.update(float(1.0 / 30.0));
    EXPECT_EQ(everySecond, (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(limited, (std::vector<int>{15, 30, 45}));  // first call plus two repeats
    EXPECT_EQ(delayed, (std::vector<int>{6, 36, 66}));
    EXPECT_FALSE(s.isScheduled("limited", &target));
}

TEST(SchedulerTest, PauseResumeAndChangesDuringAPass) {
    Scheduler s;
    int a, b;
    int aCalls = 0, bCalls = 0, lateCalls = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) {
        ++aCalls;
        s.unscheduleUpdate(&b);                                           // later entry: skipped at once
        s.schedule([&](float) { ++lateCalls; }, &a, "late", 0.f);         // added: runs next pass
        s.unscheduleUpdate(&a);                                           // itself
    });
    s.scheduleUpdate(&b, 1, false, [&](float) { ++bCalls; });
    s.update(0.1f);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(lateCalls, 0);
    s.update(0.1f);
    EXPECT_EQ(aCalls, 1);
    // unscheduleUpdate dropped only the per-frame update of a; the timer keyed "late" under the
    // same target stays and runs from this pass on.
    EXPECT_EQ(lateCalls, 1);

    s.pauseTarget(&a);
    s.update(0.1f);
    EXPECT_EQ(lateCalls, 1);
    s.resumeTarget(&a);
    s.update(0.1f);
    EXPECT_EQ(lateCalls, 2);
    s.unscheduleAllForTarget(&a);
    s.update(0.1f);
    EXPECT_EQ(lateCalls, 2);
}

namespace {
class Ticker : public engine::Node {
public:
    int ticks = 0;
    int updates = 0;
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
};
} // namespace

class NodeScheduleTest : public EngineTest {};

TEST_F(NodeScheduleTest, MemberCallbacksAndUpdateFollowTheNode) {
    engine::Scene* scene = runScene();
    auto* t = engine::createAutoreleased<Ticker>();
    // Stepping a frame drains the pool and no parent holds the node yet, so without this reference
    // it would be gone before addChild.
    t->retain();
    t->schedule(&Ticker::tick, 0.5f);
    t->scheduleUpdate();
    stepFrames(30);  // not in the scene yet: paused
    EXPECT_EQ(t->ticks, 0);
    scene->addChild(t);
    stepFrames(30);
    // The 30 frames spent outside the scene add nothing: counting them would give 4 ticks and 60
    // updates.
    EXPECT_EQ(t->ticks, 2);
    EXPECT_EQ(t->updates, 30);
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    t->unschedule(&Ticker::tick);
    stepFrames(30);
    EXPECT_EQ(t->ticks, 2);
    EXPECT_EQ(t->updates, 60);
    t->release();
}
