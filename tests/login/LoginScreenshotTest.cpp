#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "LoginRoadFixture.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessRenderer.h"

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

}  // namespace
