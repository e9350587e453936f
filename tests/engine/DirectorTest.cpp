/*
 * Checks how the director changes scenes, measures frame time and converts points between view and
 * world. A requested scene waits until the next frame, so the tests step the director and look at
 * the running scene before and after. A scene that logs its own life shows the order of leaving,
 * destruction and entering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "support/EngineTest.h"

namespace {

// Writes to a log it does not own, even from its destructor, so the log has to outlive the scene.
// Entry is logged after the base class has handled it and exit before.
class LoggingScene : public engine::Scene {
public:
    static LoggingScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = engine::createAutoreleased<LoggingScene>();
        s->m_log = log;
        s->m_name = name;
        return s;
    }
    void onEnter() override {
        engine::Scene::onEnter();
        m_log->push_back(m_name + ".enter");
    }
    void onExit() override {
        m_log->push_back(m_name + ".exit");
        engine::Scene::onExit();
    }
    ~LoggingScene() override { m_log->push_back(m_name + ".gone"); }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

} // namespace

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrame) {
    std::vector<std::string> log;
    LoggingScene* first = LoggingScene::create(&log, "first");
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->stepFrame();
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(log, (std::vector<std::string>{"first.enter"}));

    // The scene replaces itself from its own update, as the start-up scenes do.
    std::vector<std::string>* logp = &log;
    first->scheduleOnce(
        [logp](float) { engine::Director::getInstance()->replaceScene(LoggingScene::create(logp, "second")); },
        "go", 0.f);
    director()->stepFrame();
    // The request came from inside this frame's update, so the old scene stays in place until the
    // frame is over and is not destroyed under its own callback.
    EXPECT_EQ(director()->getRunningScene(), first);
    director()->stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"first.enter", "first.exit", "first.gone", "second.enter"}));
    // The one reference left is the director's, so dropping the scene in reset destroys it at
    // once.
    EXPECT_EQ(director()->getRunningScene()->getReferenceCount(), 1u);
    director()->reset();  // while the log still exists
    EXPECT_EQ(log.back(), "second.gone");
}

TEST_F(DirectorTest, FrameTimeComesFromTheClockAndStopsWithAnimation) {
    runScene();
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    const uint32_t start = clock.tickMs();
    director()->stepFrames(30);
    // A frame is 33.333 ms. Cutting each one to 33 ms would give 990 after 30 frames.
    EXPECT_EQ(clock.tickMs() - start, 1000u);  // fractions spread, no drift

    float seen = 0.f;
    director()->getRunningScene()->schedule([&](float dt) { seen = dt; }, "dt");
    clock.advanceMs(50);
    director()->mainLoop();
    EXPECT_NEAR(seen, 0.05f, 1e-6);

    // While stopped no frame runs, and the pause does not count as frame time.
    director()->stopAnimation();
    const uint64_t frames = director()->getTotalFrames();
    clock.advanceMs(5000);
    director()->mainLoop();
    EXPECT_EQ(director()->getTotalFrames(), frames);
    director()->startAnimation();
    director()->mainLoop();
    // The first frame after the restart measures from the restart, so the 5000 ms spent stopped
    // yield a step of 0 and the next frame sees just its own 40 ms.
    EXPECT_EQ(seen, 0.f);
    clock.advanceMs(40);
    director()->mainLoop();
    EXPECT_NEAR(seen, 0.04f, 1e-6);
}

TEST_F(DirectorTest, ViewCoordinatesFlipToWorldPoints) {
    director()->setFrameSize({960, 640});
    const engine::Vec2 world = director()->convertToGL({100, 40});
    EXPECT_FLOAT_EQ(world.x, 100);
    // View y runs down and world y runs up, so 40 from the top of a 640-high frame is 640 - 40 =
    // 600.
    EXPECT_FLOAT_EQ(world.y, 600);
    const engine::Vec2 view = director()->convertToUI(world);
    EXPECT_FLOAT_EQ(view.y, 40);
}
