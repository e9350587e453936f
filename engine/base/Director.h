#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class Renderer;  // defined in engine/render/Renderer.h
class Scene;
class Scheduler;
class TouchDispatcher;

// Owns the running scene and the frame. One frame: switch to a scene asked for since
// the last frame, the scheduler, the actions, the visit of the running scene (drawing
// through the renderer when there is one) and the autorelease drain. Time comes from
// engine::Clock, so a test in manual clock mode steps frames exactly.
class Director {
public:
    static Director* getInstance();

    // --- scenes ---------------------------------------------------------------------
    // The first scene; it enters at the start of the next frame.
    void runWithScene(Scene* scene);
    // The running scene exits (and is cleaned up) and the new one enters at the start of
    // the next frame, so a scene may replace itself from its own update.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    Scene* getNextScene() const { return m_nextScene; }

    // --- frames ---------------------------------------------------------------------
    // Seconds between frames (1/30 by default); the host drives mainLoop at this pace.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_interval; }
    // Frames stop (mainLoop does nothing) until started again; the time in between is
    // not counted as frame time.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !m_stopped; }

    // One frame if animating; the host calls this once per interval.
    void mainLoop();
    // One frame now, dt measured from the previous frame.
    void drawScene();
    // Tests (manual clock): moves the clock on by one frame interval, spreading the
    // fractional microseconds so n frames add up to n intervals, and runs the frame.
    void stepFrame();
    void stepFrames(unsigned count) {
        for (unsigned i = 0; i < count; ++i) stepFrame();
    }
    float getDeltaTime() const { return m_deltaTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // --- view -----------------------------------------------------------------------
    // The frame (surface) size in pixels and the points-per-pixel divisor.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return m_frameSize; }
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return m_contentScale; }
    // The visible world in points; all of it is visible, from the origin.
    Size getWinSize() const { return m_frameSize / m_contentScale; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // From view coordinates (pixels, origin top left, y down) to world points.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& worldPoint) const;

    // --- services -------------------------------------------------------------------
    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher; }
    // Null: frames visit without drawing.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }

    // Back to the state at start: scenes exit and go, every schedule, action and touch
    // handler is dropped, the pool is drained, frames restart. For tests and shutdown.
    void reset();

private:
    Director();
    void setNextScene();

    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;

    double m_interval = 1.0 / 30.0;
    bool m_stopped = false;
    bool m_haveLastFrame = false;
    uint64_t m_lastFrameMicros = 0;
    double m_stepCarry = 0.0;
    float m_deltaTime = 0.f;
    uint64_t m_totalFrames = 0;

    Size m_frameSize{960.f, 640.f};
    float m_contentScale = 1.f;

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    TouchDispatcher* m_touchDispatcher = nullptr;
    Renderer* m_renderer = nullptr;
};

} // namespace engine
