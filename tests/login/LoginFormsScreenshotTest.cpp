#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "LoginWindowsFixture.h"
#include "engine/resources/Image.h"
#include "support/HeadlessRenderer.h"

namespace {

class LoginFormsScreenshotTest : public LoginWindowsTest {
protected:
    void TearDown() override {
        director()->setRenderer(nullptr);
        engine::FileUtils::getInstance()->setPackagedRoot(m_packaged);
        LoginWindowsTest::TearDown();
    }
    // A world pixel of an interface point of an open form.
    static Rgba At(const engine::Image& frame, const char* form, int x, int y) {
        DForm* f = Form(form);
        return probe(frame, f->nPosX + x, 640 - 1 - (f->nPosY + y));
    }
    static bool Near(const Rgba& a, const Rgba& b) {
        for (int i = 0; i < 4; ++i)
            if (std::abs(a[i] - b[i]) > 2) return false;
        return true;
    }
    std::string m_packaged = engine::FileUtils::getInstance()->getPackagedRoot();
};

TEST_F(LoginFormsScreenshotTest, ChosenLinePanelShowsTheLinesPictures) {
    HeadlessRenderer h(960, 640);
    if (!h.ok()) GTEST_SKIP() << "no headless GL";
    director()->setRenderer(h.renderer.get());
    engine::FileUtils::getInstance()->setPackagedRoot(DUSKMERE_GENERATED_RES);
    MakeWindows();
    scene->lineMenu->states->Add(reinterpret_cast<void*>(uintptr_t(202u << 16 | 4u)));
    scene->lineMenu->SetSelLine(202);
    Form("denglu2")->Open(1);
    stepFrames(3);
    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);

    // Each picture is probed where it is opaque, off the middle of its component.
    // State 4 of the line: picture MB_QU5 in "r1" at (344, 35), 40 x 40, by its edge.
    const Rgba state = ArtPixel("ui/MB_QU5.png", -14, 0);
    ASSERT_EQ(state[3], 255);
    EXPECT_TRUE(Near(At(*frame, "denglu2", 364 - 14, 55), state));
    // The enter button's picture at (170, 120), 180 x 70, away from its text.
    const Rgba enter = ArtPixel("ui/btn/denglu2_jr.png", 80, 25);
    ASSERT_EQ(enter[3], 255);
    EXPECT_TRUE(Near(At(*frame, "denglu2", 340, 180), enter));
    // The line's name plate "5x.png" in "1n" at (184, 30), 150 x 50, by its edge.
    const Rgba plate = ArtPixel("ui/5x.png", -70, -20);
    ASSERT_EQ(plate[3], 255);
    EXPECT_TRUE(Near(At(*frame, "denglu2", 189, 35), plate));
    // Above the panel nothing is drawn: the chooser stays closed.
    EXPECT_TRUE(Near(probe(*frame, 480, 600), rgba(0, 0, 0, 255)));
}

} // namespace
