#pragma once
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "support/TestClock.h"

// Base fixture for tests that run engine frames: manual clock, a clean Director before
// and after, and a running scene to hang nodes on.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    engine::Director* director() { return engine::Director::getInstance(); }

    // A new scene, run and entered (one frame is stepped for it to enter).
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->stepFrame();
        return scene;
    }

    void stepFrames(unsigned n) { director()->stepFrames(n); }

    TestClock clock;
};
