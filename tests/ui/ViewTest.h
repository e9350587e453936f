#pragma once
#include <memory>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "support/EngineTest.h"
#include "ui/DComponent.h"

// Views over the generated pictures: a running scene, the UI sheet loaded, scale 1.
class ViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(UI_FIXTURES);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/sheet.plist"));
        g_nDFScreenPix = 1;
        scene = runScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui/sheet.plist");
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("cartoon/fire.plist");
    }
    // Components outlive their views, as forms do: they go after the views at tear-down.
    DComponent& Comp(const char* name, uint8_t type) {
        comps.emplace_back(new DComponent(name));
        comps.back()->byType = type;
        return *comps.back();
    }
    template <class View>
    View* Add(View* v) {
        scene->addChild(v);
        return v;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::unique_ptr<DComponent>> comps;
};
