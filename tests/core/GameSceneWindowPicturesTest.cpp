#include <gtest/gtest.h>

#include <string>

#include "GameSceneFixture.h"
#include "data/CfgObjSkin.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "login/AccountPacket.h"
#include "state/HorseCCenter.h"
#include "state/UserData.h"
#include "world/ASyncPListCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLayer.h"
#include "ui/FormPicturePreload.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/WindowAheadCenter.h"

namespace {

// The game scene: the backgrounds of the windows opened most are there before the windows
// open, and stay while the scene does.
class GameSceneWindowPicturesTest : public GameSceneFixture {
protected:
    DForm* form(const char* name) { return pMainInterface->GetDForm(name); }
    // The texture key of a form's background.
    std::string background(const char* name) { return std::string("ui/") + form(name)->szSprName; }
    // Frames until the form's layer has finished closing and is gone (the interface layer
    // then drops every texture nothing holds).
    bool closed(DForm* f) {
        f->Close();
        for (int i = 0; i < 60 && f->pLayer; ++i) director()->stepFrame();
        return f->pLayer == nullptr;
    }
    static bool shows(DForm* f, engine::Texture2D* tex) {
        if (!f->pLayer) return false;
        for (engine::Node* child : static_cast<engine::Node*>(f->pLayer)->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child))
                if (s->getTexture() == tex) return true;
        return false;
    }
};

TEST_F(GameSceneWindowPicturesTest, TheShopsBackgroundsStayDecodedAcrossItsCloseAndReopen) {
    ASSERT_NE(scene->pWindowPictures, nullptr);
    // Decoded before the shop ever opened.
    const std::string bagKey = background("shop"), goodsKey = background("shop2");
    engine::Texture2D* bagSide = textures()->textureForKey(bagKey);
    engine::Texture2D* goodsSide = textures()->textureForKey(goodsKey);
    ASSERT_NE(bagSide, nullptr);
    ASSERT_NE(goodsSide, nullptr);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        form("shop")->Open(1);
        form("shop2")->Open(1);
        director()->stepFrame();
        EXPECT_TRUE(shows(form("shop"), bagSide));
        EXPECT_TRUE(shows(form("shop2"), goodsSide));
        ASSERT_TRUE(closed(form("shop2")));
        ASSERT_TRUE(closed(form("shop")));
        // Closing let go of what nothing holds, but not of the held backgrounds: the same
        // textures show at the next opening.
        EXPECT_EQ(textures()->textureForKey(bagKey), bagSide);
        EXPECT_EQ(textures()->textureForKey(goodsKey), goodsSide);
    }
}

TEST_F(GameSceneWindowPicturesTest, TheBigMapOpensOnItsBackgroundDecodedBeforehand) {
    engine::Texture2D* back = textures()->textureForKey("ui/BK_BIGMAP.png");
    ASSERT_NE(back, nullptr);
    form("bigmap")->Open(1);
    director()->stepFrame();
    EXPECT_TRUE(shows(form("bigmap"), back));
}

TEST_F(GameSceneWindowPicturesTest, NothingIsHeldOnceTheGameSceneHasLeft) {
    const std::string bagKey = background("shop"), goodsKey = background("shop2");
    ASSERT_NE(textures()->textureForKey(bagKey), nullptr);
    // A window about to open when the scene leaves: its pictures go too.
    const std::string resultKey = background("fuben2");
    pMainMenu->pWindowAhead->Ask("fuben2");
    ASSERT_TRUE(finishAsyncLoads());
    ASSERT_NE(textures()->textureForKey(resultKey), nullptr);
    runScene();  // the game scene leaves the stage, as on a return to login
    stepFrames(1);
    EXPECT_EQ(scene->pWindowPictures, nullptr);
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey(bagKey), nullptr);
    EXPECT_EQ(textures()->textureForKey(goodsKey), nullptr);
    EXPECT_EQ(textures()->textureForKey(resultKey), nullptr);
}

