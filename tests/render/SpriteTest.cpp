/*
 * Follows sprite sheets from their property lists to cached frames, from frames to quad corners
 * and texture coordinates, and from there to the commands and pixels a renderer produces. Most
 * tests load a sheet into the shared SpriteFrameCache, look frames up by name, and then either
 * read a sprite's geometry directly or run a scene and step frames. The caches and the director
 * are singletons, so a renderer living on a test's stack has to be handed to the director and
 * taken back within the test. The asynchronous test instead drives the loader to its end before
 * looking at results. The last test needs no fixture and feeds text straight to the point and rect
 * parsers.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/PropertyList.h"
#include "RenderTest.h"

namespace {

class SpriteTest : public RenderTest {
protected:
    // The cache is shared by the whole process, and the exact size checks below hold only if it is
    // empty when a test starts.
    engine::SpriteFrameCache* frames() { return engine::SpriteFrameCache::getInstance(); }
};

} // namespace

TEST_F(SpriteTest, SheetFramesKeepRectOffsetRotationAndSourceSize) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1003/sheet.plist"));
    // The four are run/3/3, run/3/4, stand/0 and stand/1, which later tests look up by name.
    EXPECT_EQ(frames()->size(), 4u);
    engine::SpriteFrame* plain = frames()->getSpriteFrameByName("skin/1003/run/3/3.png");
    engine::SpriteFrame* turned = frames()->getSpriteFrameByName("skin/1003/run/3/4.png");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(turned);
    EXPECT_EQ(plain->getRect(), engine::Rect(0, 0, 20, 10));
    EXPECT_EQ(plain->getOffset(), engine::Vec2(2, -3));
    // The original size is larger than the 20 x 10 rect because transparent borders were trimmed;
    // the offset says where the trimmed part sits within it.
    EXPECT_EQ(plain->getOriginalSize(), engine::Size(30, 20));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_TRUE(turned->isRotated());
    // A turned frame's rect keeps the upright size, 10 x 24, although its pixels fill 24 x 10 in
    // the texture. Only the corner (20, 0) is in texture terms.
    EXPECT_EQ(turned->getRect(), engine::Rect(20, 0, 10, 24));
    // The texture named in the metadata, beside the sheet.
    EXPECT_EQ(plain->getTexture(), engine::TextureCache::getInstance()->textureForKey("skin/1003/sheet.png"));
    EXPECT_TRUE(frames()->getSpriteFrameByName("skin/1003/stand/1.png"));
}

TEST_F(SpriteTest, RemovingASheetTakesOutExactlyItsFrames) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1003/sheet.plist"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1004/named.plist"));
    engine::SpriteFrame* kept = frames()->getSpriteFrameByName("skin/1003/run/3/3.png");
    // Without this hold the frame could be freed with its sheet, and the count read after the
    // removal would touch a dead object.
    kept->retain();  // a sprite still shows it
    frames()->removeSpriteFramesFromFile("skin/1003/sheet.plist");
    EXPECT_FALSE(frames()->getSpriteFrameByName("skin/1003/run/3/3.png"));
    EXPECT_TRUE(frames()->getSpriteFrameByName("a.png"));
    // The one frame left is a.png from the second sheet, so removal went by the sheet's own names
    // and did not clear the cache.
    EXPECT_EQ(frames()->size(), 1u);
    EXPECT_FALSE(frames()->isSheetLoaded("skin/1003/sheet.plist"));
    // The cache has given up its hold, leaving just the one taken above, which the release ends.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

// A sheet asked for without waiting: read, parsed and decoded off the frame thread, then
// registered on it, once for every request; a missing sheet calls back with false, a target
// let go meanwhile is not called.
TEST_F(SpriteTest, AsynchronousSheetsArriveOnTheFrameThreadOnceForEveryRequest) {
    std::vector<std::pair<std::string, bool>> calls;
    engine::Node* keeper = engine::Node::create();
    keeper->retain();
    engine::Node* dropped = engine::Node::create();
    dropped->retain();
    // The callback keeps a reference to calls, so the vector has to outlive every request; who
    // points at a string literal and stays valid.
    auto record = [&calls](const char* who) { return [&calls, who](bool ok) { calls.push_back({who, ok}); }; };
    frames()->addSpriteFramesAsync("skin/1003/sheet.plist", keeper, record("first"));
    frames()->addSpriteFramesAsync("skin/1003/sheet.plist", nullptr, record("second"));
    frames()->addSpriteFramesAsync("skin/1003/sheet.plist", dropped, record("dropped"));
    frames()->addSpriteFramesAsync("skin/none.plist", nullptr, record("missing"));
    dropped->release();  // only the request holds it now
    EXPECT_TRUE(calls.empty());  // never inside the call
    EXPECT_FALSE(frames()->isSheetLoaded("skin/1003/sheet.plist"));
    EXPECT_TRUE(frames()->isSheetLoading("skin/1003/sheet.plist"));
    // Pending work is counted by sheet and not by request: three requests share sheet.plist and
    // the fourth is for the missing one, giving 2.
    EXPECT_EQ(frames()->pendingAsync(), 2u);
    ASSERT_TRUE(finishAsyncLoads());
    // The missing sheet answers first although it was asked for last, while the two callers of the
    // same sheet keep their order. The dropped target has no entry.
    const std::vector<std::pair<std::string, bool>> expected = {{"missing", false}, {"first", true}, {"second", true}};
    EXPECT_EQ(calls, expected);
    // A request holds its target until it is answered; a count of 1 means that hold was returned
    // and only the test's own remains.
    EXPECT_EQ(keeper->getReferenceCount(), 1u);
    engine::SpriteFrame* plain = frames()->getSpriteFrameByName("skin/1003/run/3/3.png");
    ASSERT_TRUE(plain);
    // Cached as the synchronous path would have.
    EXPECT_EQ(plain->getTexture(), engine::TextureCache::getInstance()->textureForKey("skin/1003/sheet.png"));
    // Loaded already: the callback still comes at a later frame.
    calls.clear();
    frames()->addSpriteFramesAsync("skin/1003/sheet.plist", keeper, record("again"));
    EXPECT_TRUE(calls.empty());
    // Cancelling has to silence the callback and also give back the request's hold on keeper,
    // which the count below confirms.
    frames()->cancelAsync(keeper);
    ASSERT_TRUE(finishAsyncLoads());
    EXPECT_TRUE(calls.empty());  // cancelled
    EXPECT_EQ(keeper->getReferenceCount(), 1u);
    keeper->release();
}

TEST_F(SpriteTest, MalformedFramesAreSkippedAndMissingSheetsFail) {
    // The second size in bad.png is not numeric, so that entry is skipped while its neighbour
    // still loads. good.png gives nothing but a rect, so a frame can do without offset, source
    // size and rotation.
    const char xml[] = R"(<plist><dict><key>frames</key><dict>
        <key>bad.png</key><dict><key>frame</key><string>{{1,2},{oops}}</string></dict>
        <key>good.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string></dict>
      </dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
    engine::PlistValue sheet;
    std::string error;
    // The length leaves out the terminating null that sizeof counts.
    ASSERT_TRUE(engine::PlistValue::parse(xml, sizeof xml - 1, sheet, error)) << error;
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage("pic/red.png");
    // The texture is passed in, so the sheet's metadata need not name one.
    ASSERT_TRUE(frames()->addSpriteFramesWithDictionary(sheet, tex, "inline"));
    EXPECT_FALSE(frames()->getSpriteFrameByName("bad.png"));
    ASSERT_TRUE(frames()->getSpriteFrameByName("good.png"));
    EXPECT_EQ(frames()->getSpriteFrameByName("good.png")->getRect(), engine::Rect(1, 2, 3, 4));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("skin/none.plist"));
    // 13 is the full length of the text; parsing fails because the elements are never closed.
    EXPECT_FALSE(engine::PlistValue::parse("<plist><dict>", 13, sheet, error));
}

TEST_F(SpriteTest, TrimmedAndRotatedFramesMapToTheRightQuad) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1003/sheet.plist"));
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("skin/1003/run/3/3.png");
    ASSERT_TRUE(s);
    // The sprite takes the untrimmed size, so swapping trimmed frames does not shift its anchor or
    // layout.
    EXPECT_EQ(s->getContentSize(), engine::Size(30, 20));
    // local receives left, bottom, right, top. uv receives four u, v pairs in the order bottom
    // left, bottom right, top left, top right.
    float local[4], uv[8];
    ASSERT_TRUE(s->quadGeometry(local, uv));
    // Centred in the 30 x 20 box, then moved by the offset (2, -3).
    EXPECT_FLOAT_EQ(local[0], 7); EXPECT_FLOAT_EQ(local[1], 2);
    // Left is (30 - 20) / 2 + 2 = 7 and bottom is (20 - 10) / 2 - 3 = 2; adding the 20 x 10 rect
    // gives 27 and 12.
    EXPECT_FLOAT_EQ(local[2], 27); EXPECT_FLOAT_EQ(local[3], 12);
    // The sheet is 64 x 32 and v grows downwards, so the sprite's bottom edge reads v = 10 / 32
    // and its top edge v = 0.
    const float plainUV[8] = {0, 10.f / 32, 20.f / 64, 10.f / 32, 0, 0, 20.f / 64, 0};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], plainUV[i]) << i;
    s->setFlippedX(true);  // mirrors the offset and the picture
    ASSERT_TRUE(s->quadGeometry(local, uv));
    // With the offset mirrored, left is (30 - 20) / 2 - 2 = 3, and the left corners now read the
    // rect's right edge.
    EXPECT_FLOAT_EQ(local[0], 3);
    EXPECT_FLOAT_EQ(uv[0], 20.f / 64);

    engine::Sprite* r = engine::Sprite::createWithSpriteFrameName("skin/1003/run/3/4.png");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isTextureRectRotated());
    EXPECT_EQ(r->getContentSize(), engine::Size(10, 24));
    ASSERT_TRUE(r->quadGeometry(local, uv));
    EXPECT_FLOAT_EQ(local[2] - local[0], 10);
    EXPECT_FLOAT_EQ(local[3] - local[1], 24);
    // In the texture it covers 24 x 10 pixels from (20, 0).
    const float left = 20.f / 64, right = 44.f / 64, top = 0, bottom = 10.f / 32;
    // The picture is stored a quarter turn clockwise. Moving right along the sprite therefore runs
    // down the texture, and moving up runs right, so the sprite's top left corner reads the
    // texture's top right one.
    const float turnedUV[8] = {left, top, left, bottom, right, top, right, bottom};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], turnedUV[i]) << i;
}

TEST_F(SpriteTest, ChangingFrameTextureProgramAndOpacityReachesTheCommands) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1003/sheet.plist"));
    // The renderer owns the backend through its unique_ptr; this raw pointer is for looking at the
    // recorded quads and is valid only while the renderer lives.
    auto* backend = new engine::NullRenderBackend;
    engine::Renderer renderer{std::unique_ptr<engine::RenderBackend>(backend)};
    director()->setRenderer(&renderer);
    engine::Scene* scene = runScene();
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("skin/1003/run/3/3.png");
    ASSERT_TRUE(s);
    scene->addChild(s);
    engine::Sprite* empty = engine::Sprite::create();
    scene->addChild(empty);  // draws nothing
    stepFrames(1);
    ASSERT_EQ(backend->quads().size(), 1u);
    // A sprite that was given no program leaves the field null in its command.
    EXPECT_EQ(backend->quads()[0].program, nullptr);

    engine::SpriteFrame* other = frames()->getSpriteFrameByName("skin/1003/stand/1.png");
    s->setSpriteFrame(other);
    EXPECT_TRUE(s->isFrameDisplayed(other));
    EXPECT_EQ(s->getContentSize(), engine::Size(8, 8));
    s->setShaderProgram(engine::ShaderProgram::grey());
    s->setOpacity(128);
    stepFrames(1);
    // Still one quad after a second frame: the backend's list covers the latest frame and does not
    // build up.
    ASSERT_EQ(backend->quads().size(), 1u);
    const auto& q = backend->quads()[0];
    EXPECT_EQ(q.program, engine::ShaderProgram::grey());
    EXPECT_EQ(q.color[3], 128);
    EXPECT_EQ(q.color[0], 128);  // premultiplied by the opacity
    // The first frame's right edge was at 20 / 64, so this value shows that the command took the
    // new frame's rect.
    EXPECT_FLOAT_EQ(q.v[3].u, 16.f / 64);

    engine::Texture2D* jpg = engine::TextureCache::getInstance()->addImage("pic/green.jpg");
    s->setTexture(jpg);
    EXPECT_EQ(s->getTexture(), jpg);
    // Setting a texture also chooses the blend function. The sheet's colours were premultiplied,
    // while this picture needs straight blending.
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::straight());
    // The renderer is a local, so the director must let go of it before the test returns.
    director()->setRenderer(nullptr);
}

TEST_F(SpriteTest, BatchNodeTakesOnlySpritesOfItsTexture) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1003/sheet.plist"));
    engine::Texture2D* sheet = engine::TextureCache::getInstance()->textureForKey("skin/1003/sheet.png");
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(sheet);
    ASSERT_TRUE(batch);
    batch->addChild(engine::Sprite::createWithSpriteFrameName("skin/1003/stand/0.png"));
    batch->addChild(engine::Sprite::create("pic/red.png"));
    batch->addChild(engine::Node::create());
    // Only stand/0 gets in: the red sprite uses another texture and the plain node is not a
    // sprite.
    EXPECT_EQ(batch->getChildrenCount(), 1u);
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsDelay) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1003/sheet.plist"));
    engine::Scene* scene = runScene();
    std::vector<engine::SpriteFrame*> list = {frames()->getSpriteFrameByName("skin/1003/stand/0.png"),
                                              frames()->getSpriteFrameByName("skin/1003/stand/1.png"),
                                              frames()->getSpriteFrameByName("skin/1003/run/3/3.png")};
    engine::Animation* anim = engine::Animation::createWithSpriteFrames(list, 0.1f);  // 3 frames a frame each
    anim->setRestoreOriginalFrame(true);
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("skin/1003/run/3/4.png");
    scene->addChild(s);
    // One step now lasts exactly one animation delay, so the first step ends on list[1], list[0]
    // having had its time from 0 to 0.1.
    director()->setAnimationInterval(0.1);
    engine::Animate* animate = engine::Animate::create(anim);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    s->runAction(animate);
    stepFrames(1);
    EXPECT_TRUE(s->isFrameDisplayed(list[1]));
    stepFrames(1);
    EXPECT_TRUE(s->isFrameDisplayed(list[2]));
    stepFrames(1);  // done: the original frame comes back
    EXPECT_TRUE(s->isRunning());
    // The rotation flag tells the restored run/3/4 from run/3/3, the upright frame that was shown
    // last.
    EXPECT_TRUE(s->isTextureRectRotated());
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(SpriteTest, RedSpriteDrawsWhereItStandsInAScreenshot) {
    HeadlessRenderer h(64, 64);
    ASSERT_TRUE(h.ok());
    engine::Scene* scene = runDrawnScene(h, 64, 64);
    engine::Sprite* red = engine::Sprite::create("pic/red.png");  // 8 x 4
    ASSERT_TRUE(red);
    red->setPosition(20, 30);
    red->setScale(2);  // 16 x 8 around (20, 30)
    scene->addChild(red);
    stepFrames(1);
    // The pixels are read while the renderer is still installed, and the checks then work on the
    // copy.
    auto frame = h.renderer->readFrame();
    director()->setRenderer(nullptr);
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 20, 30), rgba(255, 0, 0, 255));
    // The sprite covers x 12 to 28 and y 26 to 34. This probe and the next sit just inside
    // opposite corners; the last three lie just outside the right, top and left edges.
    EXPECT_EQ(probe(*frame, 13, 27), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 27, 33), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 29, 30), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 20, 35), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 11, 30), rgba(0, 0, 0, 255));
}

TEST_F(SpriteTest, SpritesOfOneSheetDrawInOneCall) {
    HeadlessRenderer h(64, 64);
    ASSERT_TRUE(h.ok());
    engine::Scene* scene = runDrawnScene(h, 64, 64);
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("skin/1003/sheet.plist"));
    // The turned frame is included because rotation changes only texture coordinates and must not
    // break the batch.
    for (const char* name : {"skin/1003/stand/0.png", "skin/1003/stand/1.png", "skin/1003/run/3/4.png"}) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
        s->setPosition(32, 32);
        scene->addChild(s);
    }
    stepFrames(1);
    EXPECT_EQ(h.backend->drawCalls(), 1);
    scene->addChild(engine::Sprite::create("pic/red.png"));  // another texture: a second call
    stepFrames(1);
    // The count is for the latest frame: a running total would be 3 here.
    EXPECT_EQ(h.backend->drawCalls(), 2);
}

TEST(PlistTextTest, PointsAndRectsReadAsTheirBracedPatternsWithSpacesAnywhere) {
    const struct {
        const char* text;
        bool ok;
        float x, y, w, h;
    } rects[] = {
        {"{{2,4},{64,96}}", true, 2, 4, 64, 96},
        {" { { -1.5 , +2 } , { 1e2 , .5 } } ", true, -1.5f, 2, 100, 0.5f},
        {"{{2,4},{64,96", true, 2, 4, 64, 96},  // nothing checked past the last number
        {"{{2,4},{64}}", false, 0, 0, 0, 0},
        {"{{2,4}{64,96}}", false, 0, 0, 0, 0},
        {"{{+-2,4},{64,96}}", false, 0, 0, 0, 0},
        {"{{x,4},{64,96}}", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : rects) {
        SCOPED_TRACE(c.text);
        float x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(engine::parsePlistRect(c.text, x, y, w, h), c.ok);
        // A refused text makes no promise about the outputs, so they are left unchecked.
        if (!c.ok) continue;
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        EXPECT_FLOAT_EQ(w, c.w);
        EXPECT_FLOAT_EQ(h, c.h);
    }
    // Starting at 7 exposes a parse that reports success without writing its results.
    float x = 7, y = 7;
    EXPECT_TRUE(engine::parsePlistPoint("{ 3 ,-4 }", x, y));
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, -4);
    // As with rects, a missing closing brace is accepted once both numbers are read, but the
    // opening brace and the second number are required.
    EXPECT_TRUE(engine::parsePlistPoint("{3,4", x, y));
    EXPECT_FALSE(engine::parsePlistPoint("{3}", x, y));
    EXPECT_FALSE(engine::parsePlistPoint("3,4", x, y));
}
