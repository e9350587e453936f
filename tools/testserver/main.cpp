// testserver: the gateway and game lines of "Servercfg.ini" on 127.0.0.1, for `make run`.
//   testserver --res DIR --data DIR [--built-res DIR] [--greeting ABCD] [--port-file FILE]
//              [--free-ports] [--quiet] [--paced-fights] [--deadly-monsters] [--strike-prompts]
//              [--role ACCOUNT:LINE [--role-level N] [--role-place MAP:X:Y] [--role-gold N]
//               [--role-diamonds N] [--role-country-of ACCOUNT:LINE] [--role-job N] [--role-item BASE:COUNT[:PLACE]]...
//               [--role-mount BASE]... [--role-life-skill SKILL:VIGOR]]...
//              [--new-role-level N] [--quiz-running] [--team-loot] [--broadcast SECONDS]
//              [--bet-cell N] [--traffic FILE] [--answer-delay GROUP/CMD:MS]
// --res is the resource tree whose "Servercfg.ini" names the lines (each listens on its own
// port; --free-ports takes free ports instead); --built-res is the build's generated tree
// (the maps' barrier grids), looked in after it. --data is the folder of the store (created
// when missing; an existing store is used as it is). The gateway's port is printed and, with
// --port-file, written to that file once every line listens. --paced-fights lets monsters
// strike back once per attack they survive instead of on the server's clock (a replayed
// journey); --deadly-monsters makes a monster's blow kill and leaves the dead role where it
// fell until it asks to be revived (a stretch that shows death); --strike-prompts raises the
// strike prompt on a role's first attack on a monster that survives it. --role sets, in the store
// and before any line listens, the level, the kept place, the gold and with --role-diamonds
// the diamonds of the account's one role on that line (a later stretch of a replayed
// journey), with --role-country-of the
// country of another account's one role, with --role-job its job (1 to 4), and with each
// --role-item an item of its stored bag: BASE:COUNT into the bag, BASE:COUNT:bank into the
// warehouse, BASE:DURABILITY:wornN worn in slot N in place of what it wears, and with each
// --role-mount one more mount of that base, and with --role-life-skill its life skill (0 none,
// 1 to 8) and crafting energy; each --role takes the --role- options that follow it.
// --new-role-level is the level of the roles created while the server runs.
// --quiz-running runs the world quiz now: its activity can be joined whatever the time, and
// joining starts it. --team-loot makes monsters killed by a role in a team drop loot for the
// team's roll. --broadcast sends everyone in the game a war message and a system notice every
// SECONDS (1 to 3600). --bet-cell makes the betting machine stop on that cell of its ring (1 to
// 24) at every start, so a bet on the cell's ore kind wins. --traffic appends every packet sent to FILE, the record the game
// scene's fuzz seeds are cut from (tests/fuzz/make-world-seeds). --answer-delay answers the
// request GROUP/CMD (e.g. 50/33, a dungeon's entry) MS milliseconds (1 to 60000) after it came,
// the connection's later requests waiting behind it, as a slow line does.
// Runs until SIGINT or SIGTERM.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "BroadcastGroup.h"
#include "LineServer.h"
#include "MapGroup.h"
#include "RewardGroup.h"
#include "ServerWorld.h"
#include "StoreKeeper.h"
#include "data/TableLoadList.h"
#include "engine/base/FileUtils.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
    std::fputs("usage: testserver --res DIR --data DIR [--built-res DIR] [--greeting ABCD] [--port-file FILE] "
               "[--free-ports] [--quiet] [--paced-fights] [--deadly-monsters] [--strike-prompts] [--role ACCOUNT:LINE [--role-level N] "
               "[--role-place MAP:X:Y] [--role-gold N] [--role-diamonds N] [--role-country-of ACCOUNT:LINE] [--role-job N] "
               "[--role-item BASE:COUNT[:bank|:wornN]]... [--role-mount BASE]... [--role-life-skill SKILL:VIGOR]]... [--new-role-level N] "
               "[--quiz-running] [--team-loot] [--broadcast SECONDS] [--bet-cell N] [--traffic FILE] [--answer-delay GROUP/CMD:MS]\n",
               stderr);
    return 2;
}

// "欢迎来到测试服务器|账号与角色保存在服务器的数据目录里|祝你玩得愉快"
const char kFirstNotice[] =
    "\xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd\xb2\xe2\xca\xd4\xb7\xfe\xce\xf1\xc6\xf7|\xd5\xcb\xba\xc5\xd3\xeb\xbd\xc7\xc9\xab"  // 欢迎来到测试服务器|账号与角色
    "\xb1\xa3\xb4\xe6\xd4\xda\xb7\xfe\xce\xf1\xc6\xf7\xb5\xc4\xca\xfd\xbe\xdd\xc4\xbf\xc2\xbc\xc0\xef|\xd7\xa3\xc4\xe3"  // 保存在服务器的数据目录里|祝你
    "\xcd\xe6\xb5\xc3\xd3\xe4\xbf\xec";  // 玩得愉快

}  // namespace

