#include "JourneyFixture.h"

#include "engine/storage/UserDefaults.h"

using namespace journey;

namespace {

// A tap on the big map walks to the point 5 big-map points further right and down (the
// margin of the touch area), at one eighth: from the map points the scripts touch, these
// goals, each the centre of its barrier cell and so the walk's last waypoint.
constexpr uint16_t kGoalBack[2] = {920, 1080};   // touched at 880, 1040
constexpr uint16_t kGoalEast[2] = {1048, 872};   // touched at 1008, 832
constexpr uint16_t kGoalEntry[2] = {296, 936};   // touched at 256, 896: where "hud" came in
// The music knob: a fifth of its track in "hud", four fifths in "settings".
constexpr int kHudVolume = 20, kSettingsVolume = 80;

size_t walksTo(const std::vector<FakeGameServer::Request>& moves, const uint16_t (&goal)[2]) {
    const std::vector<uint8_t> bytes = {uint8_t(goal[0]), uint8_t(goal[0] >> 8), uint8_t(goal[1]), uint8_t(goal[1] >> 8)};
    return size_t(std::count_if(moves.begin(), moves.end(), [&](const FakeGameServer::Request& r) { return r.payload == bytes; }));
}

// The music volume in the settings store of the runner's storage folder, -1 without one.
int storedMusic(const std::string& storage) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(storage, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() != engine::UserDefaults::kFileName) continue;
        engine::UserDefaults* defaults = engine::UserDefaults::getInstance();
        defaults->setFilePath(it->path().string());
        defaults->reload();
        const int value = defaults->getIntegerForKey("set_music", -1);
        defaults->setFilePath("");
        return value;
    }
    return -1;
}

// Back at the login: the login form shown, none of the game's forms left open.
void expectLogin(const std::string& forms, const std::string& shot) {
    EXPECT_NE((" " + forms + " ").find(" denglu "), std::string::npos) << shot << ": " << forms;
    for (const char* game : {"music", "main", "main6", "map", "team", "bigmap"})
        EXPECT_EQ((" " + forms + " ").find(std::string(" ") + game + " "), std::string::npos) << shot << ": " << forms;
}

// The most the second pass may hold above the first at one screenshot, figure by figure (the
// runner's "live at" line). A correct client comes back to what it held, give or take what the
// world around it changed (another quest's texts, chat lines, what was picked near the
// figure): repeated runs on a quiet and on a busy machine stayed within half of each margin.
// A leak adds its share once more with each pass: an item cell that keeps a node it made
// (75 more nodes in the hud run), view records never freed (33), an item record never freed
// (1) were each caught.
struct Margin {
    const char* figure;
    double most;
};
constexpr Margin kMargins[] = {
    {"heap", 2 * 1024 * 1024},  // bytes the sanitizer's allocator holds, less the storage kept for reuse
    {"textures", 10},
    {"texture bytes", 1024 * 1024},
    {"nodes", 32},
    {"view records", 4},
    {"items", 0},
    {"forms", 1},  // the target frame comes and goes with what is picked near the figure
};

// Every shot of both passes, its figures and its resident memory printed (the resident
// memory only as a figure: it follows the heap's history and the drivers' growth, not the
// client's). The second pass holds no more than the first, to the margins, at the shots
// given: those after the first pass has opened every window of the run once, since a first
// opening keeps what it decoded for the next (a window's pictures) and earlier shots of the
// second pass find it already there.
void expectNoGrowth(const std::string& log, const std::vector<std::string>& bounded) {
    const std::regex shotLine("runner: live at (\\S+): ");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), shotLine); it != std::sregex_iterator(); ++it) {
        const std::string shot = (*it)[1];
        if (shot.size() > kAgain.size() && shot.compare(shot.size() - kAgain.size(), kAgain.size(), kAgain) == 0) continue;
        const std::map<std::string, double> first = liveAt(log, shot), second = liveAt(log, shot + kAgain);
        const bool bound = std::find(bounded.begin(), bounded.end(), shot) != bounded.end();
        if (bound) ASSERT_FALSE(second.empty()) << shot;
        if (second.empty()) continue;
        std::string line;
        for (const Margin& m : kMargins) {
            const auto a = first.find(m.figure), b = second.find(m.figure);
            if (a == first.end() && b == second.end() && std::string(m.figure) == "heap") continue;  // no sanitizer
            ASSERT_NE(a, first.end()) << shot << ": " << m.figure;
            ASSERT_NE(b, second.end()) << shot << ": " << m.figure;
            if (bound)
                EXPECT_LE(b->second - a->second, m.most) << shot << ": " << m.figure << " " << a->second
                                                         << " in the first pass, " << b->second << " in the second";
            char figure[96];
            std::snprintf(figure, sizeof figure, "%s%s %.0f %+.0f", line.empty() ? "" : ", ", m.figure, a->second,
                          b->second - a->second);
            line += figure;
        }
        std::printf("live at %s%s: %s; resident %.0f MB %+.0f\n", shot.c_str(), bound ? " (bounded)" : "", line.c_str(),
                    residentAt(log, shot), residentAt(log, shot + kAgain) - residentAt(log, shot));
    }
    for (const std::string& shot : bounded) EXPECT_NE(log.find("runner: live at " + shot + ": "), std::string::npos) << shot;
}

} // namespace

void JourneyTest::CheckHudSettings(const std::string& hud) {
    // The radar opened the big map beside the main buttons; its tap walked the figure there,
    // once a pass.
    for (const std::string& suffix : {std::string(), kAgain}) {
        EXPECT_NE(FormsAt(hud, "bigmap" + suffix).find("bigmap"), std::string::npos) << FormsAt(hud, "bigmap" + suffix);
        // The knob's volume is kept; the back button left for the login.
        EXPECT_NE(FormsAt(hud, "music-volume" + suffix).find("music"), std::string::npos);
        expectLogin(FormsAt(hud, "login-back" + suffix), "login-back" + suffix);
    }
    EXPECT_EQ(walksTo(Requests(101, MP::kGroup, MP::CMD_MOVE), kGoalEntry), 2u);
    EXPECT_EQ(storedMusic(dir.file("storage")), kHudVolume);
    // The second pass of the whole stretch holds what the first held, from the settings,
    // the last window the stretch opens, to the login it returns to.
    expectNoGrowth(hud, {"settings", "music-volume", "login-back"});

    // The settings run plays the same steps twice, from the login with the remembered account
    // back to it: each pass walks east and back by the big map and sets the volume.
    const size_t logins = Requests(0, AP::kGroup, AP::CMD_ACCOUNT).size();
    const std::string run = Play("settings");
    ASSERT_FALSE(HasFailure());
    const auto accounts = Requests(0, AP::kGroup, AP::CMD_ACCOUNT);
    ASSERT_EQ(accounts.size(), logins + 2);
    for (size_t i = logins; i < accounts.size(); ++i)
        EXPECT_EQ(PacketReader(accounts[i].payload.data(), accounts[i].payload.size()).Text(0, AP::kAccountWidth), "walker01");
    const auto moves = Requests(101, MP::kGroup, MP::CMD_MOVE);
    EXPECT_EQ(walksTo(moves, kGoalEast), 2u);
    EXPECT_EQ(walksTo(moves, kGoalBack), 2u);
    EXPECT_EQ(storedMusic(dir.file("storage")), kSettingsVolume);
    for (const std::string& shot : {std::string("login-back"), "login-back" + kAgain}) expectLogin(FormsAt(run, shot), shot);

    // The second pass holds what the first held, from the settings to the login.
    expectNoGrowth(run, {"settings", "music-volume", "login-back"});
}
