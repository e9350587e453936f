#include "JourneyFixture.h"

#include <cstring>

#include "FriendGroup.h"
#include "MailGroup.h"
#include "StoreKeeper.h"
#include "state/ChatPacket.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"
#include "windows/social/FaceChooseMenu.h"
#include "windows/social/FriendPacket.h"
#include "windows/social/MailPacket.h"

namespace {

using namespace journey;
namespace CP = ChatPacket;
namespace PP = PlayerPacket;
namespace ML = MailPacket;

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

// The first frames' sheet of the faces the lines end in.
const char kFaces[] = "icon/face/1001/1.png";

constexpr const char* kFriendName = "Mira07";
// The level of both roles in the stretch: the world channel and mail open at 20.
constexpr int kStretchLevel = 20;
// The mail the player writes: its text, its gold and the count of its item.
constexpr const char* kMailText = "a gift";
constexpr uint32_t kMailGold = 300, kMailCount = 1;
// Gold the keeper gives the player for the mail's fee (100 a level) and its gold.
constexpr uint32_t kKeeperGold = 3000;

// The life bar's fill colour, the job pictures (MB_ZHIYE1..4) and a list row's picture.
constexpr unsigned kLifeBar = 0x40C060;
const char kRow[] = "ui/row/ROW800x50.png";
// The tint of the team window's row pictures.
constexpr Rgb kRowTint{235, 230, 210};
// The attached potion's icon, in the item tooltip's icon cell: the bag's last item, a new
// role's pet potions.
const char kPotionIcon[] = "ui/item/30012.png";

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
    keep.level = kStretchLevel;
    keep.place = true;
    keep.where = {MapGroup::kVillageMap, MapGroup::kSpawnX + 120, MapGroup::kSpawnY - 100};
    std::string kept;
    ASSERT_TRUE(StoreKeeper::Apply(world->Store(), keep, kept)) << kept;
    // The friend's role, made during the runs, starts at level 20 too, and the player's
    // purse holds the mail's fee and gold.
    world->SetNewRoleLevel(kStretchLevel);
    world->Purse().AddGold(me.id, kKeeperGold);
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
    const ChildResult r = runChild("/bin/sh", {"-c", both}, kRunLimitMs);
    EXPECT_TRUE(r.finished) << "the social runs hung";
    const std::string social = ReadWholeFile(dir.file("social.log")), friends = ReadWholeFile(dir.file("friend.log"));
    PrintLongestHold("social", social);
    PrintLongestHold("friend", friends);
    EXPECT_EQ(ReadWholeFile(dir.file("social.rc")), "0\n") << social;
    EXPECT_EQ(ReadWholeFile(dir.file("friend.rc")), "0\n") << friends;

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
    // The world line: its text, the item marker with the index of the bag's first item beside
    // the text, and the first face's marker; the private line: the friend's name in the prefix
    // and the second face.
    const std::vector<std::vector<uint8_t>> sent = of(mine, CP::kGroup, CP::CMD_SEND);
    ASSERT_EQ(sent.size(), 2u);
    const uint32_t linked = PacketReader(sent[0].data(), sent[0].size()).U32(CP::kSendItems);
    EXPECT_NE(linked, 0u);
    const std::string world1 = "hello/#!WP$/#" + std::to_string(FaceChooseMenu::kFirstCode + 1);
    const std::string private1 = std::string("//") + kFriendName + "//:psst/#" + std::to_string(FaceChooseMenu::kFirstCode + 2);
    const std::vector<std::vector<uint8_t>> lines = {chatRequest(CP::TYPE_WORLD, world1, {linked}),
                                                     chatRequest(CP::TYPE_PRIVATE, private1, {})};
    EXPECT_EQ(sent, lines);
    EXPECT_TRUE(of(theirs, CP::kGroup, CP::CMD_SEND).empty());

