// Every (group, command) the game's listeners handle, found by offering each one to the
// whole listener list of the game scene and watching what their packet readers ask of the
// payload: a new command joins the table by being handled, nothing else declares it.
// "The size it reads" is the size at which the readers stop asking for more: an empty
// payload shows the fields (and checks) a handler needs before it acts, zero counts and zero
// kinds included, and a payload of that many zero bytes shows whether it asks for more (a
// second head after a zero kind); the size is reached when a payload of it is read without a
// read past its end. Each probe runs in a child process forked from the same game, so every
// command meets the client in the same state and none sees what another did; a digest of the
// client state (tests/support/ClientDigest) tells whether a packet changed anything.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/AppDelegate.h"
#include "core/GameScene.h"
#include "data/ItemConfig.h"
#include "data/SkillConfig.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "state/FamilyCenter.h"
#include "state/UserData.h"
#include "support/ClientDigest.h"
#include "support/ClientResTree.h"
#include "support/TestClock.h"
#include "support/WaitFor.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"
#include "world/ASyncPListCenter.h"
#include "world/MapControl.h"

namespace {

// ---- the game, built once per process

LoginScene* s_login = nullptr;

void BuildGame() {
    static bool built = false;
    if (built) return;
    built = true;
    AppDelegate::FitScreen(960, 640, 1);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // The first login scene of a process listens before everything the game makes.
    s_login = LoginScene::create();
    if (s_login) s_login->retain();
    if (!pLeague) pLeague = new FamilyCenter();
    GameScene* scene = GameScene::create();
    scene->retain();
    director->runWithScene(scene);
    director->stepFrames(2);
    // Every form open, so that what a packet changes in a window is there to be seen.
    for (int i = 0; pMainInterface && i < pMainInterface->pListForm->nCount; i++)
        static_cast<DForm*>(pMainInterface->pListForm->pItems[i])->Open(0);
    director->stepFrames(2);
    g_packetCenter.byLink = 1;
}

// ---- what a probe saw

struct Seen {
    int exitStatus = 0;  // of the child: 0 when it ran to its end
    uint8_t consumed = 0;
    uint8_t asked = 0;
    uint8_t shortSeen = 0;
    uint8_t refused = 0;  // a read or a check went past the payload's end
    uint32_t reach = 0;
    uint32_t lines = 0;
    char firstLine[200] = {0};
};

uint32_t s_lines = 0;
char s_firstLine[200];

void CountLine(engine::LogLevel, const std::string& text, void*) {
    if (s_lines++ == 0) std::snprintf(s_firstLine, sizeof s_firstLine, "%s", text.c_str());
}

// Offers one packet of `size` bytes of `fill` to the listeners, as the frame does.
void Offer(uint8_t group, uint8_t cmd, size_t size, uint8_t fill, Seen& seen) {
    std::vector<uint8_t> bytes(ZPACKET_HEAD_SIZE + size, fill);
    ZPacket* head = reinterpret_cast<ZPacket*>(bytes.data());
    head->SetHead(group, cmd, uint16_t(size));
    ZPacket* packet = ZPacket::Clone(bytes.data(), bytes.size());
    s_lines = 0;
    s_firstLine[0] = 0;
    engine::setLogSink(CountLine, nullptr);
    PacketReadWatch watch;
    PacketReader::Watch(&watch);
    g_packetCenter.byLink = 1;
    const unsigned long long refusals = PacketReader::Refusals();
    seen.consumed = uint8_t(g_packetCenter.PacketProcess(packet));
    seen.refused = PacketReader::Refusals() != refusals;
    PacketReader::Watch(nullptr);
    engine::setLogSink(nullptr, nullptr);
    ZPacket::Free(packet);
    seen.asked = watch.asked;
    seen.shortSeen = watch.shortSeen;
    seen.reach = uint32_t(watch.reach > 0xffffffffu ? 0xffffffffu : watch.reach);
    seen.lines = s_lines;
    std::memcpy(seen.firstLine, s_firstLine, sizeof seen.firstLine);
}

// Runs body(seen) in a child forked from this process and hands back what it saw. The game's
// loader threads are idle first: one caught inside a lock (a cache's, the allocator's) by the
// fork would leave the child waiting on it for good, and every child starts from what is
// loaded by then.
template <class Result = Seen, class Body> Result InChild(Body body) {
    int fds[2];
    if (!engine::TextureCache::getInstance()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)) ||
        !ASyncPListCenter::GetInstance()->WaitIdle(kWaitLimitMs) || pipe(fds) != 0) {
        Result failed;
        failed.exitStatus = -1;
        return failed;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Result seen;
        body(seen);
        const ssize_t n = write(fds[1], &seen, sizeof seen);
        _exit(n == ssize_t(sizeof seen) ? 0 : 3);
    }
    close(fds[1]);
    Result seen;
    size_t got = 0;
    while (got < sizeof seen) {
        const ssize_t n = read(fds[0], reinterpret_cast<char*>(&seen) + got, sizeof seen - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof seen) seen = Result{};
    seen.exitStatus = got == sizeof seen && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : (status ? status : -1);
    return seen;
}

