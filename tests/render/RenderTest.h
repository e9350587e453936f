#pragma once
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"

// Engine frames over the generated fixture tree; caches are emptied after each test.
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(RENDER_FIXTURES);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineTest::TearDown();
    }
    // A running scene drawn through the headless renderer, one point per pixel.
    engine::Scene* runDrawnScene(HeadlessRenderer& h, int width, int height) {
        director()->setFrameSize(engine::Size(float(width), float(height)));
        director()->setRenderer(h.renderer.get());
        return runScene();
    }
};
