#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "LineServer.h"
#include "MapGroup.h"
#include "ServerWorld.h"
#include "core/xnList.h"
#include "data/TableLoadList.h"
#include "engine/base/FileUtils.h"
#include "engine/resources/Image.h"
#include "login/AccountPacket.h"
#include "net/PacketReader.h"
#include "state/UserData.h"
#include "support/ChildProcess.h"
#include "support/HeadlessRenderer.h"
#include "support/ReadWholeFile.h"
#include "support/TempDir.h"
#include "world/MapBarrier.h"
#include "world/MapFindPath.h"
#include "world/MapPacket.h"

namespace journey {

using AP = AccountPacket;
namespace MP = MapPacket;

using Rgb = std::array<int, 3>;

inline Rgb pixel(const engine::Image& img, int x, int y) {
    uint8_t px[4] = {0, 0, 0, 0};
    img.pixelRGBA(x, y, px);
    return {px[0], px[1], px[2]};
}

inline bool near(const Rgb& got, const Rgb& want, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
}

// Pixels of a colour within a box of a screenshot.
inline int countNear(const engine::Image& img, int x0, int y0, int x1, int y1, const Rgb& want, int tolerance) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x)
            if (near(pixel(img, x, y), want, tolerance)) ++n;
    return n;
}

inline int distance(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Points of a 40-pixel grid over the whole screen in a colour, and nearer to it than to
// another colour that is close to it.
inline int gridNear(const engine::Image& img, const Rgb& want, const Rgb& other, int tolerance) {
    int n = 0;
    for (int y = 20; y < img.height(); y += 40)
        for (int x = 20; x < img.width(); x += 40) {
            const Rgb p = pixel(img, x, y);
            n += near(p, want, tolerance) && distance(p, want) < distance(p, other);
        }
    return n;
}

// The tint a component's "CaptionColor" gives its picture when it has none of its own.
constexpr Rgb kNoTint{255, 255, 255};

// The inner colours of a picture the build drew (see ArtInner) as a component of that tint
// draws them, once each, and how many inner pixels it has.
inline std::vector<Rgb> artColours(const std::string& picture, size_t* count = nullptr, const Rgb& tint = kNoTint) {
    auto img = engine::Image::loadFile(std::string(DUSKMERE_GENERATED_RES) + "/" + picture);
    std::vector<Rgb> colours;
    if (count) *count = 0;
    if (!img) return colours;
    const std::vector<Rgba> inner = ArtInner(picture, 0, 0, img->width(), img->height());
    if (count) *count = inner.size();
    for (const Rgba& c : inner) {
        const Rgb rgb{c[0] * tint[0] / 255, c[1] * tint[1] / 255, c[2] * tint[2] / 255};
        if (std::find(colours.begin(), colours.end(), rgb) == colours.end()) colours.push_back(rgb);
    }
    return colours;
}

// Pixels of a box of a screenshot in any of a picture's inner colours, each channel within 3.
inline int artPixels(const engine::Image& img, int x0, int y0, int x1, int y1, const std::string& picture,
                     const Rgb& tint = kNoTint) {
    const std::vector<Rgb> colours = artColours(picture, nullptr, tint);
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) {
            const Rgb p = pixel(img, x, y);
            n += std::any_of(colours.begin(), colours.end(), [&](const Rgb& c) { return near(p, c, 3); });
        }
    return n;
}

// The share of a picture that shows unscaled inside a box of a screenshot: its pixels there
// over the picture's inner pixels.
inline double artShare(const engine::Image& img, int x0, int y0, int x1, int y1, const std::string& picture) {
    size_t count = 0;
    artColours(picture, &count);
    return count ? double(artPixels(img, x0, y0, x1, y1, picture)) / double(count) : 0;
}

inline Rgb hex(unsigned v) { return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}; }

// The suffix of the screenshots of a script's second pass (the runner's "again").
inline const std::string kAgain = "-again";

// The last match of a pattern in a log, or an empty match.
inline std::smatch lastMatch(const std::string& log, const std::regex& pattern) {
    std::smatch last;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), pattern); it != std::sregex_iterator(); ++it)
        last = *it;
    return last;
}

// The resident memory the runner logged with a screenshot, in MB; -1 without the line.
inline double residentAt(const std::string& log, const std::string& shot) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex("runner: screenshot " + shot + " \\(frame \\d+, resident (\\d+) MB")))
        return -1;
    return std::stod(m[1]);
}

