#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "login/CreateRoleMenu.h"
#include "support/HeadlessRenderer.h"
#include "ui/CCtrlFrame.h"
#include "ui/CObjCartoon.h"
#include "ui/FormPicturePreload.h"

namespace {

bool Near(const Rgba& got, int r, int g, int b, int tolerance) {
    return std::abs(got[0] - r) <= tolerance && std::abs(got[1] - g) <= tolerance && std::abs(got[2] - b) <= tolerance;
}

TEST_F(LoginRoadTest, ScreenshotOfTheLoginSceneWaitingForTheGateway) {
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    LinkGeneratedPictures();
    const uint16_t closed = gate.Port();
    gate.Stop();  // nobody answers: the wait box stays
    WriteLines("[gate]\nindex=0\nip=127.0.0.1\nport=" + std::to_string(closed) + "\n");
    director()->setRenderer(h.renderer.get());
    Enter();
    stepFrames(3);
    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    director()->setRenderer(nullptr);
    ASSERT_TRUE(frame);
    // The box is centred: interface pixels (180, 160) to (780, 480), y down.
    auto at = [&](int x, int y) { return probe(*frame, x, 640 - 1 - y); };
    // Its plate, nearly opaque, as the picture has it at the same places.
    auto plate = [](int x, int y) { return ArtPixel("ui/BK_MESSAGEBOX.png", x - 180 - 300, y - 160 - 160); };
    const Rgba box = at(200, 300), boxArt = plate(200, 300);
    EXPECT_TRUE(Near(box, boxArt[0], boxArt[1], boxArt[2], 16)) << box[0] << "," << box[1] << "," << box[2];
    // No button where the OK button of a confirm box would be.
    const int bx = 180 + 250 + 65, by = 160 + 247 + 28;
    const Rgba noButton = at(bx, by), noButtonArt = plate(bx, by);
    EXPECT_TRUE(Near(noButton, noButtonArt[0], noButtonArt[1], noButtonArt[2], 16))
        << noButton[0] << "," << noButton[1] << "," << noButton[2];
    // Outside the box the backdrop's sky shows.
    const Rgba sky = at(60, 300);
    EXPECT_TRUE(Near(sky, 0x4F, 0x86, 0xC6, 16)) << sky[0] << "," << sky[1] << "," << sky[2];
}

TEST_F(LoginRoadTest, TheRoadsLaterFormPicturesAreDecodedAheadAndLetGoWithTheScene) {
    LinkGeneratedPictures();
    WriteDefaultLines();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    Enter();
    ASSERT_TRUE(finishAsyncLoads());
    // The role list's and the line chooser's backgrounds are there before their forms open,
    // and stay while other forms close.
    ASSERT_FALSE(Open("xuanjue"));
    ASSERT_FALSE(Open("xuanxian"));
    textures->removeUnusedTextures();
    EXPECT_NE(textures->textureForKey("ui/BK_XUANJUE.png"), nullptr);
    EXPECT_NE(textures->textureForKey("ui/BK_XUANXIAN.png"), nullptr);
    EXPECT_NE(textures->textureForKey("ui/BK_CHUANGJIAN.png"), nullptr);
    director()->replaceScene(engine::Scene::create());
    stepFrames(2);
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->textureForKey("ui/BK_XUANJUE.png"), nullptr);
    EXPECT_EQ(textures->textureForKey("ui/BK_XUANXIAN.png"), nullptr);
}

// An account without roles sees the intro before the creation form. Meanwhile the form's
// sixteen figure sheets come two at a time and are uploaded one a frame, with the form's own
// pictures, so that the frame opening the form loads no sheet and every figure of the
// carousel shows at once.
TEST_F(LoginRoadTest, TheCreationFormsFiguresLoadAndUploadWhileTheIntroPlays) {
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    LinkGeneratedPictures();
    WriteDefaultLines();
    GreetWithLine();
    director()->setRenderer(h.renderer.get());
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    ASSERT_TRUE(finishAsyncLoads());
    std::vector<std::string> sheets;
    for (int i = 0; i < CreateRoleMenu::kFigures; i++)
        for (int base : {1001, 3001}) sheets.push_back("skin/" + std::to_string(base + i) + "/1.plist");
    auto loaded = [&] {
        int n = 0;
        for (const std::string& s : sheets) n += frames->isSheetLoaded(s) ? 1 : 0;
        return n;
    };
    auto uploaded = [&] {
        int n = 0;
        for (const std::string& s : sheets)
            if (engine::Texture2D* t = frames->sheetTexture(s)) n += t->name() != 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(loaded(), 0);  // an account with roles never needs them

    ASSERT_TRUE(gate.Send(1, 4, Roles(0, 0)));
    ASSERT_TRUE(Frames([&] { return scene->introStartTick != 0; }));
    int wereLoaded = loaded(), wereUploaded = uploaded();
    for (int i = 0; i < 300 && (uploaded() < int(sheets.size()) || scene->pPreload->PendingUploads() > 0); ++i) {
        ASSERT_TRUE(textures->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        stepFrames(1);
        EXPECT_LE(loaded() - wereLoaded, 2) << "frame " << i;
        EXPECT_LE(uploaded() - wereUploaded, 1) << "frame " << i;
        wereLoaded = loaded();
        wereUploaded = uploaded();
    }
    ASSERT_EQ(uploaded(), int(sheets.size()));
    ASSERT_EQ(scene->pPreload->PendingUploads(), 0u);
    ASSERT_TRUE(Open("moving"));

    Click("moving", "tiaoguo");
    ASSERT_TRUE(Open("chuangjian"));
    stepFrames(1);
    EXPECT_EQ(frames->pendingAsync(), 0u);
    CCtrlFrame* carousel = scene->createMenu->frame;
    ASSERT_NE(carousel, nullptr);
    for (int i = 0; i < carousel->GetFPCnt(); i++)
        for (const char* figure : {"xingxiang", "xingxiang2"}) {
            const CObjCartoon* view = static_cast<const CObjCartoon*>(carousel->GetFPComp(i, figure)->pView);
            ASSERT_NE(view, nullptr) << i << figure;
            EXPECT_TRUE(view->waitSheet.empty()) << i << figure;
            EXPECT_NE(view->pAnimate, nullptr) << i << figure;
        }
    director()->setRenderer(nullptr);
}

// A registered account is a new one, without roles: its carousel's sheets are asked for from
// the registration's answer on, ahead of the line, the role list and an intro skipped at once.
TEST_F(LoginRoadTest, ANewAccountsCarouselSheetsAreAskedForFromItsRegistration) {
    LinkGeneratedPictures();
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    ASSERT_TRUE(finishAsyncLoads());
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    auto asked = [&] {
        const std::string first = "skin/1001/1.plist";
        return frames->isSheetLoading(first) || frames->isSheetLoaded(first);
    };
    gate.Send(1, 16, {3});  // refused: the account is not made
    ASSERT_TRUE(Frames([&] { return scene->lastResult == 3; }));
    EXPECT_FALSE(asked());
    gate.Send(1, 16, std::vector<uint8_t>(53, 0));
    ASSERT_TRUE(Frames([&] { return Open("denglu2"); }));
    EXPECT_TRUE(asked());
    EXPECT_LE(frames->pendingAsync(), size_t(FormPicturePreload::kSheetsOnTheirWay));
}

}  // namespace
