// Desktop runner: starts the Java VM with the host jar, opens a window with an OpenGL ES 2
// context (or draws headless), feeds the mouse and keyboard in, and drives the engine's
// frames at 30 per second.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "DesktopSurface.h"
#include "FrameStats.h"
#include "InputScript.h"
#include "LiveFigures.h"
#include "MemoryMap.h"
#include "PlainScene.h"
#include "RunnerOptions.h"
#include "ScriptPlayer.h"
#include "WorldProbe.h"
#include "core/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/jni/JavaVmLauncher.h"
#include "engine/jni/JniHelper.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kHostClass = "com/tarnvale/duskmere/qv/Duskmere";
constexpr size_t kLongestFrames = 5;  // the frames the run reports at its end, longest first
constexpr size_t kLongestHolds = 5;   // and the script's steps that held it longest

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop.store(true); }

// Starts the VM with the host jar and its settings; the storage folder the host reports.
bool startHost(const host::RunnerOptions& o, std::string& storage) {
    // The host's Java work is small (extraction, patches, the login step): a heap that starts
    // small, the serial collector (no per-region tables and collector threads) and the quick
    // compiler alone keep the VM's resident share small beside the game's.
    std::vector<std::string> vm = {"-Xms8m", "-Xmx256m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1",
                                   "-Dfile.encoding=UTF-8"};
    if (!o.storage.empty()) vm.push_back("-Dduskmere.storage=" + o.storage);
    if (!o.archive.empty()) vm.push_back("-Dduskmere.archive=" + o.archive);
    vm.push_back("-Dduskmere.platformId=" + std::to_string(o.platformId));
    std::string error;
    if (!engine::JavaVmLauncher::start(o.hostJar, vm, error)) {
        engine::logf(engine::LogLevel::Error, "runner: cannot start the Java host: %s", error.c_str());
        return false;
    }
    engine::JniStaticMethod sdPath(kHostClass, "getSDPath", "()Ljava/lang/String;");
    if (!sdPath) {
        engine::logf(engine::LogLevel::Error, "runner: the host class is missing from %s", o.hostJar.c_str());
        return false;
    }
    storage = sdPath.callString().value_or("");
    engine::logf(engine::LogLevel::Info, "runner: storage folder %s", storage.c_str());
    return true;
}

