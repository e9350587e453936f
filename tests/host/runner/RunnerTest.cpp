#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/resources/Image.h"
#include "support/ChildProcess.h"
#include "support/ReadWholeFile.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

std::array<int, 4> pixel(const engine::Image& img, int x, int y) {
    uint8_t px[4] = {0, 0, 0, 0};
    img.pixelRGBA(x, y, px);
    return {px[0], px[1], px[2], px[3]};
}

TEST(RunnerTest, HeadlessRunStopsAfterItsFramesAndWritesAScreenshot) {
    TempDir dir;
    const std::string shot = dir.file("last.png");
    const ChildResult r = runChild(DUSKMERE_RUNNER, {"--headless", "--mute", "--plain", "--frames", "4", "--size", "320x200", "--storage",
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

// A virtual X display for the window path: the server names its display on a pipe once
// it takes clients.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the server writes to fd 3
        std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid > 0 && poll(&p, 1, 20000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(RunnerTest, WindowRunDrawsTheSameSceneIntoAnSdlWindow) {
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    TempDir dir;
    const std::string shot = dir.file("window.png");
    const ChildResult r = runChild(DUSKMERE_RUNNER,
                                   {"--window", "--mute", "--plain", "--frames", "4", "--size", "320x200", "--storage",
                                    dir.file("storage"), "--screenshot", shot},
                                   180000,
                                   // No session bus: without an address the bus library forks a launcher
                                   // from the video init, and a fork taken while the VM's threads hold the
                                   // sanitizer's allocator lock hangs the child for good.
                                   {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                                    "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir.file("no-bus")});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0);  // --window: 1 had no window opened
    auto img = engine::Image::loadFile(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 320);
    EXPECT_EQ(img->height(), 200);
    EXPECT_EQ(pixel(*img, 230, 125), (std::array<int, 4>{51, 61, 92, 255}));
    EXPECT_EQ(pixel(*img, 5, 5), (std::array<int, 4>{20, 23, 36, 255}));
}

TEST(RunnerTest, WindowInsistedOnWithoutADisplayFails) {
    TempDir dir;
    const ChildResult r = runChild(DUSKMERE_RUNNER, {"--window", "--mute", "--frames", "1", "--storage", dir.file("s")},
                                   180000, {"DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
}

TEST(RunnerTest, BadOptionsEndWithUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frames", "-3"}, {"--frames", "0"}, {"--size", "10x10"}, {"--size", "800"}, {"--frames"}, {"--no-such-option"},
             {"--window", "--headless"}}) {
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

namespace {

bool near(const std::array<int, 4>& got, const std::array<int, 4>& want, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

TEST(RunnerTest, FirstStartExtractsThenReachesTheLoginScene) {
    TempDir dir;
    const std::string shot = dir.file("shots/extract.png");
    const std::string log = dir.file("run.log");
    // However long the host takes to extract on a busy machine, the run waits for the login
    // scene (its form waits for a gateway, and none listens here).
    writeText(dir.file("start.script"), "3 shot extract\n4 wait login\n");
    const std::string cmd = std::string(DUSKMERE_RUNNER) + " --headless --mute --script " + dir.file("start.script") +
                            " --shot-dir " + dir.file("shots") + " --storage " + dir.file("storage") + " 2> " + log;
    const ChildResult r = runChild("/bin/sh", {"-c", cmd});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << ReadWholeFile(log);
    const std::string out = ReadWholeFile(log);
    const size_t extract = out.find("11111UnZip");
    const size_t done = out.find("11111PreLoginSceneOK");
    const size_t login = out.find("login: scene entered");
    ASSERT_NE(extract, std::string::npos) << out;
    ASSERT_NE(done, std::string::npos) << out;
    ASSERT_NE(login, std::string::npos) << out;
    EXPECT_LT(extract, done);
    EXPECT_LT(done, login);
    EXPECT_TRUE(std::filesystem::exists(dir.file("storage") + "/duskmere/res/ui/LOADBAR.png"));

    // Frame 3 is the extraction screen: the sky behind, the bar's back plate at a fifth of the height.
    auto img = engine::Image::loadFile(shot);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 960);
    ASSERT_EQ(img->height(), 640);
    EXPECT_TRUE(near(pixel(*img, 5, 300), {0x4F, 0x86, 0xC6, 255}, 8));
    EXPECT_TRUE(near(pixel(*img, 680, 640 - 128), {0x2A, 0x26, 0x20, 255}, 8));
}

} // namespace

namespace {

TEST(RunnerTest, ScriptTouchesMoveTheMarkAndItsNamedScreenshotShowsIt) {
    TempDir dir;
    const std::string script = dir.file("touch.script");
    // Design points (960x640) scaled onto a 320x200 view: (96,64) is (32,20), (480,128) is (160,40).
    writeText(script,
              "# a drag across the plain scene\n"
              "2 down 96 64\n"
              "3 move 480 128\n"
              "3 up 480 128\n"
              "4 shot dragged\n");
    const ChildResult r = runChild(DUSKMERE_RUNNER, {"--headless", "--mute", "--plain", "--size", "320x200", "--storage",
                                                     dir.file("storage"), "--script", script, "--shot-dir", dir.file("shots")});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0);
    auto img = engine::Image::loadFile(dir.file("shots/dragged.png"));
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 320);
    ASSERT_EQ(img->height(), 200);
    // The mark (12x12, centred on the touch) followed the move; where the touch went down
    // shows the background again.
    EXPECT_EQ(pixel(*img, 160, 40), (std::array<int, 4>{240, 240, 240, 255}));
    EXPECT_EQ(pixel(*img, 165, 45), (std::array<int, 4>{240, 240, 240, 255}));
    EXPECT_EQ(pixel(*img, 32, 20), (std::array<int, 4>{20, 23, 36, 255}));
    // Headless with a script and no frame count: the run ends with the script's last frame,
    // so no other file was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("shots")), std::filesystem::directory_iterator()), 1);
}

// A script's frames each move the game's clock on by one frame interval, however long they
// take: the plain scene's bar, which fills its 128 points in 3 s, has filled 46 intervals'
// worth (65 points, give or take the edge pixel) at frame 46 on a quiet and a busy machine.
TEST(RunnerTest, AScriptsFramesEachMoveTheClockOnByOneInterval) {
    TempDir dir;
    writeText(dir.file("fill.script"), "46 shot fill\n");
    const ChildResult r = runChild(DUSKMERE_RUNNER, {"--headless", "--mute", "--plain", "--size", "320x200", "--storage",
                                                     dir.file("storage"), "--script", dir.file("fill.script"), "--shot-dir",
                                                     dir.file("shots")});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0);
    auto img = engine::Image::loadFile(dir.file("shots/fill.png"));
    ASSERT_TRUE(img);
    const std::array<int, 4> bar{230, 158, 46, 255};
    constexpr int kBarLeft = 96;
    int filled = 0;
    while (filled < 128 && pixel(*img, kBarLeft + filled, 109) == bar) ++filled;
    EXPECT_GE(filled, 64);
    EXPECT_LE(filled, 66);
}

TEST(RunnerTest, BadOrMissingScriptStopsTheRunNamingTheLine) {
    TempDir dir;
    writeText(dir.file("bad.script"), "1 down 10 10\n\n2 jump 3 3\n");
    writeText(dir.file("shots.script"), "1 shot a\n");
    writeText(dir.file("long.script"), "9 key enter\n");
    struct Case {
        std::string args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--script " + dir.file("bad.script"), "line 3: unknown step \"jump\""},
        {"--script " + dir.file("none.script"), "cannot read the script"},
        {"--script " + dir.file("shots.script"), "--shot-dir is needed"},
        {"--frames 8 --script " + dir.file("long.script"), "runs to frame 9, past --frames 8"},
    };
    for (const Case& c : cases) {
        const std::string log = dir.file("run.log");
        const std::string cmd = std::string(DUSKMERE_RUNNER) + " --headless --mute --plain --storage " + dir.file("storage") +
                                " " + c.args + " 2> " + log;
        const ChildResult r = runChild("/bin/sh", {"-c", cmd});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(ReadWholeFile(log).find(c.message), std::string::npos) << ReadWholeFile(log);
    }
    // Nothing started: the host was never asked for its storage folder.
    EXPECT_FALSE(std::filesystem::exists(dir.file("storage")));
}

} // namespace
