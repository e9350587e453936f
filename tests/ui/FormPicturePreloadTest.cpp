#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"
#include "engine/render/TextureCache.h"
#include "core/SprCache.h"
#include "support/HeadlessRenderer.h"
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

// Sheets whose frames are wanted come two at a time, so that no frame adds many sheets'
// frames; each one's frames are added and its texture held, and the sheet is remembered for
// the next map's clearing as a view that loads it remembers it.
TEST_F(FormPicturePreloadTest, SheetFramesComeTwoAtATimeWithTheirTexturesHeld) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    FormPicturePreload* preload = FormPicturePreload::create();
    preload->retain();
    const std::vector<std::string> sheets = {"cartoon/fire.plist", "ui/nosuch.plist", "effect/5.plist", "ui/sheet.plist"};
    frames->removeSpriteFramesFromFile("ui/sheet.plist");
    gFun_ClearSpriteCache();
    for (const std::string& sheet : sheets) preload->RequestSheetFrames(sheet);
    preload->RequestSheetFrames("cartoon/fire.plist");  // asked once
    // A missing sheet asks for nothing and keeps no place: the next one is on its way instead.
    EXPECT_TRUE(frames->isSheetLoading("cartoon/fire.plist"));
    EXPECT_FALSE(frames->isSheetLoading("ui/nosuch.plist"));
    EXPECT_TRUE(frames->isSheetLoading("effect/5.plist"));
    EXPECT_FALSE(frames->isSheetLoading("ui/sheet.plist"));
    EXPECT_FALSE(frames->isSheetLoaded("cartoon/fire.plist"));  // never inside the call
    size_t most = frames->pendingAsync();
    for (int i = 0; i < 100 && !frames->isSheetLoaded("ui/sheet.plist"); ++i) {
        ASSERT_TRUE(textures()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        stepFrames(1);
        most = std::max(most, frames->pendingAsync());
    }
    EXPECT_EQ(most, 2u);
    ASSERT_TRUE(finishAsyncLoads());
    for (const char* loaded : {"cartoon/fire.plist", "effect/5.plist", "ui/sheet.plist"})
        EXPECT_TRUE(frames->isSheetLoaded(loaded)) << loaded;
    ASSERT_NE(frames->getSpriteFrameByName("walk/1.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("walk/1.png")->getTexture(), frames->sheetTexture("cartoon/fire.plist"));
    EXPECT_EQ(preload->HeldCount(), 3u);
    // Held: the frames may go, the textures stay.
    gFun_ClearSpriteCache();
    EXPECT_FALSE(frames->isSheetLoaded("cartoon/fire.plist"));
    EXPECT_FALSE(frames->isSheetLoaded("ui/sheet.plist"));
    textures()->removeUnusedTextures();
    EXPECT_NE(textures()->textureForKey("cartoon/fire.png"), nullptr);
    preload->ReleaseAll();
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->textureForKey("cartoon/fire.png"), nullptr);
    preload->release();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/sheet.plist"));  // as the fixture keeps it
}

// A preload let go while its sheets are on their way gets no callback and asks for no more;
// one whose pictures are let go drops the sheets not added yet.
TEST_F(FormPicturePreloadTest, ASheetFramesPreloadLetGoAsksForNoMoreSheets) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile("ui/sheet.plist");
    for (bool releasedAll : {false, true}) {
        SCOPED_TRACE(releasedAll);
        FormPicturePreload* preload = FormPicturePreload::create();
        preload->retain();
        for (const char* sheet : {"cartoon/fire.plist", "effect/5.plist", "ui/sheet.plist"})
            preload->RequestSheetFrames(sheet);
        if (releasedAll) preload->ReleaseAll();
        preload->release();
        ASSERT_TRUE(finishAsyncLoads());
        EXPECT_FALSE(frames->isSheetLoaded("ui/sheet.plist"));
        frames->removeSpriteFramesFromFile("cartoon/fire.plist");
        frames->removeSpriteFramesFromFile("effect/5.plist");
        textures()->removeUnusedTextures();
        EXPECT_EQ(textures()->textureForKey("cartoon/fire.png"), nullptr);
        EXPECT_EQ(textures()->textureForKey("ui/sheet.png"), nullptr);
    }
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/sheet.plist"));  // as the fixture keeps it
}

// Held pictures are uploaded oldest first until the bytes asked for are spent, the last
// passing them; an upload lets the picture's pixels go, and an uploaded picture is not
// uploaded again.
TEST_F(FormPicturePreloadTest, UploadsAheadGoOldestFirstUntilTheirBytesAreSpent) {
    HeadlessRenderer h(64, 64);
    ASSERT_TRUE(h.ok());
    const std::vector<std::string> pictures = {"ui/HEAD.png", "ui/skill1.png", "ui/PLAIN.png"};
    // The bytes of each, as decoded.
    std::vector<size_t> size;
    for (const std::string& p : pictures) size.push_back(engine::Image::loadFile(UI_FIXTURES "/" + p)->data().size());
    const size_t a = size[0], ab = size[0] + size[1];
    struct Case {
        size_t bytes;
        size_t uploaded;  // of the three, oldest first
        size_t spent;
    };
    const Case cases[] = {
        {0, 0, 0},         {a - 1, 1, a},      {a, 1, a},         {a + 1, 2, ab},
        {ab - 1, 2, ab},   {ab, 2, ab},        {ab + 1, 3, ab + size[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        FormPicturePreload* preload = FormPicturePreload::create();
        preload->retain();
        for (const std::string& p : pictures) preload->RequestPicture(p);
        ASSERT_TRUE(finishAsyncLoads());
        ASSERT_EQ(preload->HeldCount(), 3u);
        EXPECT_EQ(preload->PendingUploads(), 3u);
        EXPECT_EQ(preload->UploadAhead(c.bytes), c.spent);
        EXPECT_EQ(preload->PendingUploads(), 3u - c.uploaded);
        for (size_t i = 0; i < pictures.size(); ++i) {
            engine::Texture2D* t = textures()->textureForKey(pictures[i]);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->name() != 0, i < c.uploaded) << pictures[i];
            EXPECT_EQ(t->pendingImage() == nullptr, i < c.uploaded) << pictures[i];
        }
        // The rest on a later frame; nothing twice.
        EXPECT_EQ(preload->UploadAhead(SIZE_MAX), a + size[1] + size[2] - c.spent);
        EXPECT_EQ(preload->PendingUploads(), 0u);
        EXPECT_EQ(preload->UploadAhead(SIZE_MAX), 0u);
        preload->ReleaseAll();
        preload->release();
        textures()->removeUnusedTextures();
    }
}

// Without a drawing backend nothing is uploaded and nothing is lost.
TEST_F(FormPicturePreloadTest, WithoutABackendUploadsAheadWait) {
    FormPicturePreload* preload = FormPicturePreload::create();
    preload->retain();
    preload->RequestPicture("ui/HEAD.png");
    ASSERT_TRUE(finishAsyncLoads());
    ASSERT_EQ(engine::RenderBackend::active(), nullptr);
    EXPECT_EQ(preload->UploadAhead(SIZE_MAX), 0u);
    EXPECT_EQ(preload->PendingUploads(), 1u);
    preload->ReleaseAll();
    preload->release();
}

}  // namespace
