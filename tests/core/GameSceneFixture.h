#pragma once
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/GameScene.h"
#include "engine/render/TextureCache.h"
#include "support/ClientResTree.h"
#include "support/EngineTest.h"

// The game scene over the client's own forms and pictures on the 960 x 640 screen, its world
// built and what it asked of the loaders arrived.
class GameSceneFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AppDelegate::FitScreen(960, 640, 1);
        scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        scene->retain();  // looked at after it has left the stage
        director()->runWithScene(scene);
        stepFrames(2);
        ASSERT_TRUE(scene->bWorldBuilt);
        ASSERT_TRUE(finishAsyncLoads());
    }
    void TearDown() override {
        EngineTest::TearDown();
        if (scene) scene->release();
    }
    engine::TextureCache* textures() { return engine::TextureCache::getInstance(); }

    ClientResTree res;
    GameScene* scene = nullptr;
};