    // Asked to be friends by the name on the friend's figure; the friend agreed to the
    // player's request, the second of its requests window under the village's: the store
    // keeps the two as friends and the request no more.
    std::vector<uint8_t> ask(1 + FriendPacket::kAddNameWidth, 0);
    std::memcpy(&ask[1], kFriendName, std::strlen(kFriendName));
    EXPECT_EQ(of(mine, FriendPacket::kGroup, FriendPacket::CMD_ADDNAME), std::vector<std::vector<uint8_t>>{ask});
    std::vector<uint8_t> agree = u32Bytes(me.id);
    agree.push_back(1);
    EXPECT_EQ(of(theirs, FriendPacket::kGroup, FriendPacket::CMD_REQANSWER), std::vector<std::vector<uint8_t>>{agree});
    EXPECT_TRUE(world->Store().FindFriendship(me.id, mira.id, nullptr));
    const std::vector<uint32_t> asking = world->Store().FriendRequests(mira.id);
    EXPECT_EQ(std::find(asking.begin(), asking.end(), me.id), asking.end());
    EXPECT_NE(std::find(asking.begin(), asking.end(), FriendGroup::kFirstAsker), asking.end());

    // The team: the player's invitation naming the friend, the friend's acceptance.
    EXPECT_EQ(of(mine, PP::kGroup, PP::REQ_INVITE), std::vector<std::vector<uint8_t>>{u32Bytes(mira.id)});
    const std::vector<uint8_t> joined = {PP::TEAM_JOINED, 0, 0};
    EXPECT_EQ(of(theirs, PP::kGroup, PP::REQ_TEAM_STATE), std::vector<std::vector<uint8_t>>{joined});