// The engine's files (the user-default store) live beside the host's, in the storage folder.
void useStorageForEngineFiles(const std::string& storage) {
    if (storage.empty()) return;
    const std::string dir = storage + "/duskmere/";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) engine::logf(engine::LogLevel::Warn, "runner: cannot create %s: %s", dir.c_str(), ec.message().c_str());
    engine::FileUtils::getInstance()->setWritablePath(dir);
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Blocks of 128 KB and more (pictures, their GPU copies, decoded sheets) get mappings of
    // their own that go back to the system when freed. Left to itself, glibc raises that
    // bound after the first such block is freed, and later pictures land on the heap, whose
    // pages stay resident after the pictures are gone.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    host::RunnerOptions options;
    options.hostJar = DUSKMERE_HOST_JAR;
    options.archive = DUSKMERE_RES_ARCHIVE;
    std::string error;
    if (!host::parseRunnerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "duskmere: %s\n%s", error.c_str(), host::runnerUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(host::runnerUsage(), stdout);
        return 0;
    }
    // A script is read whole before anything starts: a bad line stops the run at once.
    host::InputScript script;
    if (!options.script.empty()) {
        if (!script.load(options.script, error)) {
            std::fprintf(stderr, "duskmere: %s\n", error.c_str());
            return 2;
        }
        const bool shots = std::any_of(script.steps().begin(), script.steps().end(),
                                       [](const host::ScriptStep& s) { return s.shot; });
        if (shots && options.shotDir.empty()) {
            std::fprintf(stderr, "duskmere: the script takes screenshots: --shot-dir is needed\n");
            return 2;
        }
        std::error_code ec;
        if (shots) std::filesystem::create_directories(options.shotDir, ec);
        if (ec) {
            std::fprintf(stderr, "duskmere: cannot create %s: %s\n", options.shotDir.c_str(), ec.message().c_str());
            return 2;
        }
        if (options.frames >= 0 && options.frames < script.lastFrame()) {
            std::fprintf(stderr, "duskmere: the script runs to frame %d, past --frames %d\n", script.lastFrame(),
                         options.frames);
            return 2;
        }
    }
    // A script counts frames: each frame moves the game's clock on by exactly one frame
    // interval however long it took, so a script plays alike on a quiet and on a busy machine
    // (the server, the host and the loader threads keep their own time). The clock starts at
    // the time of day, as the game's own tick does.
    const bool stepClock = !options.script.empty();
    if (stepClock) {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        engine::Clock::setManual(true, uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count()));
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::string storage;
    if (!startHost(options, storage)) return 1;
    useStorageForEngineFiles(storage);
    auto surface = host::DesktopSurface::open(options, error);
    if (!surface) {
        engine::logf(engine::LogLevel::Error, "runner: %s", error.c_str());
        return 1;
    }
    // Headless, a script plays to its end (its waits may take frames of their own).
    if (surface->headless() && options.frames < 0 && options.script.empty())
        options.frames = host::kDefaultHeadlessFrames;
    const bool untilScriptEnds = surface->headless() && !options.script.empty() && options.frames < 0;
    if (!options.mute) engine::AudioEngine::getInstance()->useDefaultDevice();

    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    director->setRenderer(&surface->renderer());
    director->setAnimationInterval(1.0 / 30.0);
    const engine::Color3B bg = host::PlainScene::kBackground;
    surface->renderer().setClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, 1.0f);
    host::useDesktopKeyboard([&surface](bool on) { surface->setTextInput(on); });
    // Pictures shipped beside the archive, shown before the first extraction ends.
    engine::FileUtils::getInstance()->setPackagedRoot(DUSKMERE_PACKAGED_PICTURES);
    AppDelegate app;
    host::useApplication(&app);  // a minimised window sends it to the background
    if (options.plain) {
        director->runWithScene(host::PlainScene::create());
    } else if (!app.applicationDidFinishLaunching()) {
        engine::logf(engine::LogLevel::Error, "runner: the client did not start");
        return 1;
    }

    using clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::microseconds(static_cast<int64_t>(director->getAnimationInterval() * 1e6));
    auto next = clock::now();
    int frame = 0;
    int rc = 0;
    host::ScriptPlayer player(script);
    host::WorldProbe probe;
    host::FrameStats stats;
    int lastLine = 0;  // the script's last step played, and its last shot: where a frame was
    std::string lastShot;
    for (;;) {
        const auto wallStart = clock::now();
        const double cpuStart = host::FrameStats::ThreadCpuMs();
        const bool open = surface->pollEvents(host::feedEngine);
        ++frame;
        // The script's steps of this frame go in as a person's would, before it is drawn.
        const std::vector<host::ScriptStep> due = player.Advance(probe);
        if (player.Failed()) {
            engine::logf(engine::LogLevel::Error, "runner: %s %s", options.script.c_str(), player.Error().c_str());
            rc = 1;
        }
        for (const host::ScriptStep& step : due) {
            lastLine = step.line;
            if (step.shot) continue;
            if (!step.target.empty())
                engine::logf(engine::LogLevel::Info, "runner: line %d touches the %s at (%.0f, %.0f)", step.line,
                             step.target.c_str(), step.event.x, step.event.y);
            if (step.event.kind == host::DesktopEvent::Kind::TouchBegan) {
                const std::string where = host::WorldProbe::OnMap(step.event.x, step.event.y);
                if (!where.empty())
                    engine::logf(engine::LogLevel::Info, "runner: line %d touch down at (%.0f, %.0f): %s", step.line,
                                 step.event.x, step.event.y, where.c_str());
            }
            host::DesktopEvent e = step.event;
            e.x *= static_cast<float>(options.width) / host::InputScript::kDesignWidth;
            e.y *= static_cast<float>(options.height) / host::InputScript::kDesignHeight;
            host::feedEngine(e);
        }
        const bool loadingBefore = host::WorldProbe::Loading();
        if (!stepClock) director->mainLoop();
        else if (director->isAnimating()) director->stepFrame();
        // A frame that ends under a loading screen it did not begin under put it up (a scene
        // switch, a map change): it belongs to the loading, and is reported apart.
        const bool switching = !loadingBefore && host::WorldProbe::Loading();
        const bool loading = loadingBefore || switching;
        const double wallMs = std::chrono::duration<double, std::milli>(clock::now() - wallStart).count();
        const double cpuMs = host::FrameStats::ThreadCpuMs() - cpuStart;
        std::string near;
        if (!options.script.empty()) {
            near = "line " + std::to_string(lastLine) + " to " + std::to_string(player.NextLine());
            if (!lastShot.empty()) near += ", after shot " + lastShot;
        }
        const double startSec = std::chrono::duration<double>(wallStart.time_since_epoch()).count();
        if (stats.Add(cpuMs, wallMs, loading, frame, near, startSec, switching))
            engine::logf(engine::LogLevel::Info, "runner: frame %d took %.1f ms (%.1f ms of CPU)", frame, wallMs, cpuMs);
        for (const host::ScriptStep& step : due) {
            if (!step.shot) continue;
            lastShot = step.shotName;
            // Names are checked by the parser (no separators), so the file stays in the folder.
            const std::string path = (std::filesystem::path(options.shotDir) / (step.shotName + ".png")).string();
            if (surface->renderer().saveScreenshot(path)) {
                engine::logf(engine::LogLevel::Info, "runner: screenshot %s (frame %d, resident %.0f MB, %.0f MB anonymous) in %s",
                             step.shotName.c_str(), frame, host::FrameStats::ResidentMB(),
                             host::FrameStats::AnonResidentMB(), path.c_str());
                host::MemoryMap memory;
                if (memory.ReadSelf())
                    engine::logf(engine::LogLevel::Info, "runner: resident at %s by owner: %s", step.shotName.c_str(),
                                 memory.Summary().c_str());
                engine::logf(engine::LogLevel::Info, "runner: forms open at %s: %s", step.shotName.c_str(),
                             host::WorldProbe::OpenForms().c_str());
                engine::logf(engine::LogLevel::Info, "runner: textures at %s: %zu alive, %.1f MB of pixels, %zu cached",
                             step.shotName.c_str(), engine::Texture2D::LiveCount(),
                             double(engine::Texture2D::LiveBytes()) / (1024.0 * 1024.0),
                             engine::TextureCache::getInstance()->size());
                engine::logf(engine::LogLevel::Info, "runner: live at %s: %s", step.shotName.c_str(),
                             host::LiveFigures::Read().Line().c_str());
            } else {
                engine::logf(engine::LogLevel::Error, "runner: cannot write the screenshot %s", path.c_str());
                rc = 1;
            }
        }
        // The last frame: asked for, or the window closed, or a signal came.
        const bool last = !open || g_stop.load() || (options.frames >= 0 && frame >= options.frames) ||
                          (untilScriptEnds && player.Done()) || player.Failed();
        // A window's frame is read back before it is presented.
        const bool shot = options.shotFrame > 0 ? frame == options.shotFrame : last;
        if (shot && !options.screenshot.empty() && !surface->renderer().saveScreenshot(options.screenshot)) {
            engine::logf(engine::LogLevel::Error, "runner: cannot write the screenshot %s", options.screenshot.c_str());
            rc = 1;
        }
        surface->present();
        if (last) break;
        next += frameTime;
        const auto now = clock::now();
        if (next < now - frameTime) next = now;  // far behind: start the schedule again
        std::this_thread::sleep_until(next);
    }
    engine::logf(engine::LogLevel::Info, "runner: %d frames", frame);
    engine::logf(engine::LogLevel::Info, "runner: frame times: %s", stats.Summary().c_str());
    for (const std::string& line : stats.Longest(kLongestFrames))
        engine::logf(engine::LogLevel::Info, "runner: frame times: longest %s", line.c_str());
    engine::logf(engine::LogLevel::Info, "runner: resident memory peak %.0f MB", host::FrameStats::PeakResidentMB());
    for (const host::ScriptPlayer::Hold& hold : player.LongestHolds(kLongestHolds))
        engine::logf(engine::LogLevel::Info, "runner: longest hold %d frames at line %d: %s (the limit is %d)",
                     hold.frames, hold.line, hold.what.c_str(), host::ScriptPlayer::kWaitLimitFrames);
    host::useApplication(nullptr);
    director->reset();  // scenes and their GL objects go before the surface does
    director->setRenderer(nullptr);
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::IMEDispatcher::getInstance()->setKeyboardHook(nullptr);
    return rc;
}
