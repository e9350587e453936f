#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"
#include "ui/CObjProgress.h"
#include "ui/CObjSSprite.h"
#include "ui/DComponent.h"
#include "ui/ViewTest.h"

namespace {

const int kW = 240, kH = 160;

// Views drawn through the headless GLES2 backend, placed as a form layer places them: the
// form's top-left corner at the top of the screen, each view at its component's
// alignment point (x / pix, -y / pix).
class ViewScreenshotTest : public ViewTest {
protected:
    void SetUp() override {
        director()->setFrameSize(engine::Size(kW, kH));
        ViewTest::SetUp();
        g_nDFScreenWidth = kW;
        g_nDFScreenHeight = kH;
        form = engine::Node::create();
        form->setPosition(engine::Vec2(0, kH));
        scene->addChild(form);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        ViewTest::TearDown();
        director()->setFrameSize(engine::Size(960, 640));
    }
    DComponent& Comp(const char* name, uint8_t type, int x, int y, int w, int h) {
        DComponent& c = ViewTest::Comp(name, type);
        c.SetPos(x, y, 0);
        c.nW = w;
        c.nH = h;
        c.byAlignX = c.byAlignY = 0;
        return c;
    }
    void Place(engine::Node* view, DComponent& c) {
        form->addChild(view, c.nOrder);
        view->setPosition(engine::Vec2(float(c.GetAlignmentX() / g_nDFScreenPix), float(-c.GetAlignmentY() / g_nDFScreenPix)));
    }

    engine::Node* form = nullptr;
};

}  // namespace

TEST_F(ViewScreenshotTest, SpriteAndProgressBarDrawWhereTheirComponentsAre) {
    HeadlessRenderer h(kW, kH);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());

    DComponent& icon = Comp("icon", COMPONENT_SSPR, 20, 30, 32, 32);
    icon.SetViewSpr("BT_KG.png");  // a red 32 x 32 frame
    Place(CObjSSprite::create(&icon), icon);
    DComponent& grey = Comp("sel", COMPONENT_SSPR, 100, 30, 16, 16);
    grey.SetViewSpr("BT_SEL.png");  // a blue 16 x 16 frame, shown disabled
    grey.SetEnable(false);
    Place(CObjSSprite::create(&grey), grey);
    DComponent& hp = Comp("hp", COMPONENT_PROGRESS, 20, 120, 200, 20);
    hp.SetViewSpr("BAR_HP.png");  // a green 200 x 20 bar
    hp.SetProgress(25, 100, " ");  // a blank label keeps the bar clear of glyphs
    Place(CObjProgress::create(&hp), hp);

    stepFrames(1);
    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    // Interface y runs down from the top: the icon covers world y 160-62 .. 160-30.
    EXPECT_EQ(probe(*frame, 21, kH - 31), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 51, kH - 61), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 19, kH - 40), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 40, kH - 29), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 53, kH - 40), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 40, kH - 63), rgba(0, 0, 0, 255));

    Rgba g = probe(*frame, 108, kH - 38);
    EXPECT_NEAR(g[0], 29, 2);  // 0.114 x 255: the grey shader ignores the hue
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);

    // A quarter of the bar, from its left end: world x 20 .. 70, y 20 .. 40.
    EXPECT_EQ(probe(*frame, 22, 30), rgba(0, 255, 0, 255));
    EXPECT_EQ(probe(*frame, 68, 22), rgba(0, 255, 0, 255));
    EXPECT_EQ(probe(*frame, 72, 30), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 200, 30), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 40, 42), rgba(0, 0, 0, 255));

    hp.SetProgress(100, 100, " ");
    icon.SetLock(true);  // darkens the tint to half
    stepFrames(1);
    frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 200, 30), rgba(0, 255, 0, 255));
    Rgba locked = probe(*frame, 30, kH - 40);
    EXPECT_NEAR(locked[0], 127, 2);
    EXPECT_EQ(locked[1], 0);
}