    // The mail: the recipient, the text, the gold and one piece of an item of the bag in the
    // first slot, the other slots empty.
    const std::vector<std::vector<uint8_t>> mailed = of(mine, ML::kGroup, ML::CMD_SEND);
    ASSERT_EQ(mailed.size(), 1u);
    const uint32_t attached = PacketReader(mailed[0].data(), mailed[0].size()).U32(ML::kSendIndexes);
    EXPECT_NE(attached, 0u);
    std::vector<uint8_t> mail(ML::kSendSize, 0);
    std::memcpy(&mail[ML::kSendTo], kFriendName, std::strlen(kFriendName));
    std::memcpy(&mail[ML::kSendText], kMailText, std::strlen(kMailText));
    auto put32 = [&](size_t at, uint32_t v) {
        const std::vector<uint8_t> b = u32Bytes(v);
        std::copy(b.begin(), b.end(), mail.begin() + long(at));
    };
    put32(ML::kSendGold, kMailGold);
    put32(ML::kSendCounts, kMailCount);
    put32(ML::kSendIndexes, attached);
    EXPECT_EQ(mailed[0], mail);
    // The friend read it and took what it carried: the store keeps it taken and empty, and
    // the gold went from the player's purse (with the fee) to the friend's.
    const std::vector<TestStore::Mail> mails = world->Store().Mails(mira.id);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].fromId, me.id);
    EXPECT_EQ(mails[0].text, kMailText);
    EXPECT_EQ(mails[0].state, 6);
    EXPECT_EQ(mails[0].gold, 0u);
    EXPECT_EQ(mails[0].itemBase[0], 0);
    const std::vector<std::vector<uint8_t>> reads = of(theirs, PP::kGroup, PP::REQ_READ_MAIL);
    EXPECT_NE(std::find(reads.begin(), reads.end(), u32Bytes(mails[0].id)), reads.end());
    EXPECT_EQ(of(theirs, PP::kGroup, PP::REQ_TAKE_MAIL), std::vector<std::vector<uint8_t>>{u32Bytes(mails[0].id)});
    EXPECT_EQ(world->Purse().Gold(mira.id), RolePurse::kStartGold + kMailGold);
    // Before taking it, the friend touched the attachment's icon: its client's first item data
    // request, under the tag of the mail's first attachment, and the item tooltip beside the
    // mail shows the potion's icon where the mail box alone shows none.
    std::vector<uint8_t> askInfo(12, 0);
    const std::vector<uint8_t> tag = u32Bytes(MailGroup::AttachmentTag(mails[0].id, 0));
    std::copy(tag.begin(), tag.end(), askInfo.begin() + 4);
    EXPECT_EQ(of(theirs, ItemCenter::kGroup, ItemCenter::CMD_ASK_INFO), std::vector<std::vector<uint8_t>>{askInfo});
    if (auto box = Shot("friend", "friend-mail"))
        EXPECT_LT(artPixels(*box, 62, 122, 110, 170, kPotionIcon), 50) << "a tooltip before the icon's touch";
    if (auto tip = Shot("friend", "friend-mail-tip"))
        EXPECT_GT(artPixels(*tip, 62, 122, 110, 170, kPotionIcon), 400) << "no potion icon in the item tooltip";
    // The player's client saw its gold fall by the fee and the mail's gold at once.
    bool paid = false;
    const std::regex change("script: gold (\\d+) -> (\\d+)");
    for (auto it = std::sregex_iterator(social.begin(), social.end(), change); it != std::sregex_iterator(); ++it)
        paid = paid || std::stoll((*it)[1]) - std::stoll((*it)[2]) == int64_t(kStretchLevel) * ML::kFeePerLevel + kMailGold;
    EXPECT_TRUE(paid) << social;

    // The client's own scripts counted the windows as they opened: the face picker twice.
    EXPECT_NE(social.find("script: form biaoqing opens, time 2"), std::string::npos) << social;
    EXPECT_NE(friends.find("script: form liaotian opens, time 1"), std::string::npos) << friends;

    // The friend's chat page: the two lines come last, each ending in its face.
    if (auto page = Shot("friend", "friend-chat")) {
        const int face = artPixels(*page, 150, 236, 330, 312, kFaces);
        EXPECT_GT(face, 70) << "no faces after the player's lines on the friend's chat page";
        // The item link: white (the gift pack's quality) on the rows of a world line (the
        // channel's orange; the nearby lines' beige is not white), and the face right after it.
        const Rgb orange{255, 140, 0}, white{255, 255, 255};
        int link = 0, right = 0, top = 640, bottom = 0;
        for (int y = 144; y < 554; ++y) {
            if (countNear(*page, 20, y, 580, y, orange, 30) == 0) continue;
            for (int x = 20; x < 580; ++x)
                if (near(pixel(*page, x, y), white, 12)) {
                    ++link;
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        EXPECT_GT(link, 100) << "no item link on a world line of the friend's chat page";
        const int linkFace = artPixels(*page, right, top - 8, right + 40, bottom + 8, kFaces);
        EXPECT_GT(linkFace, 170) << "no face after the item link";
    }
    // Both scripts went on past their "wait team 2": each client counts a team of two.
    EXPECT_TRUE(Shot("social", "team-formed"));
    EXPECT_TRUE(Shot("friend", "friend-team"));
    // The player's team window shows the friend in its first row, with its job picture and
    // its full life, and no second row.
    ASSERT_TRUE(mira.job >= 1 && mira.job <= 4);
    if (auto team = Shot("social", "team-window")) {
        const Rgb life = hex(kLifeBar);
        const std::string job = "ui/MB_ZHIYE" + std::to_string(mira.job) + ".png";
        EXPECT_GT(countNear(*team, 80, 232, 270, 244, life, 24), 150 * 8) << "no life bar in the team window's first row";
        EXPECT_GT(artPixels(*team, 14, 200, 62, 250, job, kRowTint), 400) << "no job picture in the first row";
        EXPECT_EQ(countNear(*team, 80, 308, 270, 320, life, 24), 0) << "a second member row";
    }
    // Each friends window lists two friends online (the village's friend from the start and
    // the other player), their names in white, and no third row. The white takes in the
    // glyphs' smoothed edges, so a short name of thin strokes counts as well as a long one.
    for (const auto& shot : {std::make_pair("social", "friends-list"), std::make_pair("friend", "friend-friends")})
        if (auto list = Shot(shot.first, shot.second)) {
            for (int row = 0; row < 2; ++row) {
                EXPECT_GT(countNear(*list, 64, 214 + 61 * row, 140, 256 + 61 * row, {255, 255, 255}, 90), 20)
                    << shot.second << ": no white name in row " << row;
                EXPECT_GT(artPixels(*list, 580, 220 + 61 * row, 680, 250 + 61 * row, kRow), 1000)
                    << shot.second << ": no row " << row;
            }
            EXPECT_EQ(artPixels(*list, 580, 342, 680, 372, kRow), 0) << shot.second << ": a third row";
        }
}