// The grey program is drawn under the loading picture in the frame that builds the world, so a
// software driver compiles it there; the next frame takes the picture away.
TEST_F(GameSceneWindowPicturesTest, AGreyPictureIsDrawnUnderTheLoadingPictureForOneFrame) {
    GameScene* entered = GameScene::create();
    director()->runWithScene(entered);
    stepFrames(1);
    EXPECT_EQ(entered->pGreyDraw, nullptr);  // the entering frame draws the overlay alone
    stepFrames(1);
    ASSERT_TRUE(entered->bWorldBuilt);
    engine::Sprite* grey = entered->pGreyDraw;
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getParent(), entered);
    EXPECT_EQ(grey->getShaderProgram(), engine::ShaderProgram::grey());
    EXPECT_LT(grey->getZOrder(), entered->pLoadSpr->getZOrder());
    // With a greyed icon sheet, a size of its own for the driver.
    ASSERT_EQ(grey->getChildren().size(), 1u);
    auto* icon = dynamic_cast<engine::Sprite*>(grey->getChildren()[0]);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getShaderProgram(), engine::ShaderProgram::grey());
    ASSERT_NE(icon->getTexture(), nullptr);
    EXPECT_EQ(icon->getTexture(), textures()->textureForKey("icon/item/1.png"));
    stepFrames(1);
    EXPECT_EQ(entered->pGreyDraw, nullptr);
    for (engine::Node* child : entered->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child))
            EXPECT_NE(s->getShaderProgram(), engine::ShaderProgram::grey());
}

// The equipped mount's textures are decoded before the player first rides it: the frame that
// mounts it loads the sheet at once on the held texture, decoding nothing, and a map change
// does not drop it; a mount no longer equipped is let go.
TEST_F(GameSceneWindowPicturesTest, TheEquippedMountsSheetLoadsOnItsTextureDecodedBeforehand) {
    ASSERT_NE(pChar, nullptr);
    ASSERT_NE(pChar->horseCenter, nullptr);
    ObjSkinInfo skin{};
    skin.nID = skin.nRealID = 4001;  // the generated 1280 x 960 horse
    skin.byPartCnt = 1;
    HorseCData horse;
    horse.pSkin = &skin;
    struct Restore {
        uint8_t lock = g_bySvrLockClient;
        ~Restore() {
            g_bySvrLockClient = lock;
            if (pChar && pChar->horseCenter) pChar->horseCenter->pEquip = nullptr;
        }
    } restore;
    pChar->horseCenter->pEquip = &horse;
    g_bySvrLockClient = 1;  // sheets load at once, as once the account is in
    const std::string key = "skin/4001/1.pvr.ccz", sheet = "skin/4001/1.plist";
    stepFrames(1);
    ASSERT_TRUE(finishAsyncLoads());
    ASSERT_NE(scene->pMountPictures, nullptr);
    EXPECT_EQ(scene->pMountPictures->HeldCount(), 1u);
    engine::Texture2D* held = textures()->textureForKey(key);
    ASSERT_NE(held, nullptr);

    auto* frames = engine::SpriteFrameCache::getInstance();
    const size_t decoded = textures()->decodedCount();
    ASyncPListCenter::GetInstance()->RqLoadPlist(sheet.c_str(), key.c_str());  // the ride frame
    ASSERT_TRUE(frames->isSheetLoaded(sheet));
    EXPECT_EQ(textures()->decodedCount(), decoded);
    engine::SpriteFrame* frame = frames->getSpriteFrameByName("skin/4001/stand/1/1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), held);
    frames->removeSpriteFramesFromFile(sheet);
    textures()->removeUnusedTextures();  // as a map change does
    EXPECT_EQ(textures()->textureForKey(key), held);

    pChar->horseCenter->pEquip = nullptr;
    stepFrames(1);
    EXPECT_EQ(scene->pMountPictures->HeldCount(), 0u);
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey(key), nullptr);
}

}  // namespace