// The bytes every payload of a probe is made of: zeros, ones (kind 1, count 1, id 0x01010101)
// and all ones.
constexpr uint8_t kFills[] = {0x00, 0x01, 0xff};
constexpr int kFillCount = int(sizeof kFills);

Seen Probe(uint8_t group, uint8_t cmd, size_t size, uint8_t fill = 0) {
    return InChild([&](Seen& seen) { Offer(group, cmd, size, fill, seen); });
}

// The client state after each of kFillCount frames, each run by the fork of the same game,
// with or without packets before them. The game's frames change some of what they show on
// their own (a fishing line's dots, a blinking button), so what a packet changes is told by
// the state after the same frames without it.

struct Frames {
    int exitStatus = 0;
    ClientDigest after[kFillCount];
};

Frames FramesAlone() {
    return InChild<Frames>([](Frames& out) {
        for (ClientDigest& digest : out.after) {
            engine::Director::getInstance()->stepFrame();
            digest = DigestClient();
        }
    });
}

struct Changes : Frames {
    uint8_t refused[kFillCount] = {0};
    uint32_t lines[kFillCount] = {0};
    char firstLine[kFillCount][200] = {{0}};
};

// Offers the command's payload of sizes[f] bytes of each fill f, each followed by a frame,
// one after the other in one child; a size of -1 offers nothing before its frame.
Changes OfferEachFill(uint8_t group, uint8_t cmd, const long (&sizes)[kFillCount]) {
    return InChild<Changes>([&](Changes& out) {
        for (int f = 0; f < kFillCount; f++) {
            Seen seen;
            if (sizes[f] >= 0) Offer(group, cmd, size_t(sizes[f]), kFills[f], seen);
            engine::Director::getInstance()->stepFrame();
            out.after[f] = DigestClient();
            out.refused[f] = seen.refused;
            out.lines[f] = seen.lines;
            std::memcpy(out.firstLine[f], seen.firstLine, sizeof out.firstLine[f]);
        }
    });
}

// What the commands of one group ask of an empty payload, each offered in turn in one child
// (what one command does to the next matters not for this).
struct GroupSeen {
    int exitStatus = 0;
    uint8_t asked[256] = {0};
    uint8_t consumed[256] = {0};
};

GroupSeen OfferGroupEmpty(uint8_t group) {
    return InChild<GroupSeen>([group](GroupSeen& out) {
        for (int c = 0; c < 256; c++) {
            Seen seen;
            Offer(group, uint8_t(c), 0, 0, seen);
            out.asked[c] = seen.asked;
            out.consumed[c] = seen.consumed;
        }
    });
}

// ---- the table

