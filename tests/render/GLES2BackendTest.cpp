/*
 * Drives the GLES2 backend through a HeadlessRenderer and judges it by pixels read back, texture
 * names and the backend's counters. The drawing tests share one path: beginFrame, addRect,
 * endFrame, readFrame, then a look at chosen pixels. The later tests follow a texture's life: a
 * name of 0 means it is not on the GPU, a pending image means its pixels still wait in memory, and
 * storage released by one texture can serve a later upload. The resource root sits on the
 * FileUtils singleton, so it outlives the test that sets it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/GLES2Backend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "support/HeadlessRenderer.h"
#include "support/TestClock.h"
#include "support/WaitFor.h"

namespace {

// Affine matrix with the 2 x 2 part first and the translation last; with it, the coordinates given
// to addRect are world pixels as they stand.
const float kIdentity[6] = {1, 0, 0, 1, 0, 0};

} // namespace

TEST(GLES2BackendTest, TexturedQuadDrawsWhereItStandsAndNothingOutside) {
    HeadlessRenderer h(64, 64);
    ASSERT_TRUE(h.ok());
    // Declared after h and so destroyed before it, while the renderer that drew the texture still
    // exists.
    engine::Texture2D red;
    std::vector<uint8_t> px(4 * 4 * 4);
    // Green and blue stay at the vector's zero fill. With alpha 255 the premultiplied and the
    // straight colour are the same.
    for (size_t i = 0; i < px.size(); i += 4) { px[i] = 255; px[i + 3] = 255; }
    ASSERT_TRUE(red.initWithRGBA(px.data(), 4, 4, true));
    const uint8_t white[4] = {255, 255, 255, 255};
    h.renderer->beginFrame();
    h.renderer->addRect(kIdentity, 16, 8, 32, 24, 0, 0, 1, 1, white, &red, nullptr, engine::BlendFunc::premultiplied());
    h.renderer->endFrame();
    auto frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    // World y is up, image rows go down: world (20, 10) is row 64 - 1 - 10.
    EXPECT_EQ(probe(*frame, 20, 10), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 31, 23), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 33, 10), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 20, 25), rgba(0, 0, 0, 255));
    // Column 15 is the last one left of the quad's edge at 16, so it keeps the clear colour,
    // opaque black by default.
    EXPECT_EQ(probe(*frame, 15, 10), rgba(0, 0, 0, 255));
    EXPECT_EQ(h.backend->drawCalls(), 1);
}

TEST(GLES2BackendTest, ClipHidesWhatLiesOutsideIt) {
    HeadlessRenderer h(64, 64);
    ASSERT_TRUE(h.ok());
    const uint8_t green[4] = {0, 255, 0, 255};
    h.renderer->beginFrame();
    // The clip is popped before endFrame, so a quad held back for batching must still be drawn
    // with the clip in force when it was added.
    h.renderer->pushClip({0, 0, 32, 64});
    // Without a texture the quad shows the vertex colour alone.
    h.renderer->addRect(kIdentity, 0, 0, 64, 64, 0, 0, 1, 1, green, nullptr, nullptr, engine::BlendFunc::premultiplied());
    h.renderer->popClip();
    h.renderer->endFrame();
    auto frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 31, 30), rgba(0, 255, 0, 255));
    // The clip's right edge is exclusive: column 31 is the last one drawn, and 32 keeps the clear
    // colour.
    EXPECT_EQ(probe(*frame, 32, 30), rgba(0, 0, 0, 255));
}

TEST(GLES2BackendTest, GreyProgramGreysAndKeepsAlpha) {
    HeadlessRenderer h(16, 16);
    ASSERT_TRUE(h.ok());
    engine::Texture2D t;
    const uint8_t px[4] = {200, 100, 50, 255};
    // With a single texel, the sampled colour is the same wherever the quad is probed.
    ASSERT_TRUE(t.initWithRGBA(px, 1, 1, true));
    const uint8_t tint[4] = {255, 0, 0, 255};  // ignored by the grey program
    h.renderer->beginFrame();
    h.renderer->addRect(kIdentity, 0, 0, 16, 16, 0, 0, 1, 1, tint, &t, engine::ShaderProgram::grey(),
                        engine::BlendFunc::disabled());
    h.renderer->endFrame();
    auto frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    // The sum is 59.8 + 58.7 + 5.7 = 124.2, and the added 0.5 makes the cast round. A red tint
    // applied before the weights would leave only 59.8, so the expected value also shows that the
    // tint is ignored.
    const int grey = int(0.299 * 200 + 0.587 * 100 + 0.114 * 50 + 0.5);  // 124
    uint8_t out[4];
    ASSERT_TRUE(frame->pixelRGBA(8, 8, out));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], grey, 2) << c;
    EXPECT_EQ(out[3], 255);
}

TEST(GLES2BackendTest, OpacityBlendsOverWhatIsBelow) {
    HeadlessRenderer h(16, 16);
    ASSERT_TRUE(h.ok());
    const uint8_t blue[4] = {0, 0, 255, 255};
    const uint8_t halfRed[4] = {128, 0, 0, 128};  // premultiplied red at half opacity
    h.renderer->beginFrame();
    h.renderer->addRect(kIdentity, 0, 0, 16, 16, 0, 0, 1, 1, blue, nullptr, nullptr, engine::BlendFunc::premultiplied());
    // Added second because it must blend over the blue. Premultiplied blending gives source +
    // destination * (1 - alpha): red is 128 + 0, and blue is 0 + 255 * (1 - 128/255) = 127.
    h.renderer->addRect(kIdentity, 0, 0, 8, 16, 0, 0, 1, 1, halfRed, nullptr, nullptr, engine::BlendFunc::premultiplied());
    h.renderer->endFrame();
    auto frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    uint8_t out[4];
    ASSERT_TRUE(frame->pixelRGBA(4, 8, out));
    EXPECT_NEAR(out[0], 128, 2);
    EXPECT_EQ(out[1], 0);
    EXPECT_NEAR(out[2], 127, 2);
    // The right half lies outside the second quad and keeps the blue unchanged.
    EXPECT_EQ(probe(*frame, 12, 8), rgba(0, 0, 255, 255));
}

TEST(GLES2BackendTest, BrokenShaderFallsBackToTheStandardProgram) {
    HeadlessRenderer h(8, 8);
    ASSERT_TRUE(h.ok());
    // Only the fragment source is broken; the vertex source is the engine's own.
    engine::ShaderProgram bad(engine::ShaderProgram::kPositionTextureColorVertex, "this is not glsl");
    EXPECT_FALSE(bad.link());
    const uint8_t white[4] = {255, 255, 255, 255};
    h.renderer->beginFrame();
    h.renderer->addRect(kIdentity, 0, 0, 8, 8, 0, 0, 1, 1, white, nullptr, &bad, engine::BlendFunc::premultiplied());
    h.renderer->endFrame();
    auto frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    // White differs from the black clear colour, so a quad that was skipped rather than drawn with
    // the fallback would fail here.
    EXPECT_EQ(probe(*frame, 4, 4), rgba(255, 255, 255, 255));
}

TEST(GLES2BackendTest, ScreenshotIsAReadablePng) {
    // Width and height differ, so swapping them in the file would show.
    HeadlessRenderer h(8, 4);
    ASSERT_TRUE(h.ok());
    h.renderer->setClearColor(0, 0, 1, 1);
    // A frame without quads still clears, which fills the picture with the clear colour.
    h.renderer->beginFrame();
    h.renderer->endFrame();
    std::string path = ::testing::TempDir() + "shot.png";
    ASSERT_TRUE(h.renderer->saveScreenshot(path));
    auto img = engine::Image::loadFile(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 8);
    EXPECT_EQ(img->height(), 4);
    EXPECT_EQ(probe(*img, 7, 3), rgba(0, 0, 255, 255));
    std::remove(path.c_str());
}

TEST(GLES2BackendTest, TexturesDrawAgainAfterALostContext) {
    engine::FileUtils::getInstance()->setResourceRoot(RENDER_FIXTURES);
    HeadlessRenderer h(16, 16);
    ASSERT_TRUE(h.ok());
    engine::TextureCache cache;
    engine::Texture2D* file = cache.addImage("pic/red.png");
    ASSERT_TRUE(file);
    // A file texture outside the cache: nobody reloads it, it reads its file when drawn.
    engine::Texture2D own;
    ASSERT_TRUE(own.initWithFile("pic/red.png"));
    const uint8_t white[4] = {255, 255, 255, 255};
    auto drawOnce = [&](engine::Texture2D* t) {
        h.renderer->beginFrame();
        h.renderer->addRect(kIdentity, 0, 0, 16, 16, 0, 0, 1, 1, white, t, nullptr, engine::BlendFunc::premultiplied());
        h.renderer->endFrame();
        return h.renderer->readFrame();
    };
    // The first round uploads both textures and drops their pixels, so after the context is lost
    // the picture can only come from the file again.
    for (engine::Texture2D* t : {file, &own}) {
        auto frame = drawOnce(t);
        ASSERT_TRUE(frame);
        EXPECT_EQ(probe(*frame, 8, 8), rgba(255, 0, 0, 255));
        EXPECT_FALSE(t->pendingImage());  // uploaded: the file's pixels are gone from memory
    }
    h.backend->contextRecreated();  // every GPU name is stale now
    EXPECT_EQ(file->name(), 0u);
    EXPECT_EQ(own.name(), 0u);
    // This reaches the cached texture only; the other one has to recover through its own draw
    // below.
    cache.reloadAllTextures();
    for (engine::Texture2D* t : {file, &own}) {
        auto frame = drawOnce(t);
        ASSERT_TRUE(frame);
        EXPECT_EQ(probe(*frame, 8, 8), rgba(255, 0, 0, 255));
        EXPECT_FALSE(t->pendingImage());
    }
}

TEST(GLES2BackendTest, ALoadAtOnceIsUploadedAtOnceAndAnAsynchronousOneOnItsFirstDraw) {
    engine::FileUtils::getInstance()->setResourceRoot(RENDER_FIXTURES);
    HeadlessRenderer h(16, 16);
    ASSERT_TRUE(h.ok());
    engine::TextureCache cache;
    engine::Texture2D* now = cache.addImage("pic/red.png");
    ASSERT_TRUE(now);
    const uint32_t name = now->name();
    EXPECT_NE(name, 0u);
    EXPECT_FALSE(now->pendingImage());  // its pixels went before the frame's next decode
    // Decoded on the loader and completed by a frame: still uploaded by the draw that needs it.
    cache.prefetchImage("pic/green.jpg");
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    // Finished decodes enter the cache here, so the wait for the loader comes first and the lookup
    // by key after.
    cache.update();
    engine::Texture2D* later = cache.textureForKey("pic/green.jpg");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->name(), 0u);
    EXPECT_TRUE(later->pendingImage());
    const uint8_t white[4] = {255, 255, 255, 255};
    h.renderer->beginFrame();
    h.renderer->addRect(kIdentity, 0, 0, 8, 16, 0, 0, 1, 1, white, now, nullptr, engine::BlendFunc::premultiplied());
    h.renderer->addRect(kIdentity, 8, 0, 8, 16, 0, 0, 1, 1, white, later, nullptr, engine::BlendFunc::premultiplied());
    h.renderer->endFrame();
    auto frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 4, 8), rgba(255, 0, 0, 255));
    // An unchanged name shows that the draw used the storage made at load time.
    EXPECT_EQ(now->name(), name);  // not uploaded a second time
    EXPECT_NE(later->name(), 0u);
    EXPECT_FALSE(later->pendingImage());
}

TEST(GLES2BackendTest, AnUploadOfTheSameSizeGoesIntoAReleasedTexturesStorageWhileItWaits) {
    TestClock clock;
    HeadlessRenderer h(16, 16);
    ASSERT_TRUE(h.ok());
    const uint8_t white[4] = {255, 255, 255, 255};
    auto make = [](int w, int ht, uint8_t r, uint8_t g) {
        std::vector<uint8_t> px(size_t(w) * ht * 4);
        for (size_t i = 0; i < px.size(); i += 4) { px[i] = r; px[i + 1] = g; px[i + 3] = 255; }
        auto* t = new engine::Texture2D;
        // EXPECT rather than ASSERT, since ASSERT returns void and this lambda returns a pointer.
        // The pixel vector dies on return, before the first draw, so the texture cannot depend on
        // it.
        EXPECT_TRUE(t->initWithRGBA(px.data(), w, ht, true));
        return t;
    };
    auto draw = [&](engine::Texture2D* t) {
        h.renderer->beginFrame();
        // Null gives an empty frame, which still runs the backend's work at the end of a frame.
        if (t) h.renderer->addRect(kIdentity, 0, 0, 16, 16, 0, 0, 1, 1, white, t, nullptr, engine::BlendFunc::premultiplied());
        h.renderer->endFrame();
        return h.renderer->readFrame();
    };
    engine::Texture2D* red = make(4, 4, 255, 0);
    draw(red);
    // The name is kept apart because the pointer must not be used after release.
    const uint32_t redName = red->name();
    ASSERT_NE(redName, 0u);
    red->release();
    EXPECT_EQ(h.backend->spareTextures(), 1u);
    // Another size does not take it; the same size does, and shows its own pixels.
    engine::Texture2D* wide = make(8, 4, 0, 0);
    draw(wide);
    EXPECT_NE(wide->name(), redName);
    EXPECT_EQ(h.backend->spareTextures(), 1u);
    engine::Texture2D* green = make(4, 4, 0, 255);
    auto frame = draw(green);
    ASSERT_TRUE(frame);
    EXPECT_EQ(green->name(), redName);
    EXPECT_EQ(probe(*frame, 8, 8), rgba(0, 255, 0, 255));
    EXPECT_EQ(h.backend->spareTextures(), 0u);
    // Not taken, a released texture waits its quiet time on the engine clock, and goes at the
    // end of the first frame after it.
    green->release();
    // A wait of exactly the quiet time is not yet over; the storage goes only once one more
    // millisecond has passed and another frame has ended.
    clock.advanceMs(engine::GLES2Backend::kSpareQuietMs);
    draw(nullptr);
    EXPECT_EQ(h.backend->spareTextures(), 1u);
    clock.advanceMs(1);
    draw(nullptr);
    EXPECT_EQ(h.backend->spareTextures(), 0u);
    wide->release();
}

TEST(GLES2BackendTest, ReleasedStorageBeyondItsLimitLetsTheOldestGo) {
    // Time is held by the test, so that spares leave because of the byte limit and not the quiet
    // time.
    TestClock clock;
    HeadlessRenderer h(16, 16);
    ASSERT_TRUE(h.ok());
    // Sheets of 1 MB: the limit's worth waits, and one more lets the first go.
    const int side = 512;
    // One sheet is 512 * 512 * 4 = 1048576 bytes, and the division gives how many fit within the
    // limit.
    const size_t limit = engine::GLES2Backend::kSpareBytes / (size_t(side) * side * 4);
    std::vector<uint8_t> px(size_t(side) * side * 4, 255);
    std::vector<engine::Texture2D*> sheets;
    // Runs to limit inclusive, making one sheet more than fits. None is released yet, so each
    // upload needs storage of its own.
    for (size_t i = 0; i <= limit; ++i) {
        auto* t = new engine::Texture2D;
        ASSERT_TRUE(t->initWithRGBA(px.data(), side, side, true));
        // Uploads without drawing a frame.
        h.backend->prepareTexture(t);
        ASSERT_NE(t->name(), 0u);
        sheets.push_back(t);
    }
    const uint32_t first = sheets[0]->name(), second = sheets[1]->name();
    for (size_t i = 0; i < limit; ++i) sheets[i]->release();
    EXPECT_EQ(h.backend->spareTextures(), limit);
    // The count stays at the limit because the storage of sheets[0], released first, makes room.
    // That leaves sheets[1] as the oldest, whose name the next upload must get.
    sheets[limit]->release();
    EXPECT_EQ(h.backend->spareTextures(), limit);
    // The next upload of that size takes the oldest left.
    auto* next = new engine::Texture2D;
    ASSERT_TRUE(next->initWithRGBA(px.data(), side, side, true));
    h.backend->prepareTexture(next);
    EXPECT_EQ(next->name(), second);
    EXPECT_NE(next->name(), first);
    next->release();
}

// Loads at once can leave their upload for later, while what they load is not drawn: the
// cache then uploads the textures still waiting a few at a time.
TEST(GLES2BackendTest, LoadsAtOnceCanLeaveTheirUploadToAFewAtATime) {
    HeadlessRenderer h(16, 16);
    ASSERT_TRUE(h.ok());
    engine::FileUtils::getInstance()->setResourceRoot(RENDER_FIXTURES);
    engine::TextureCache cache;
    // Set before the loads, since addImage would otherwise upload each picture as it loads.
    cache.setUploadAtOnce(false);
    std::vector<engine::Texture2D*> loaded;
    for (const char* name : {"pic/red.png", "pic/checker.png", "pic/green.jpg"}) {
        engine::Texture2D* t = cache.addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->name(), 0u) << name;
        loaded.push_back(t);
    }
    auto uploaded = [&] {
        size_t n = 0;
        // Counts a texture only when it has a GPU name and its pixels have left memory.
        for (engine::Texture2D* t : loaded) n += t->name() != 0 && !t->pendingImage();
        return n;
    };
    // The argument caps one call and the result is the number uploaded: three waiting textures go
    // as 2, then 1, then 0.
    EXPECT_EQ(cache.uploadPending(2), 2u);
    EXPECT_EQ(uploaded(), 2u);
    EXPECT_EQ(cache.uploadPending(2), 1u);
    EXPECT_EQ(uploaded(), 3u);
    EXPECT_EQ(cache.uploadPending(2), 0u);
    cache.setUploadAtOnce(true);
    // A picture not loaded before, because a cached one would already have its name and prove
    // nothing about the restored setting.
    engine::Texture2D* now = cache.addImage("skin/1003/1.pvr.ccz");
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->name(), 0u);
}
