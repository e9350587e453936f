#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "ui/CObjSSprite.h"
#include "ui/FormLayer.h"
#include "ui/FormPicturePreload.h"
#include "UiLayerFixture.h"

namespace {

// A form over the generated view pictures: its own picture and its components' pictures in
// every kind a form may name.
class FormPicturePreloadTest : public UiLayerTest {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(UI_FIXTURES);
        UiLayerTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/sheet.plist"));
        DForm* f = Form("demo", 0, 0, 300, 200);
        f->szSprName = strdup("DEMO_BK.png");
        const char* pictures[] = {"HEAD.png", "BT_KG.png" /* a sheet frame */, "bk.jpg", "NOSUCH.png", "HEAD.png"};
        for (const char* pic : pictures) Comp(f, pic, COMPONENT_BUTTON, 0, 0, 10, 10)->szSprName = strdup(pic);
    }
    void TearDown() override {
        UiLayerTest::TearDown();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui/sheet.plist");
    }
    engine::TextureCache* textures() { return engine::TextureCache::getInstance(); }
};

TEST_F(FormPicturePreloadTest, PictureFilesAreDecodedOffTheFrameAndHeldUntilLetGo) {
    FormPicturePreload* preload = FormPicturePreload::create();
    preload->retain();
    preload->RequestForm("demo");
    preload->RequestForm("nosuch");  // an unknown form asks for nothing
    EXPECT_EQ(textures()->textureForKey("ui/DEMO_BK.png"), nullptr);  // never inside the call
    ASSERT_TRUE(finishAsyncLoads());
    // The form's picture and the one file a component names, once; no frame, JPEG or
    // missing file.
    EXPECT_EQ(preload->HeldCount(), 2u);
    textures()->removeUnusedTextures();
    engine::Texture2D* back = textures()->textureForKey("ui/DEMO_BK.png");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(textures()->textureForKey("ui/HEAD.png"), nullptr);
    // The form opens on the decoded picture.
    AddInterfaceLayer();
    pMainInterface->GetDForm("demo")->Open(0);
    stepFrames(1);
    ASSERT_NE(pMainInterface->GetDForm("demo")->pLayer, nullptr);
    bool shown = false;
    for (engine::Node* child : static_cast<engine::Node*>(pMainInterface->GetDForm("demo")->pLayer)->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child)) shown = shown || s->getTexture() == back;
    EXPECT_TRUE(shown);

    // Let go and the form closed: nothing holds them any more.
    preload->ReleaseAll();
    EXPECT_EQ(preload->HeldCount(), 0u);
    pMainInterface->GetDForm("demo")->Close();
    stepFrames(2);
    ASSERT_EQ(pMainInterface->GetDForm("demo")->pLayer, nullptr);
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey("ui/DEMO_BK.png"), nullptr);
    EXPECT_EQ(textures()->textureForKey("ui/HEAD.png"), nullptr);
    preload->release();
}

TEST_F(FormPicturePreloadTest, NamedPicturesAndSheetTexturesAreHeldAndServeTheLoadsAtOnce) {
    FormPicturePreload* preload = FormPicturePreload::create();
    preload->retain();
    preload->RequestPicture("ui/bk.jpg");
    preload->RequestSheet("cartoon/fire.plist");
    preload->RequestSheet("ui/sheet.plist");  // loaded already: its texture is there
    preload->RequestSheet("ui/nosuch.plist");
    preload->RequestPicture("ui/NOSUCH.png");
    ASSERT_TRUE(finishAsyncLoads());
    EXPECT_EQ(preload->HeldCount(), 2u);
    // The sheet's frames are not registered; loaded at once, it takes the held texture.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_FALSE(frames->isSheetLoaded("cartoon/fire.plist"));
    engine::Texture2D* fire = textures()->textureForKey("cartoon/fire.png");
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(frames->addSpriteFramesWithFile("cartoon/fire.plist"));
    ASSERT_NE(frames->getSpriteFrameByName("walk/1.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("walk/1.png")->getTexture(), fire);
    frames->removeSpriteFramesFromFile("cartoon/fire.plist");
    // A JPEG shown on a texture of its own shares the held one, and outlives the preload.
    engine::Texture2D* jpeg = textures()->textureForKey("ui/bk.jpg");
    ASSERT_NE(jpeg, nullptr);
    engine::Sprite* shown = GFun_InitSpriteByJPG("ui/bk.jpg");
    shown->retain();
    EXPECT_EQ(shown->getTexture(), jpeg);
    preload->ReleaseAll();
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey("cartoon/fire.png"), nullptr);
    EXPECT_EQ(shown->getTexture(), jpeg);
    EXPECT_EQ(shown->getTexture()->contentWidth(), 32.f);
    shown->release();
    stepFrames(1);  // the frame's end lets the sprite go
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey("ui/bk.jpg"), nullptr);
    preload->release();
}

TEST_F(FormPicturePreloadTest, ASheetPreloadLetGoWhileItsSheetIsReadAsksForNoTexture) {
    FormPicturePreload* preload = FormPicturePreload::create();
    preload->retain();
    preload->RequestSheet("cartoon/fire.plist");
    preload->release();
    ASSERT_TRUE(finishAsyncLoads());
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey("cartoon/fire.png"), nullptr);
}

TEST_F(FormPicturePreloadTest, APreloadLetGoBeforeItsPicturesArriveIsNotCalledBack) {
    FormPicturePreload* preload = FormPicturePreload::create();
    preload->retain();
    preload->RequestForm("demo");
    preload->release();  // the loader's hold is the last
    ASSERT_TRUE(finishAsyncLoads());
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey("ui/DEMO_BK.png"), nullptr);
}

}  // namespace