struct Command {
    uint8_t group, cmd;
    size_t size;        // the size it reads of zeros; 0 for a command that reads nothing
    bool sized = true;  // false: its readers ask for more at every size tried
    // The same for each fill: a kind of 1 may have more fields than a kind of 0, a record
    // that exists more to change than one that does not.
    size_t sizes[kFillCount] = {0};
    bool sizedFor[kFillCount] = {false};
};

// The size the readers of one command stop asking for more at, for payloads of one fill,
// from a size known to be asked for.
size_t ReadSize(uint8_t group, uint8_t cmd, uint8_t fill, size_t size, bool& sized) {
    Seen seen = Probe(group, cmd, size, fill);
    for (int step = 0; seen.exitStatus == 0 && step < 8; step++) {
        if (seen.reach <= size && !seen.shortSeen) break;
        size = seen.reach > size ? seen.reach : size + 1;
        if (size > ZPACKET_MAX_DATA) break;
        seen = Probe(group, cmd, size, fill);
    }
    sized = seen.exitStatus == 0 && seen.reach <= size && !seen.shortSeen;
    return size;
}

void SeedRecords(const std::vector<Command>& table);

std::string Name(uint8_t group, uint8_t cmd) { return std::to_string(group) + "/" + std::to_string(cmd); }

const std::vector<Command>& HandledCommands() {
    static std::vector<Command> table;
    static bool made = false;
    if (made) return table;
    made = true;
    BuildGame();
    for (int g = 0; g < 256; g++) {
        const GroupSeen group = OfferGroupEmpty(uint8_t(g));
        if (group.exitStatus != 0) {
            ADD_FAILURE() << "group " << g << " offered empty: the client died (" << group.exitStatus << ")";
            continue;
        }
        for (int c = 0; c < 256; c++) {
            if (!group.asked[c]) continue;  // taken or passed on without a look at its payload
            Seen seen = Probe(uint8_t(g), uint8_t(c), 0);
            if (seen.exitStatus != 0) {
                ADD_FAILURE() << Name(uint8_t(g), uint8_t(c)) << " empty: the client died (" << seen.exitStatus << ")";
                continue;
            }
            Command command{uint8_t(g), uint8_t(c), 0};
            command.size = ReadSize(command.group, command.cmd, 0, 0, command.sized);
            table.push_back(command);
        }
    }
    // Records of the ids the probes' bytes name, then every size again in that game.
    SeedRecords(table);
    for (Command& command : table) {
        for (int f = 0; f < kFillCount; f++)
            command.sizes[f] = ReadSize(command.group, command.cmd, kFills[f], f ? command.sizes[0] : command.size,
                                        command.sizedFor[f]);
        command.size = command.sizes[0];
        command.sized = command.sizedFor[0];
    }
    return table;
}

// The commands that bring one record each (a map object, a pet, a mount, a friend, a mail, a
// team member, a relation, a row...), given at their size in each fill, so that the game
// holds records of the ids 0, 0x01010101 and 0xffffffff that a probe of those bytes names: a
// short packet that would change or remove its record then has one to change.
void SeedRecords(const std::vector<Command>& table) {
    static bool seeded = false;
    if (seeded) return;
    seeded = true;
    static const uint8_t kRecordCommands[][2] = {
        {101, 0}, {101, 1}, {101, 2}, {101, 31},  // a monster, pet, player, monster (second form) in sight
        {201, 1}, {201, 131},                      // a pet, a mount
        {52, 1}, {52, 24}, {52, 39},               // a friend, an arena standing, a manor
        {50, 7}, {50, 24}, {50, 30},               // a mail, a quest, a team member
        {51, 14},                                  // the legion with its members
        {200, 0},                                  // a synced record
        {203, 21}, {204, 2}, {204, 9},             // an achievement, the player's own row, the damage row
        {207, 2}, {207, 6}, {207, 9}, {207, 23},   // mentoring relation, request, asked teacher; a marriage
    };
    for (const auto& record : kRecordCommands)
        for (const Command& c : table) {
            if (c.group != record[0] || c.cmd != record[1]) continue;
            for (uint8_t fill : kFills) {
                Seen seen;
                Offer(c.group, c.cmd, c.size, fill, seen);
                engine::Director::getInstance()->stepFrame();
            }
        }
}