// The figures the runner logged as live at a screenshot, by name ("heap" in bytes, missing
// in a build without the address sanitizer, "textures", "nodes", "view records", ...); empty
// without the line.
inline std::map<std::string, double> liveAt(const std::string& log, const std::string& shot) {
    std::map<std::string, double> figures;
    std::smatch m;
    if (!std::regex_search(log, m, std::regex("runner: live at " + shot + ": ([^\\n]*)"))) return figures;
    const std::string line = m[1];
    const std::regex figure("([a-z][a-z ]*) (\\d+)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), figure); it != std::sregex_iterator(); ++it)
        figures[(*it)[1]] = std::stod((*it)[2]);
    return figures;
}

// The body colours of the eight playable figures (skins 1001..1008, tools/assetgen/res.manifest).
inline const unsigned kBodyColours[8] = {0xC83C32, 0xE0685A, 0x3260C8, 0x5A8CE6, 0x32A046, 0x5AC86E, 0x8C3CB4, 0xB464DC};
// The ground of the wolf valley and of the village (tools/assetgen/maps).
inline constexpr unsigned kValleyGround = 0x7C8F4E, kVillageGround = 0x6E9A4A;
// The tap of the walk across the map in first.script (design points).
inline constexpr int kTapX = 650, kTapY = 520;
// The forms the game scene shows over the world while no window is open; the target frame
// "mubiaotx" joins them once the client has selected something near the figure.
inline const char* const kPlayHud = "map tips main5 main7 team main4 liaotian2 gonggao1";

} // namespace journey

