#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "engine/resources/Image.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

std::array<int, 4> pixel(const engine::Image& img, int x, int y) {
    uint8_t px[4] = {0, 0, 0, 0};
    img.pixelRGBA(x, y, px);
    return {px[0], px[1], px[2], px[3]};
}

TEST(RunnerTest, HeadlessRunStopsAfterItsFramesAndWritesAScreenshot) {
    TempDir dir;
    const std::string shot = dir.file("last.png");
    const ChildResult r = runChild(DUSKMERE_RUNNER, {"--headless", "--mute", "--frames", "4", "--size", "320x200", "--storage",
                                                     dir.file("storage"), "--screenshot", shot});
    ASSERT_TRUE(r.started);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    auto img = engine::Image::loadFile(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 320);
    EXPECT_EQ(img->height(), 200);
    // The plain scene: a panel in the middle over the background (rows top first).
    EXPECT_EQ(pixel(*img, 230, 125), (std::array<int, 4>{51, 61, 92, 255}));
    EXPECT_EQ(pixel(*img, 5, 5), (std::array<int, 4>{20, 23, 36, 255}));
    // The bar at the panel's lower left has started to fill: the frames ran its action.
    EXPECT_EQ(pixel(*img, 97, 109), (std::array<int, 4>{230, 158, 46, 255}));
    EXPECT_EQ(pixel(*img, 315, 195), (std::array<int, 4>{20, 23, 36, 255}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("storage")));  // the host was asked for it
}

TEST(RunnerTest, BadOptionsEndWithUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frames", "-3"}, {"--size", "10x10"}, {"--size", "800"}, {"--frames"}, {"--no-such-option"}}) {
        const ChildResult r = runChild(DUSKMERE_RUNNER, args);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 2) << args[0];
    }
}

TEST(RunnerTest, MissingHostJarIsAClearFailure) {
    TempDir dir;
    const ChildResult r = runChild(DUSKMERE_RUNNER, {"--headless", "--frames", "1", "--host-jar", dir.file("none.jar"),
                                                     "--storage", dir.file("storage")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
}

} // namespace
