/*
 * Draws a rich text view off screen and probes single pixels to show where pictures flow and what
 * clipping hides. ResetChildren lays the runs out, stepFrames draws them, and readFrame returns
 * the image to probe. A second frame with clipping off shows pixels that were black before.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/DisplayGlobals.h"
#include "support/HeadlessRenderer.h"
#include "ui/CSpecialText.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ViewTest.h"

namespace {

const int kW = 120, kH = 160;

class RichTextScreenshotTest : public ViewTest {
protected:
    void SetUp() override {
        director()->setFrameSize(engine::Size(kW, kH));
        ViewTest::SetUp();
        g_nDFScreenWidth = kW;
        g_nDFScreenHeight = kH;
    }
    void TearDown() override {
        // The director was given a bare pointer to a renderer owned by the test body, so it is
        // dropped before the base teardown runs.
        director()->setRenderer(nullptr);
        ViewTest::TearDown();
        director()->setFrameSize(engine::Size(960, 640));
    }
};

}  // namespace

TEST_F(RichTextScreenshotTest, PicturesFlowIntoLinesAndDrawOnlyInsideTheView) {
    HeadlessRenderer h(kW, kH);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());

    SpecialTextCenter m;
    for (int i = 0; i < 6; i++) m.AddSText(i, 1, false, "ui/HEAD.png", 255, 255, 255);   // yellow 20 x 20
    m.AddSText(9, 1, false, "ui/none.png", 255, 255, 255);   // missing: takes no room
    CSpecialText* v = CSpecialText::create(&m, false);
    v->setContentSize(engine::Size(50, 30));
    v->setPosition(10, 130);
    // The view's position is its top left corner, while the rectangle starts at the bottom: 130 -
    // 30 = 100.
    v->SetRealRect(engine::Rect(10, 100, 50, 30));
    scene->addChild(v);
    v->ResetChildren();
    // Three pictures reach the right edge (x 60 >= 10 + 50); the fourth starts a line 23 lower.
    EXPECT_EQ(static_cast<STextObj*>(m.pListSText->pItems[3])->nLineY, -23);

    stepFrames(1);
    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 15, 125), rgba(255, 255, 0, 255));   // first picture
    EXPECT_EQ(probe(*frame, 55, 125), rgba(255, 255, 0, 255));   // third picture, inside the view
    // The third picture covers x 50..70, but the view ends at 60.
    EXPECT_EQ(probe(*frame, 65, 125), rgba(0, 0, 0, 255));       // its right part is clipped
    // The second line starts at y = 130 - 23 = 107 and reaches down to 87, so the view's bottom
    // edge at 100 cuts through it.
    EXPECT_EQ(probe(*frame, 15, 104), rgba(255, 255, 0, 255));   // second line, top part
    EXPECT_EQ(probe(*frame, 15, 95), rgba(0, 0, 0, 255));        // below the view: clipped

    v->bClip = false;
    stepFrames(1);
    frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 65, 125), rgba(255, 255, 0, 255));
    EXPECT_EQ(probe(*frame, 15, 95), rgba(255, 255, 0, 255));
}
