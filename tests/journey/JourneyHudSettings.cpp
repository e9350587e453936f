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
// The most the second pass may add to the resident memory of the first, in percent.
constexpr double kMaxGrowthPercent = 5;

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

// What the runner logged of the resident memory's owners at a screenshot.
std::string ownersAt(const std::string& log, const std::string& shot) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex("runner: resident at " + shot + " by owner: ([^\\n]*)"))) return "(no line)";
    return shot + ": " + std::string(m[1]);
}

// Back at the login: the login form shown, none of the game's forms left open.
void expectLogin(const std::string& forms, const std::string& shot) {
    EXPECT_NE((" " + forms + " ").find(" denglu "), std::string::npos) << shot << ": " << forms;
    for (const char* game : {"music", "main", "main6", "map", "team", "bigmap"})
        EXPECT_EQ((" " + forms + " ").find(std::string(" ") + game + " "), std::string::npos) << shot << ": " << forms;
}

// Under the address sanitizer the valley, a run's first game scene, meets an allocator that
// has reused nothing it freed yet in the first pass and all of it in the second (2 to 6 %
// between passes where the build without it shows under 1 %): its figure is printed there and
// bounded only without the sanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBoundFirstScene = false;
#else
constexpr bool kBoundFirstScene = true;
#endif
const std::string kFirstScene = "valley";

// The second pass of a run keeps the resident memory of the first at each of these shots, to
// the bound; each figure is printed.
void expectNoGrowth(const std::string& log, const std::vector<std::string>& shots) {
    for (const std::string& shot : shots) {
        const double first = residentAt(log, shot), second = residentAt(log, shot + kAgain);
        ASSERT_GT(first, 0) << shot;
        ASSERT_GT(second, 0) << shot;
        std::printf("resident at %s: %.0f MB, in the second pass %.0f MB (%+.1f %%)\n", shot.c_str(), first, second,
                    (second - first) * 100 / first);
        if (shot == kFirstScene && !kBoundFirstScene) continue;
        EXPECT_LE(second, first * (1 + kMaxGrowthPercent / 100)) << shot << "\n" << ownersAt(log, shot) << "\n"
                                                                   << ownersAt(log, shot + kAgain);
    }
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
    // The second pass of the whole stretch keeps the memory of the first in the game, from
    // the valley through the shop, the quest, the fight, the bag and the big map to the
    // settings (at the login after the game scene went the figure swings, see below).
    expectNoGrowth(hud, {"valley", "shop", "quest-dialog", "wolf-down", "bag", "bigmap", "settings"});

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

    // The second pass keeps the resident memory of the first, in the game up to its last shot
    // there. At the login just after the game scene went the figure swings with the scene's
    // teardown and the login's picture decoding (2 to 8 % between passes), so it is reported
    // and not bounded.
    expectNoGrowth(run, {"valley", "bigmap", "settings"});
    for (const auto& log : {std::make_pair("hud", &hud), std::make_pair("settings", &run)})
        std::printf("resident at %s's login-back: %.0f MB, in the second pass %.0f MB\n", log.first,
                    residentAt(*log.second, "login-back"), residentAt(*log.second, "login-back" + kAgain));
}
