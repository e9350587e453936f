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

    // State 4 of the line: picture MB_QU5 (red) in "r1" at (344, 35), 40 x 40.
    EXPECT_TRUE(Near(At(*frame, "denglu2", 364, 55), rgba(0xE0, 0x40, 0x40, 255)));
    // The enter button's picture at (170, 120), 180 x 70 (probed away from its caption).
    EXPECT_TRUE(Near(At(*frame, "denglu2", 340, 180), rgba(0xD8, 0xA0, 0x20, 255)));
    // The line's name plate "5x.png" in "1n" at (184, 30), 150 x 50: one of its two colours.
    const Rgba plate = At(*frame, "denglu2", 186, 32);
    EXPECT_TRUE(Near(plate, rgba(0x9B, 0x78, 0x8C, 255)) || Near(plate, rgba(0xF0, 0xF0, 0xF0, 255)));
    // Above the panel nothing is drawn: the chooser stays closed.
    EXPECT_TRUE(Near(probe(*frame, 480, 600), rgba(0, 0, 0, 255)));
}

} // namespace
