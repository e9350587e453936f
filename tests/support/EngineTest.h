#pragma once
#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/TestClock.h"
#include "support/WaitFor.h"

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

    // Frames (each after a bounded wait for the texture loader) until every asynchronous
    // sheet and texture has arrived; false when they did not within maxFrames.
    bool finishAsyncLoads(int maxFrames = 100) {
        auto* textures = engine::TextureCache::getInstance();
        auto* sheets = engine::SpriteFrameCache::getInstance();
        for (int i = 0; i < maxFrames; ++i) {
            if (textures->pendingAsync() == 0 && sheets->pendingAsync() == 0) return true;
            if (!textures->waitForLoader(std::chrono::milliseconds(kWaitLimitMs))) return false;
            director()->stepFrame();
        }
        return textures->pendingAsync() == 0 && sheets->pendingAsync() == 0;
    }

    TestClock clock;
};
