#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "GameSceneFixture.h"
#include "core/xnTime.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "world/MapControl.h"

namespace {

// The game scene over the client's own pictures, past its first overlay.
class GameSceneLoadingPictureTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        g_pMapCenter->enterTick = xnGetTickCount() - 5000;
        stepFrames(1);
        ASSERT_FALSE(scene->bOverlayActive);
    }
};

} // namespace

TEST_F(GameSceneLoadingPictureTest, AMapChangeShowsThePictureChosenAndDecodedWhenTheChangeWasKnown) {
    for (unsigned seed : {1u, 2u, 3u, 5u, 8u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        const int n = std::rand() % 4 + 1;
        std::srand(seed);
        const std::string name = "ui/LOADING" + std::to_string(n) + ".jpg";
        // Shown last time, the picture is still the cache's and is not decoded again.
        const bool cached = textures()->textureForKey(name) != nullptr;
        const size_t before = textures()->decodedCount();
        g_pMapCenter->enterTick = xnGetTickCount();
        GameScene::ChooseLoadingSprAhead();
        GameScene::ChooseLoadingSprAhead();  // a second change before the overlay: chosen once
        // The overlay of the frame that learnt of the change, the loader's decode not handed
        // over to the cache by a frame yet.
        scene->TryUpdate();
        ASSERT_TRUE(scene->bOverlayActive);
        engine::Texture2D* shown = scene->pLoadSpr->getTexture();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, textures()->textureForKey(name));
        EXPECT_EQ(shown->filter(), engine::Texture2D::Filter::Linear);
        EXPECT_EQ(scene->bPicOneEff, n == 1);
        ASSERT_TRUE(textures()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        stepFrames(1);
        EXPECT_EQ(textures()->textureForKey(name), shown);
        EXPECT_EQ(textures()->decodedCount(), before + (cached ? 0 : 1));

        // While the overlay is up a further change sets nothing up and chooses nothing.
        GameScene::ChooseLoadingSprAhead();
        ASSERT_TRUE(textures()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        stepFrames(1);
        EXPECT_EQ(scene->pLoadSpr->getTexture(), shown);
        EXPECT_EQ(textures()->decodedCount(), before + (cached ? 0 : 1));

        g_pMapCenter->enterTick = xnGetTickCount() - 5000;
        stepFrames(1);
        ASSERT_FALSE(scene->bOverlayActive);
    }
}
