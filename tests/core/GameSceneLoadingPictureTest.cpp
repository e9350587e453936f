#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "login/AccountPacket.h"
#include "ui/FormPicturePreload.h"
#include "world/ASyncPListCenter.h"
#include "windows/hud/MainMenu.h"
#include "world/MapControl.h"
#include "world/MapLayer.h"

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
    // Textures the scene holds for a map ahead of it after a frame's step at the clock's
    // tick, once the loader has decoded them.
    size_t HeldFigures() {
        EXPECT_TRUE(textures()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        textures()->update();
        scene->TryUpdate();
        return scene->pMapFigures ? scene->pMapFigures->HeldCount() : 0;
    }
    void At(uint32_t tick) { clock.advanceMs(tick - clock.tickMs()); }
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

// The figures a map's tables place on it: its NPCs by the map's index, the monsters of its
// spots by the index or by an instance's own number, each skin once.
TEST_F(GameSceneLoadingPictureTest, AMapsTableFiguresAreItsNpcsAndTheMonstersOfItsSpots) {
    const struct {
        int id, index;
        std::vector<int> skins;
    } cases[] = {{1, 1, {1201, 1202, 1203, 1204, 1205}}, {1012, 12, {2003, 2001}}, {12, 12, {}}};
    for (const auto& c : cases) {
        std::vector<ObjSkinInfo*> skins;
        MapControl::TableSkinsOf(c.id, c.index, skins);
        std::vector<int> ids;
        for (const ObjSkinInfo* s : skins) ids.push_back(s->nID);
        EXPECT_EQ(ids, c.skins) << c.id;
    }
}

// Known from the moment a map is asked for, its table figures are decoded on the loader and
// held: the frame entering the map loads their sheets at once without decoding them. They are
// let go once the overlay of a map entered since has ended, or after the hold's bound when no
// map came (a gate the server refused); sheets on the sheet worker are not decoded here.
TEST_F(GameSceneLoadingPictureTest, AMapsTableFiguresAreDecodedAheadAndHeldUntilItsOverlayHasEnded) {
    const uint8_t lock = g_bySvrLockClient;
    g_bySvrLockClient = 1;
    GameScene::HoldMapFiguresAhead(1012, 12);
    ASSERT_EQ(HeldFigures(), 2u);
    clock.advanceMs(GameScene::kMapFiguresHoldMs / 2);
    ASSERT_EQ(g_pMapCenter->EnterMap(1012, 12), 1);
    const uint32_t entered = g_pMapCenter->enterTick;
    stepFrames(1);  // the map layer lets the old map's textures go
    ASSERT_TRUE(scene->bOverlayActive);
    ASSERT_TRUE(textures()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    const size_t decoded = textures()->decodedCount();
    for (const char* skin : {"2003", "2001"}) {
        const std::string dir = std::string("skin/") + skin + "/";
        ASyncPListCenter::GetInstance()->RqLoadPlist((dir + "1.plist").c_str(), (dir + "1.pvr.ccz").c_str());
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSheetLoaded(dir + "1.plist")) << skin;
    }
    EXPECT_EQ(textures()->decodedCount(), decoded);
    At(entered + 1499);
    EXPECT_EQ(HeldFigures(), 2u);
    At(entered + 1500);
    EXPECT_EQ(HeldFigures(), 0u);
    EXPECT_FALSE(scene->bOverlayActive);

    // No map entered: held for the bound, not a millisecond longer.
    std::vector<ObjSkinInfo*> village;
    MapControl::TableSkinsOf(1, 1, village);
    ASSERT_FALSE(village.empty());
    GameScene::HoldMapFiguresAhead(1, 1);
    const uint32_t asked = clock.tickMs();
    ASSERT_EQ(HeldFigures(), village.size());
    At(asked + GameScene::kMapFiguresHoldMs - 1);
    EXPECT_EQ(HeldFigures(), village.size());
    At(asked + GameScene::kMapFiguresHoldMs);
    EXPECT_EQ(HeldFigures(), village.size());
    At(asked + GameScene::kMapFiguresHoldMs + 1);
    EXPECT_EQ(HeldFigures(), 0u);

    g_bySvrLockClient = 0;
    const size_t before = textures()->decodedCount();
    GameScene::HoldMapFiguresAhead(1, 1);
    EXPECT_EQ(HeldFigures(), 0u);
    EXPECT_EQ(textures()->decodedCount(), before);
    g_bySvrLockClient = lock;
}

// A dungeon instance's leave request names no destination: the figures of the map the run of
// instances was entered from are held from the request on, as a gate's are; outside an
// instance the request holds nothing.
TEST_F(GameSceneLoadingPictureTest, ALeaveRequestHoldsTheFiguresOfTheMapTheInstanceWasEnteredFrom) {
    const uint8_t lock = g_bySvrLockClient;
    g_bySvrLockClient = 1;
    const struct {
        int id, index, fromId, fromIndex;
    } entries[] = {{1, 1, 0, 0}, {1012, 12, 1, 1}, {1112, 12, 1, 1}, {2, 2, 0, 0}};
    for (const auto& e : entries) {
        ASSERT_EQ(g_pMapCenter->EnterMap(e.id, e.index), 1);
        EXPECT_EQ(g_pMapCenter->enteredFromId, e.fromId) << e.id;
        EXPECT_EQ(g_pMapCenter->enteredFromIndex, e.fromIndex) << e.id;
    }
    // What the entries themselves asked for let go, only the leave's request counts.
    auto leave = [&] {
        textures()->cancelAsync(scene->pMapFigures);
        if (scene->pMapFigures) scene->pMapFigures->ReleaseAll();
        MainMenu::fun_cbLeaveWarRank(nullptr, 1);
        return HeldFigures();
    };
    std::vector<ObjSkinInfo*> village;
    MapControl::TableSkinsOf(1, 1, village);
    ASSERT_FALSE(village.empty());
    EXPECT_EQ(leave(), 0u);
    ASSERT_EQ(g_pMapCenter->EnterMap(1, 1), 1);
    ASSERT_EQ(g_pMapCenter->EnterMap(1012, 12), 1);
    EXPECT_EQ(leave(), village.size());
    g_bySvrLockClient = lock;
}

// Behind the loading picture the map's two sub-layers are not drawn and loads at once leave
// their upload to the covered frames; the fade shows the world again and loads upload at once.
TEST_F(GameSceneLoadingPictureTest, TheWorldBehindTheLoadingPictureIsNotDrawn) {
    ASSERT_NE(pMapLayer, nullptr);
    ASSERT_EQ(g_pMapCenter->EnterMap(1, 1), 1);
    const uint32_t entered = g_pMapCenter->enterTick;
    // The scene's step, then the map layer's, at the clock's tick.
    auto frameAt = [&](uint32_t tick) {
        At(tick);
        scene->TryUpdate();
        pMapLayer->TryUpdate();
    };
    for (uint32_t age : {0u, 1499u}) {
        frameAt(entered + age);
        ASSERT_TRUE(scene->bOverlayActive) << age;
        EXPECT_TRUE(pMapLayer->underOverlay) << age;
        EXPECT_FALSE(pMapLayer->pObjLayer->isVisible()) << age;
        EXPECT_FALSE(pMapLayer->pGroundLayer->isVisible()) << age;
    }
    frameAt(entered + 1500);
    EXPECT_FALSE(scene->bOverlayActive);
    EXPECT_FALSE(pMapLayer->underOverlay);
    EXPECT_TRUE(pMapLayer->pObjLayer->isVisible());
    EXPECT_TRUE(pMapLayer->pGroundLayer->isVisible());
}