// Plays tools/journey's two runs with the desktop runner against a test server in this
// process on free ports (a copy of the resource archive names its gateway), on one
// storage folder and one fresh server store. Each later stretch of the journey is a member
// of its own file, played and checked after the runs before it.
class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(DUSKMERE_GENERATED_RES);
        fu->setPackagedRoot(DUSKMERE_ASSETS);
        // The server prices its goods, heals by its potions and serves its quests from the
        // client's own tables, as its standalone start does; once for the process.
        static const bool tablesLoaded = (LoadTableList(), true);
        (void)tablesLoaded;
        world.reset(new ServerWorld());
        world->SetQuiet(true);
        // The fuzz seeds of the game scene are cut from this record (tests/fuzz/make-world-seeds).
        if (const char* traffic = std::getenv("DUSKMERE_JOURNEY_TRAFFIC")) ASSERT_TRUE(world->RecordTraffic(traffic));
        std::filesystem::create_directories(dir.file("server"));
        ASSERT_TRUE(world->Store().Open(dir.file("server")));
        ASSERT_TRUE(world->LoadLines());
        // The fight ends the same however slowly the runner goes on a busy machine.
        world->AddDefaultGroups()->SetPacedFightBack(true);
        const std::string cfg = ReadWholeFile(std::string(DUSKMERE_ASSETS) + "/clientcfg.ini");
        const size_t g = cfg.find("greeting=");
        ASSERT_NE(g, std::string::npos);
        ASSERT_TRUE(world->Start(cfg.substr(g + 9, 4), true));
        // The archive's server list, its gateway (the first section) on the server's port.
        std::filesystem::create_directories(dir.file("archive"));
        std::filesystem::copy_file(DUSKMERE_RES_ARCHIVE, dir.file("archive/res.zip"));
        std::string servers = ReadWholeFile(std::string(DUSKMERE_ASSETS) + "/Servercfg.ini");
        const size_t port = servers.find("port=");
        ASSERT_NE(port, std::string::npos);
        servers.replace(port, servers.find('\n', port) - port, "port=" + std::to_string(world->Gateway()->Port()));
        std::ofstream(dir.file("archive/Servercfg.ini"), std::ios::binary) << servers;
        const ChildResult zip = runChild("/bin/sh", {"-c", "cd '" + dir.file("archive") + "' && zip -q res.zip Servercfg.ini"});
        ASSERT_TRUE(zip.finished);
        ASSERT_EQ(zip.exitCode, 0);
    }
    void TearDown() override {
        if (world) world->Stop();
        world.reset();
    }

    // The address sanitizer's quarantine of freed blocks grows the runner's resident memory
    // until it reaches its cap: with this cap (MB), which the login and the way into the valley
    // pass long before the first screenshot, the resident figures of two passes compare.
    static constexpr int kQuarantineMb = 64;
    // The most a run of the runner may take before it counts as hung: far beyond any run on a
    // busy machine, since every wait of a script ends a stuck run within its frame limit.
    static constexpr int kRunLimitMs = 1800000;
    // Prints the step that held a run's script longest: how far the run stayed from the
    // runner's wait limit (a figure, not a bound).
    static void PrintLongestHold(const std::string& run, const std::string& log) {
        std::smatch m;
        if (std::regex_search(log, m, std::regex("runner: longest hold ([^\\n]*)")))
            std::printf("%s: longest hold %s\n", run.c_str(), std::string(m[1]).c_str());
    }
    // One run of the runner with a script of tools/journey; its log.
    std::string Play(const std::string& run) {
        const std::string log = dir.file(run + ".log");
        const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=" +
                                std::to_string(kQuarantineMb) + "\" " + DUSKMERE_RUNNER + " --headless --mute --storage '" +
                                dir.file("storage") + "' --archive '" + dir.file("archive/res.zip") + "' --script '" +
                                DUSKMERE_JOURNEY + "/" + run + ".script' --shot-dir '" + dir.file("shots/" + run) + "' 2> '" +
                                log + "'";
        const ChildResult r = runChild("/bin/sh", {"-c", cmd}, kRunLimitMs);
        EXPECT_TRUE(r.finished) << run << " run hung";
        EXPECT_EQ(r.exitCode, 0) << ReadWholeFile(log);
        PrintLongestHold(run, ReadWholeFile(log));
        return ReadWholeFile(log);
    }
    std::unique_ptr<engine::Image> Shot(const std::string& run, const std::string& name) {
        auto img = engine::Image::loadFile(dir.file("shots/" + run + "/" + name + ".png"));
        EXPECT_TRUE(img) << name;
        if (img) {
            EXPECT_EQ(img->width(), 960);
            EXPECT_EQ(img->height(), 640);
        }
        return img;
    }
    std::vector<FakeGameServer::Request> Requests(int line, uint8_t group, uint8_t cmd) {
        std::vector<FakeGameServer::Request> out;
        LineServer* server = world->FindLine(line);
        if (!server) return out;
        for (const auto& r : server->Server().Requests())
            if (r.group == group && r.cmd == cmd) out.push_back(r);
        return out;
    }
    // The forms the runner logged open when it took a screenshot.
    static std::string FormsAt(const std::string& log, const std::string& shot) {
        std::smatch m;
        if (!std::regex_search(log, m, std::regex("runner: forms open at " + shot + ": ([^\\n]*)"))) return "(no line)";
        return m[1];
    }
    // The same without the target frame, which comes and goes with the client's selection.
    static std::string HudAt(const std::string& log, const std::string& shot) {
        return std::regex_replace(FormsAt(log, shot), std::regex(" mubiaotx\\b"), "");
    }

    // The stretch through the HUD and the windows ("hud"), played after "second".
    void CheckHudStretch();
    // Its last steps (JourneyHudSettings.cpp): the big map, the music volume, back to login,
    // and the second pass of the whole stretch, checked in the stretch's log.
    void CheckHudSettings(const std::string& hud);

    // Two runs of the runner at once, each on its own storage folder; false (with the
    // failures reported) when either hung or failed. Their logs are RUN.log.
    bool PlayPair(const std::string& runA, const std::string& storageA, const std::string& runB,
                  const std::string& storageB) {
        auto command = [&](const std::string& run, const std::string& storage) {
            return std::string(DUSKMERE_RUNNER) + " --headless --mute --storage '" + dir.file(storage) +
                   "' --archive '" + dir.file("archive/res.zip") + "' --script '" + DUSKMERE_JOURNEY + "/" + run +
                   ".script' --shot-dir '" + dir.file("shots/" + run) + "' 2> '" + dir.file(run + ".log") + "'";
        };
        const std::string both = command(runB, storageB) + " & b=$!; " + command(runA, storageA) + "; echo $? > '" +
                                 dir.file(runA + ".rc") + "'; wait $b; echo $? > '" + dir.file(runB + ".rc") + "'";
        const ChildResult r = runChild("/bin/sh", {"-c", both}, kRunLimitMs);
        EXPECT_TRUE(r.finished) << runA << " and " << runB << " hung";
        for (const std::string& run : {runA, runB}) PrintLongestHold(run, ReadWholeFile(dir.file(run + ".log")));
        EXPECT_EQ(ReadWholeFile(dir.file(runA + ".rc")), "0\n") << ReadWholeFile(dir.file(runA + ".log"));
        EXPECT_EQ(ReadWholeFile(dir.file(runB + ".rc")), "0\n") << ReadWholeFile(dir.file(runB + ".log"));
        return r.finished && ReadWholeFile(dir.file(runA + ".rc")) == "0\n" &&
               ReadWholeFile(dir.file(runB + ".rc")) == "0\n";
    }
    // The connection on which a role entered the game in a record of requests, 0 none.
    static int ConnectionOf(const std::vector<FakeGameServer::Request>& record, uint32_t roleId) {
        int found = 0;
        for (const auto& q : record) {
            if (q.group != journey::AP::kGroup || q.cmd != journey::AP::CMD_ENTER_GAME || q.payload.size() < 8) continue;
            PacketReader in(q.payload.data(), q.payload.size());
            if (in.U32(4) == roleId) found = q.connection;
        }
        return found;
    }

    // The social stretch (JourneySocial.cpp): the journey's player and a second client of
    // its own storage folder, both in the village at once, chat, befriend and team up.
    void CheckSocialStretch();
    // The dungeon stretch (JourneyDungeon.cpp): the same two players team up again, the
    // journey's player enters a dungeon as leader and the friend joins; both see the result.
    void CheckDungeonStretch();
    // The activity stretch (JourneyActivity.cpp): the player back alone claims the first
    // login gift and joins the all-day patrol from the activity list.
    void CheckActivityStretch();

    TempDir dir;
    std::unique_ptr<ServerWorld> world;
};