class HandledCommandsTest : public ::testing::Test {
protected:
    // The game stays for the whole suite; its first login scene goes with it.
    static void TearDownTestSuite() {
        if (s_login) s_login->release();
        s_login = nullptr;
    }
    TestClock clock;
    ClientResTree res;
};

TEST_F(HandledCommandsTest, EachIsReadWholeAtItsSizeAndOneByteShortChangesNothingAndSaysSoInOneLine) {
    const std::vector<Command>& table = HandledCommands();
    ASSERT_FALSE(table.empty());
    // The frames alone, twice: the digest of the same state is the same.
    const Frames alone = FramesAlone(), again = FramesAlone();
    ASSERT_EQ(alone.exitStatus, 0);
    for (int f = 0; f < kFillCount; f++)
        ASSERT_TRUE(alone.after[f] == again.after[f]) << "frame " << f << ": " << alone.after[f].Differences(again.after[f]);
    std::string sizes;
    for (const Command& c : table) {
        SCOPED_TRACE(Name(c.group, c.cmd));
        sizes += " " + Name(c.group, c.cmd) + ":" + std::to_string(c.size);
        for (int f = 1; f < kFillCount; f++)
            sizes += std::string(f == 1 ? "/" : ",") + (c.sizedFor[f] ? std::to_string(c.sizes[f]) : "-");
        if (!c.sized) {
            ADD_FAILURE() << Name(c.group, c.cmd) << " asks for more at every size up to " << c.size;
            continue;
        }
        // At its size: read whole. A payload of zeros may still be refused for its values.
        const Seen whole = Probe(c.group, c.cmd, c.size);
        EXPECT_EQ(whole.exitStatus, 0);
        EXPECT_FALSE(whole.shortSeen) << Name(c.group, c.cmd) << " at " << c.size;
        // One byte short of the size its readers ask of each fill: the client lives on, says
        // so once and changes nothing, after the frame that follows it too. A fill whose
        // values ask for more than a packet holds (a count of 0x01010101) has no such size;
        // one whose values ask for less than zeros is not short there.
        long sizes[kFillCount];
        for (int f = 0; f < kFillCount; f++)
            sizes[f] = c.sizedFor[f] && c.sizes[f] > 0 ? long(c.sizes[f]) - 1 : -1;
        const Changes cut = OfferEachFill(c.group, c.cmd, sizes);
        EXPECT_EQ(cut.exitStatus, 0);
        if (cut.exitStatus != 0) continue;
        for (int f = 0; f < kFillCount; f++) {
            if (sizes[f] < 0) continue;
            SCOPED_TRACE(int(kFills[f]));
            const std::string at = Name(c.group, c.cmd) + " at " + std::to_string(sizes[f]) + " of " +
                                   std::to_string(c.sizes[f]);
            // Ones or all ones may ask for less than zeros (a kind without more fields).
            EXPECT_TRUE(cut.refused[f] || f > 0) << at << " is read whole";
            if (!cut.refused[f]) continue;
            EXPECT_EQ(cut.lines[f], 1u) << at << " logs " << cut.lines[f]
                                        << (cut.lines[f] ? std::string(", the first: ") + cut.firstLine[f] : "");
            EXPECT_TRUE(cut.after[f] == alone.after[f]) << at << " changes " << alone.after[f].Differences(cut.after[f]);
            if (cut.after[f] != alone.after[f]) break;  // what follows meets another state
        }
    }
    std::printf("handled commands and the sizes they read of zeros/ones,all ones (- more than a packet):%s\n",
                sizes.c_str());
}

// ---- what the digest sees

