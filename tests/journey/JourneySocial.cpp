#include "JourneyFixture.h"

#include <cstring>

#include "StoreKeeper.h"
#include "state/ChatPacket.h"
#include "state/PlayerPacket.h"
#include "windows/social/FaceChooseMenu.h"
#include "windows/social/FriendPacket.h"

namespace {

using namespace journey;
namespace CP = ChatPacket;
namespace PP = PlayerPacket;

// The request of the client's chat center for a line and its linked items' indexes.
std::vector<uint8_t> chatRequest(uint8_t type, const std::string& text, const std::vector<uint32_t>& items) {
    std::vector<uint8_t> p(CP::kSendText + text.size() + 1, 0);
    p[CP::kSendType] = type;
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    u32(CP::kSendCount, uint32_t(items.size()));
    for (size_t k = 0; k < items.size(); ++k) u32(CP::kSendItems + 4 * k, items[k]);
    std::memcpy(&p[CP::kSendText], text.data(), text.size());
    return p;
}

std::vector<uint8_t> u32Bytes(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The face placeholder's two colours (tools/assetgen/res.manifest, icon/face/*).
const unsigned kFaceColours[2] = {0xF0C040, 0xE08020};

constexpr const char* kFriendName = "Mira07";

} // namespace

void JourneyTest::CheckSocialStretch() {
    // The keeper of the world puts the journey's role in the village at level 20 (the world
    // channel and mail open there), a few steps north-east of where a new role appears: the
    // new one stands on the screen below the notice banner.
    TestStore::Account walker;
    ASSERT_TRUE(world->Store().FindAccount("walker01", &walker));
    const std::vector<TestStore::Role> roles = world->Store().ListRoles(walker.id, 101);
    ASSERT_EQ(roles.size(), 1u);
    const TestStore::Role me = roles[0];
    StoreKeeper::Order keep;
    keep.account = "walker01";
    keep.line = 101;
    keep.level = 20;
    keep.place = true;
    keep.where = {MapGroup::kVillageMap, MapGroup::kSpawnX + 120, MapGroup::kSpawnY - 100};
    std::string kept;
    ASSERT_TRUE(StoreKeeper::Apply(world->Store(), keep, kept)) << kept;
    LineServer* line = world->FindLine(101);
    ASSERT_NE(line, nullptr);
    const size_t before = line->Server().Requests().size();

    // Both runs at once: the friend on a storage folder of its own, the player on the
    // journey's. They wait only on what their clients see of each other.
    auto command = [&](const std::string& run, const std::string& storage) {
        return std::string(DUSKMERE_RUNNER) + " --headless --mute --storage '" + dir.file(storage) + "' --archive '" +
               dir.file("archive/res.zip") + "' --script '" + DUSKMERE_JOURNEY + "/" + run + ".script' --shot-dir '" +
               dir.file("shots/" + run) + "' 2> '" + dir.file(run + ".log") + "'";
    };
    const std::string both = command("friend", "friend-storage") + " & f=$!; " + command("social", "storage") +
                             "; echo $? > '" + dir.file("social.rc") + "'; wait $f; echo $? > '" + dir.file("friend.rc") +
                             "'";
    const ChildResult r = runChild("/bin/sh", {"-c", both}, 900000);
    EXPECT_TRUE(r.finished) << "the social runs hung";
    const std::string social = readText(dir.file("social.log")), friends = readText(dir.file("friend.log"));
    EXPECT_EQ(readText(dir.file("social.rc")), "0\n") << social;
    EXPECT_EQ(readText(dir.file("friend.rc")), "0\n") << friends;
    if (HasFailure()) return;

    // The friend registered once and made the role of its own name.
    TestStore::Role mira;
    ASSERT_TRUE(world->Store().FindRoleByName(kFriendName, &mira));
    EXPECT_EQ(mira.line, 101);
    EXPECT_EQ(world->Store().CheckLogin("mira01", "secret99"), TestStore::Login::Ok);

    // The server's record of the stretch, by connection: each client's requests.
    std::vector<FakeGameServer::Request> stretch = line->Server().Requests();
    stretch.erase(stretch.begin(), stretch.begin() + long(before));
    int mine = 0, theirs = 0;
    for (const auto& q : stretch) {
        if (q.group != AP::kGroup || q.cmd != AP::CMD_ENTER_GAME || q.payload.size() < 8) continue;
        PacketReader in(q.payload.data(), q.payload.size());
        if (in.U32(4) == me.id) mine = q.connection;
        if (in.U32(4) == mira.id) theirs = q.connection;
    }
    ASSERT_NE(mine, 0);
    ASSERT_NE(theirs, 0);
    auto of = [&](int connection, uint8_t group, uint8_t cmd) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& q : stretch)
            if (q.connection == connection && q.group == group && q.cmd == cmd) out.push_back(q.payload);
        return out;
    };
    // The world line: its text and the first face's marker; the private line: the friend's
    // name in the prefix and the second face.
    const std::string world1 = "hello/#" + std::to_string(FaceChooseMenu::kFirstCode + 1);
    const std::string private1 = std::string("//") + kFriendName + "//:psst/#" + std::to_string(FaceChooseMenu::kFirstCode + 2);
    const std::vector<std::vector<uint8_t>> lines = {chatRequest(CP::TYPE_WORLD, world1, {}),
                                                     chatRequest(CP::TYPE_PRIVATE, private1, {})};
    EXPECT_EQ(of(mine, CP::kGroup, CP::CMD_SEND), lines);
    EXPECT_TRUE(of(theirs, CP::kGroup, CP::CMD_SEND).empty());

    // Asked to be friends by the name on the friend's figure: the request waits in the store.
    std::vector<uint8_t> ask(1 + FriendPacket::kAddNameWidth, 0);
    std::memcpy(&ask[1], kFriendName, std::strlen(kFriendName));
    EXPECT_EQ(of(mine, FriendPacket::kGroup, FriendPacket::CMD_ADDNAME), std::vector<std::vector<uint8_t>>{ask});
    const std::vector<uint32_t> asking = world->Store().FriendRequests(mira.id);
    EXPECT_NE(std::find(asking.begin(), asking.end(), me.id), asking.end());

    // The team: the player's invitation naming the friend, the friend's acceptance.
    EXPECT_EQ(of(mine, PP::kGroup, PP::REQ_INVITE), std::vector<std::vector<uint8_t>>{u32Bytes(mira.id)});
    const std::vector<uint8_t> joined = {PP::TEAM_JOINED, 0, 0};
    EXPECT_EQ(of(theirs, PP::kGroup, PP::REQ_TEAM_STATE), std::vector<std::vector<uint8_t>>{joined});

    // The client's own scripts counted the windows as they opened: the face picker twice.
    EXPECT_NE(social.find("script: form biaoqing opens, time 2"), std::string::npos) << social;
    EXPECT_NE(friends.find("script: form liaotian opens, time 1"), std::string::npos) << friends;

    // The friend's chat page: the two lines come last, each ending in its face.
    if (auto page = Shot("friend", "friend-chat")) {
        int face = 0;
        for (unsigned c : kFaceColours) face += countNear(*page, 150, 236, 330, 312, hex(c), 24);
        EXPECT_GT(face, 2 * 400) << "no faces after the player's lines on the friend's chat page";
    }
    // Both scripts went on past their "wait team 2": each client counts a team of two.
    EXPECT_TRUE(Shot("social", "team-formed"));
    EXPECT_TRUE(Shot("friend", "friend-team"));
}
