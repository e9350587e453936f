/*
 * Runs frames and swaps scenes at the frame boundary. replaceScene only parks a retained scene in
 * m_nextScene; drawScene makes the switch before the updates, so the new scene already takes part
 * in that frame. mainLoop and stepFrame both end in drawScene, which measures the delta from the
 * last frame time they share.
 */
#include "engine/base/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    // Lives for the process: nodes reach its services from their destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : m_scheduler(new Scheduler()), m_actionManager(new ActionManager()), m_touchDispatcher(new TouchDispatcher()) {}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_runningScene || m_nextScene) {
        logf(LogLevel::Warn, "Director::runWithScene: a scene already runs; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the pending scene is released, so asking twice for the same scene cannot
    // destroy it. The last request before a frame wins.
    scene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = m_nextScene;
    // Cleared first, so a scene requested from onExit or onEnter is kept for the next frame.
    m_nextScene = nullptr;
    // The running scene already holds its own reference, so the extra one from replaceScene is
    // dropped and the scene carries on without exit or enter.
    if (next == m_runningScene) {
        next->release();
        return;
    }
    if (Scene* old = m_runningScene) {
        old->onExit();
        old->cleanup();
        m_runningScene = nullptr;
        old->release();
    }
    m_runningScene = next;  // keeps the reference taken in replaceScene
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) m_interval = seconds;
}

void Director::stopAnimation() {
    m_stopped = true;
}

void Director::startAnimation() {
    m_stopped = false;
    m_haveLastFrame = false;  // the pause is not frame time
}

void Director::mainLoop() {
    if (!m_stopped) drawScene();
}

void Director::drawScene() {
    const uint64_t now = Clock::nowMicros();
    // The first frame gives 0, and so does a clock that moved back, where the unsigned subtraction
    // would wrap.
    m_deltaTime = m_haveLastFrame && now > m_lastFrameMicros ? float(double(now - m_lastFrameMicros) / 1e6) : 0.f;
    m_lastFrameMicros = now;
    m_haveLastFrame = true;

    if (m_nextScene) setNextScene();
    m_scheduler->update(m_deltaTime);
    m_actionManager->update(m_deltaTime);
    if (m_renderer) {
        const Size win = getWinSize();
        m_renderer->setViewSize(win.width, win.height);
        m_renderer->beginFrame();
    }
    if (m_runningScene) m_runningScene->visit(m_renderer, AffineTransform::identity());
    if (m_renderer) m_renderer->endFrame();
    AutoreleasePool::current()->clear();
    ++m_totalFrames;
}

void Director::stepFrame() {
    if (!m_haveLastFrame) {
        // Primes the last frame time so that the first step measures a whole interval instead of
        // 0.
        m_lastFrameMicros = Clock::nowMicros();
        m_haveLastFrame = true;
    }
    m_stepCarry += m_interval * 1e6;
    // At 1/30 s the interval is about 33333.33 microseconds: the clock moves by 33333 and about
    // 0.33 is carried into the next step.
    const double whole = std::floor(m_stepCarry);
    m_stepCarry -= whole;
    Clock::advanceMicros(uint64_t(whole));
    drawScene();
}

void Director::setFrameSize(const Size& pixels) {
    m_frameSize = pixels;
}

void Director::setContentScaleFactor(float scale) {
    if (scale > 0.f) m_contentScale = scale;
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // With a frame height of 640 and a scale of 2, view point (100, 40) becomes (100, 600) / 2 =
    // (50, 300); convertToUI reverses this.
    return Vec2(viewPoint.x, m_frameSize.height - viewPoint.y) / m_contentScale;
}

Vec2 Director::convertToUI(const Vec2& worldPoint) const {
    const Vec2 pixels = worldPoint * m_contentScale;
    return Vec2(pixels.x, m_frameSize.height - pixels.y);
}

void Director::reset() {
    if (Scene* next = m_nextScene) {
        m_nextScene = nullptr;
        next->release();
    }
    if (Scene* old = m_runningScene) {
        m_runningScene = nullptr;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->release();
    }
    // The services are emptied after the scenes, so whatever exit and cleanup left registered is
    // dropped too. Frame size and content scale keep their values.
    m_touchDispatcher->removeAllDelegates();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    AutoreleasePool::current()->clear();
    m_interval = 1.0 / 30.0;
    m_stopped = false;
    m_haveLastFrame = false;
    m_stepCarry = 0.0;
    m_deltaTime = 0.f;
    m_totalFrames = 0;
    m_renderer = nullptr;
}

} // namespace engine