// Offers one packet of the given payload to the listeners, then runs a frame.
void OfferPayload(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes(ZPACKET_HEAD_SIZE + payload.size());
    reinterpret_cast<ZPacket*>(bytes.data())->SetHead(group, cmd, uint16_t(payload.size()));
    if (!payload.empty()) std::memcpy(bytes.data() + ZPACKET_HEAD_SIZE, payload.data(), payload.size());
    ZPacket* packet = ZPacket::Clone(bytes.data(), bytes.size());
    g_packetCenter.byLink = 1;
    g_packetCenter.PacketProcess(packet);
    ZPacket::Free(packet);
    engine::Director::getInstance()->stepFrame();
}

std::vector<uint8_t> Filled(size_t size, uint8_t fill) { return std::vector<uint8_t>(size, fill); }

void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

// A skill and an item of the tables, for the packets that take only those.
std::vector<uint8_t> OneSkill() {
    std::vector<uint8_t> payload(3, 0);
    const SkillConfig* skills = SkillConfig::GetInstance();
    if (skills && skills->pList && skills->pList->nCount)
        PutU16(payload, 0, static_cast<SkillBase*>(skills->pList->pItems[0])->id);
    payload[2] = 1;
    return payload;
}

std::vector<uint8_t> OneListing() {
    std::vector<uint8_t> payload(2 + 21, 0);  // count, then one 21-byte listing
    payload[0] = 1;
    payload[2] = 7;  // listing id
    const ItemConfig* items = ItemConfig::GetInstance();
    if (items && items->pList && items->pList->nCount)
        PutU16(payload, 2 + 5, static_cast<ItemExBase*>(items->pList->pItems[0])->id);
    payload[2 + 7] = 1;    // count
    payload[2 + 13] = 60;  // seconds left
    return payload;
}

TEST_F(HandledCommandsTest, EachPartOfTheDigestSeesAWholePacketOfItsOwner) {
    BuildGame();
    struct Case {
        int part;
        uint8_t group, cmd;
        std::vector<uint8_t> payload;
    };
    const Case cases[] = {
        {ClientDigest::PLAYER, 50, 13, Filled(13 * 4, 1)},   // the stats
        {ClientDigest::FLAGS, 50, 18, Filled(6, 1)},         // one flag
        {ClientDigest::RECORDS, 200, 0, Filled(9, 0)},       // a record without values
        {ClientDigest::ITEMS, 53, 18, Filled(4, 1)},         // the bag size
        {ClientDigest::PETS, 201, 1, Filled(89, 0)},         // one pet
        {ClientDigest::MOUNTS, 201, 131, Filled(70, 0)},     // one mount
        {ClientDigest::QUESTS, 50, 21, Filled(4, 0)},        // the quest flags
        {ClientDigest::SKILLS, 50, 36, OneSkill()},          // one skill learned
        {ClientDigest::CHAT, 202, 4, Filled(5, 1)},          // an announcement
        {ClientDigest::FRIENDS, 52, 1, Filled(49, 1)},       // a friend added
        {ClientDigest::GUILD, 51, 26, Filled(1, 1)},
        {ClientDigest::TEAM, 50, 30, Filled(41, 1)},         // a member record
        {ClientDigest::MAIL, 50, 7, Filled(101, 1)},         // one mail
        {ClientDigest::ACTIVITY, 203, 0, Filled(29, 1)},     // a quiz question
        {ClientDigest::REWARDS, 205, 0, Filled(5, 1)},
        {ClientDigest::RELATIONS, 207, 2, Filled(62, 1)},    // a mentoring relation
        {ClientDigest::RANKS, 204, 9, Filled(120, 1)},       // the damage row
        {ClientDigest::FORT, 52, 24, Filled(16, 1)},         // an arena standing
        {ClientDigest::SALE, 206, 6, OneListing()},          // the player's listings
        {ClientDigest::LOGIN, 1, 2, Filled(8, 0)},           // an account result
        {ClientDigest::MAP, 101, 1, Filled(53, 1)},          // a pet enters
        {ClientDigest::FORMS, 50, 32, Filled(4, 0)},         // a screen effect
        {ClientDigest::TIPS, 50, 11, {'t', 'i', 'p', 0}},    // a tip line
    };
    const Frames alone = FramesAlone();
    ASSERT_EQ(alone.exitStatus, 0);
    bool covered[ClientDigest::PART_COUNT] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(ClientDigest::Name(c.part));
        covered[c.part] = true;
        const Frames seen = InChild<Frames>([&](Frames& out) {
            OfferPayload(c.group, c.cmd, c.payload);
            out.after[0] = DigestClient();
        });
        ASSERT_EQ(seen.exitStatus, 0);
        EXPECT_TRUE(seen.after[0].Differs(c.part, alone.after[0]))
            << Name(c.group, c.cmd) << " changes " << alone.after[0].Differences(seen.after[0]);
    }
    for (int part = 0; part < ClientDigest::PART_COUNT; part++)
        EXPECT_TRUE(covered[part]) << ClientDigest::Name(part) << " has no packet here that changes it";
}