int main(int argc, char** argv) {
    std::string res, data, builtRes, greeting, portFile, traffic;
    bool freePorts = false, quiet = false, pacedFights = false, deadlyMonsters = false, strikePrompts = false, quiz = false,
         teamLoot = false;
    int broadcastSeconds = 0;
    uint8_t betCell = 0;
    ServerWorld::AnswerDelay answerDelay;
    // One order a --role, each with at least one --role- option after it.
    std::vector<StoreKeeper::Order> orders;
    bool ordered = true;
    int newRoleLevel = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--free-ports") {
            freePorts = true;
            continue;
        }
        if (arg == "--quiet") {
            quiet = true;
            continue;
        }
        if (arg == "--paced-fights") {
            pacedFights = true;
            continue;
        }
        if (arg == "--quiz-running" || arg == "--team-loot") {
            (arg == "--quiz-running" ? quiz : teamLoot) = true;
            continue;
        }
        if (arg == "--deadly-monsters" || arg == "--strike-prompts") {
            (arg == "--deadly-monsters" ? deadlyMonsters : strikePrompts) = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--res") res = value;
        else if (arg == "--data") data = value;
        else if (arg == "--built-res") builtRes = value;
        else if (arg == "--greeting") greeting = value;
        else if (arg == "--port-file") portFile = value;
        else if (arg == "--traffic") traffic = value;
        else if (arg == "--role") {
            orders.emplace_back();
            if (!ordered || !StoreKeeper::ParseRole(value, orders.back())) return usage();
            ordered = false;
        } else if (arg == "--role-level" || arg == "--role-place" || arg == "--role-gold" || arg == "--role-diamonds" ||
                   arg == "--role-country-of" || arg == "--role-job" || arg == "--role-item" ||
                   arg == "--role-mount" || arg == "--role-life-skill") {
            if (orders.empty()) return usage();
            StoreKeeper::Order& o = orders.back();
            const bool read = arg == "--role-level"        ? StoreKeeper::ParseLevel(value, o)
                              : arg == "--role-place"      ? StoreKeeper::ParsePlace(value, o)
                              : arg == "--role-gold"       ? StoreKeeper::ParseGold(value, o)
                              : arg == "--role-diamonds"   ? StoreKeeper::ParseDiamonds(value, o)
                              : arg == "--role-country-of" ? StoreKeeper::ParseCountryOf(value, o)
                              : arg == "--role-job"        ? StoreKeeper::ParseJob(value, o)
                              : arg == "--role-mount"      ? StoreKeeper::ParseMount(value, o)
                              : arg == "--role-life-skill" ? StoreKeeper::ParseLifeSkill(value, o)
                                                           : StoreKeeper::ParseItem(value, o);
            if (!read) return usage();
            ordered = true;
        } else if (arg == "--answer-delay") {
            ServerWorld::AnswerDelay delay;
            if (!ServerWorld::ParseAnswerDelay(value, &delay)) return usage();
            answerDelay = delay;
        } else if (arg == "--broadcast") {
            if (!BroadcastGroup::ParseSeconds(value, &broadcastSeconds)) return usage();
        } else if (arg == "--bet-cell") {
            if (!RewardGroup::ParseBetCell(value, &betCell)) return usage();
        } else if (arg == "--new-role-level") {
            StoreKeeper::Order levels;
            if (!StoreKeeper::ParseLevel(value, levels)) return usage();
            newRoleLevel = levels.level;
        } else return usage();
    }
    if (res.empty() || data.empty() || (!greeting.empty() && greeting.size() != 4) || !ordered) return usage();
    if (::mkdir(data.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "testserver: cannot make the data folder %s\n", data.c_str());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    engine::FileUtils::getInstance()->setResourceRoot(res);
    if (!builtRes.empty()) engine::FileUtils::getInstance()->setPackagedRoot(builtRes);
    // The client's own tables: item bases, shop goods and equipment rules answer the requests.
    LoadTableList();

    ServerWorld world;
    world.SetQuiet(quiet);
    if (!traffic.empty() && !world.RecordTraffic(traffic)) {
        std::fprintf(stderr, "testserver: cannot write %s\n", traffic.c_str());
        return 1;
    }
    world.SetNewRoleLevel(uint8_t(newRoleLevel));
    world.SetKeepRequests(false);  // a session may last for hours
    if (!world.Store().Open(data)) return 1;
    for (const StoreKeeper::Order& order : orders) {
        std::string said;
        const bool kept = StoreKeeper::Apply(world.Store(), order, said);
        std::fprintf(kept ? stdout : stderr, "testserver: %s\n", said.c_str());
        if (!kept) return 1;
    }
    if (world.Store().Notice(0).empty()) world.Store().SetNotice(0, kFirstNotice);
    if (!world.LoadLines()) {
        std::fprintf(stderr, "testserver: %s/Servercfg.ini names no gateway line\n", res.c_str());
        return 1;
    }
    MapGroup* map = world.AddDefaultGroups();
    map->SetPacedFightBack(pacedFights);
    map->SetDeadlyMonsters(deadlyMonsters);
    map->SetStrikePrompts(strikePrompts);
    world.SetQuizRunning(quiz);
    world.SetTeamLoot(teamLoot);
    world.SetBetCell(betCell);
    world.SetAnswerDelay(answerDelay);
    if (broadcastSeconds > 0)
        world.AddGroup(std::unique_ptr<ProtocolGroup>(new BroadcastGroup(world.Roster(), broadcastSeconds)));
    if (!world.Start(greeting, freePorts)) return 1;
    const unsigned port = world.Gateway()->Port();
    std::printf("testserver: gateway listening on 127.0.0.1:%u\n", port);
    std::fflush(stdout);
    if (!portFile.empty()) {
        const std::string part = portFile + ".part";
        FILE* f = std::fopen(part.c_str(), "w");
        if (!f || std::fprintf(f, "%u\n", port) < 0 || std::fclose(f) != 0 ||
            std::rename(part.c_str(), portFile.c_str()) != 0) {
            std::fprintf(stderr, "testserver: cannot write %s\n", portFile.c_str());
            return 1;
        }
    }
    while (!g_stop) pause();
    world.Stop();
    world.Store().Close();
    std::printf("testserver: stopped\n");
    return 0;
}