// ---- values at their extremes

// A touch, down and up, on the middle of every component of every open form, through the
// touch dispatcher as the player's finger comes.
void TouchEverything() {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    for (int i = 0; pMainInterface && i < pMainInterface->pListForm->nCount; i++) {
        DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[i]);
        for (int j = 0; form->bOpened && form->pListComp && j < form->pListComp->nCount; j++) {
            const DComponent* comp = static_cast<const DComponent*>(form->pListComp->pItems[j]);
            const float x = float(form->nPosX + comp->nX + comp->nW / 2), y = float(form->nPosY + comp->nY + comp->nH / 2);
            touches->handleViewTouch(engine::TouchPhase::Began, 0, x, y);
            touches->handleViewTouch(engine::TouchPhase::Ended, 0, x, y);
            engine::Director::getInstance()->stepFrame();
        }
    }
}

// Payload bytes that put one extreme in every field of a width at an aligned offset:
// all ones (-1, the largest unsigned), the largest and the smallest signed 32-bit value.
std::vector<uint8_t> Extreme(int kind, size_t size) {
    static const uint8_t kPatterns[][4] = {{0xff, 0xff, 0xff, 0xff}, {0xff, 0xff, 0xff, 0x7f}, {0x00, 0x00, 0x00, 0x80},
                                           {0x7f, 0x7f, 0x7f, 0x7f}, {0x80, 0x80, 0x80, 0x80}};
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++) bytes[i] = kPatterns[kind][i % 4];
    return bytes;
}

TEST_F(HandledCommandsTest, ExtremeValuesInEveryFieldKeepTheOpenWindowsDefined) {
    const std::vector<Command>& table = HandledCommands();
    ASSERT_FALSE(table.empty());
    // Each command with its head and records behind it, each field at an extreme, then the
    // windows refresh and every component is touched: under the sanitizers nothing the
    // views compute from these values may be undefined.
    constexpr size_t kRecords = 192;
    for (int kind = 0; kind < 5; kind++) {
        SCOPED_TRACE(kind);
        const Seen seen = InChild([&](Seen&) {
            engine::Director* director = engine::Director::getInstance();
            for (const Command& c : table) {
                const std::vector<uint8_t> payload = Extreme(kind, c.size + kRecords);
                std::vector<uint8_t> bytes(ZPACKET_HEAD_SIZE + payload.size());
                reinterpret_cast<ZPacket*>(bytes.data())->SetHead(c.group, c.cmd, uint16_t(payload.size()));
                std::memcpy(bytes.data() + ZPACKET_HEAD_SIZE, payload.data(), payload.size());
                ZPacket* packet = ZPacket::Clone(bytes.data(), bytes.size());
                g_packetCenter.byLink = 1;
                g_packetCenter.PacketProcess(packet);
                ZPacket::Free(packet);
                clock.advanceMs(40);
                director->stepFrame();
            }
            for (int i = 0; i < 3; i++) {
                clock.advanceMs(1100);
                director->stepFrame();
            }
            TouchEverything();
        });
        EXPECT_EQ(seen.exitStatus, 0) << "the client died on values of kind " << kind;
    }
}

}  // namespace
