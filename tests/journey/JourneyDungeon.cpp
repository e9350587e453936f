#include "JourneyFixture.h"

#include <cstring>

#include "CopyGroup.h"
#include "GuildGroup.h"
#include "StoreKeeper.h"
#include "state/FamilyPacket.h"
#include "state/PlayerPacket.h"

namespace {

using namespace journey;
namespace PP = PlayerPacket;
namespace FP = FamilyPacket;

constexpr const char* kFriendName = "Mira07";
constexpr const char* kGuildName = "Duskmoor";
// The all-day trial of the client's dungeon table, the second of the list's first page.
constexpr uint16_t kTrial = 2;
// The rating pictures and the card back; the rating label tints its picture with its
// caption colour (235, 230, 210 in "fuben2").
std::string rating(int r) { return "ui/MB_FB_RLT" + std::to_string(r) + ".png"; }
constexpr Rgb kRatingTint{235, 230, 210};
const char kCardBack[] = "ui/MB_FB_CARD.png";

} // namespace

void JourneyTest::CheckDungeonStretch() {
    TestStore::Account walker;
    ASSERT_TRUE(world->Store().FindAccount("walker01", &walker));
    const std::vector<TestStore::Role> roles = world->Store().ListRoles(walker.id, 101);
    ASSERT_EQ(roles.size(), 1u);
    const TestStore::Role me = roles[0];
    TestStore::Role mira;
    ASSERT_TRUE(world->Store().FindRoleByName(kFriendName, &mira));
    // The trial asks for level 20 of every entrant and a guild takes applicants of its own
    // country: the keeper raises the friend's level and moves it to the player's country. A
    // guild costs gold: the keeper adds the price to the purse.
    StoreKeeper::Order keep;
    ASSERT_TRUE(StoreKeeper::ParseRole("mira01:101", keep));
    ASSERT_TRUE(StoreKeeper::ParseLevel("20", keep));
    ASSERT_TRUE(StoreKeeper::ParseCountryOf("walker01:101", keep));
    std::string kept;
    ASSERT_TRUE(StoreKeeper::Apply(world->Store(), keep, kept)) << kept;
    const uint32_t gold = world->Purse().AddGold(me.id, GuildGroup::kCreateGold);
    LineServer* line = world->FindLine(101);
    ASSERT_NE(line, nullptr);
    line->Server().KeepSent(PP::kGroup, PP::CMD_TEAM_COPY_ASK);
    line->Server().KeepSent(PP::kGroup, PP::CMD_COPY_CARDS);
    const size_t before = line->Server().Requests().size();

    PlayPair("dungeon", "storage", "member", "friend-storage");
    const std::string dungeon = ReadWholeFile(dir.file("dungeon.log")), member = ReadWholeFile(dir.file("member.log"));
    if (HasFailure()) return;

    std::vector<FakeGameServer::Request> stretch = line->Server().Requests();
    stretch.erase(stretch.begin(), stretch.begin() + long(before));
    const int mine = ConnectionOf(stretch, me.id), theirs = ConnectionOf(stretch, mira.id);
    ASSERT_NE(mine, 0);
    ASSERT_NE(theirs, 0);
    auto of = [&](const std::vector<FakeGameServer::Request>& record, int connection, uint8_t cmd,
                  uint8_t group = PP::kGroup) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& q : record)
            if (q.connection == connection && q.group == group && q.cmd == cmd) out.push_back(q.payload);
        return out;
    };
    using Payloads = std::vector<std::vector<uint8_t>>;
    const std::vector<uint8_t> trial = {uint8_t(kTrial), uint8_t(kTrial >> 8)};

    // The leader chose the trial from the list; the member, asked in by the server with the
    // trial's id, answered with the same id; each left once from its result.
    EXPECT_EQ(of(stretch, mine, PP::REQ_TEAM_COPY), Payloads{trial});
    EXPECT_EQ(of(stretch, theirs, PP::REQ_TEAM_COPY), Payloads{trial});
    const std::vector<FakeGameServer::Request> sent = line->Server().Sent();
    EXPECT_EQ(of(sent, theirs, PP::CMD_TEAM_COPY_ASK), Payloads{trial});
    EXPECT_TRUE(of(sent, mine, PP::CMD_TEAM_COPY_ASK).empty());
    // The goal fell once for the run: one result each, the trial and the server's rating.
    const Payloads result = {{uint8_t(kTrial), uint8_t(kTrial >> 8), CopyGroup::kRating}};
    EXPECT_EQ(of(sent, mine, PP::CMD_COPY_CARDS), result);
    EXPECT_EQ(of(sent, theirs, PP::CMD_COPY_CARDS), result);
    EXPECT_EQ(of(stretch, mine, PP::REQ_LEAVE_COPY).size(), 1u);
    EXPECT_EQ(of(stretch, theirs, PP::REQ_LEAVE_COPY).size(), 1u);

    // Both result windows: the rating's picture and the eight card backs face down.
    for (const char* run : {"dungeon", "member"}) {
        const std::string shot = std::string(run) == "dungeon" ? "result" : "member-result";
        EXPECT_NE(FormsAt(std::string(run) == "dungeon" ? dungeon : member, shot).find("fuben2"), std::string::npos)
            << run;
        auto img = Shot(run, shot);
        if (!img) continue;
        for (int r = 0; r < 4; ++r) {
            size_t inner = 0;
            artColours(rating(r), &inner, kRatingTint);
            ASSERT_GT(inner, 0u) << rating(r);
            const double share = double(artPixels(*img, 40, 16, 220, 112, rating(r), kRatingTint)) / double(inner);
            if (r == CopyGroup::kRating)
                EXPECT_GT(share, 0.5) << run << ": the rating's picture " << r;
            else
                EXPECT_LT(share, 0.1) << run << ": rating picture " << r;
        }
        int cards = 0;
        for (int i = 0; i < 8; ++i) {
            const int x = 60 + (i % 4) * 220, y = 130 + (i / 4) * 200;
            // The back's middle, most of the picture.
            cards += artShare(*img, x + 20, y + 20, x + 160, y + 160, kCardBack) > 0.3;
        }
        EXPECT_EQ(cards, 8) << run;
    }

    // The guild: founded by the player with its name and the gold option, paid from the purse;
    // applied to by the friend with its id and accepted by the player with the friend's id.
    std::vector<uint8_t> create(FP::kCreateSize, 0);
    std::memcpy(&create[FP::kCreateName], kGuildName, std::strlen(kGuildName));
    create[FP::kCreateOption] = 0;
    EXPECT_EQ(of(stretch, mine, FP::REQ_CREATE, FP::kGroup), Payloads{create});
    EXPECT_EQ(world->Purse().Gold(me.id), gold - GuildGroup::kCreateGold);
    TestStore::Guild guild;
    bool found = false;
    for (const TestStore::Guild& g : world->Store().ListGuilds())
        if (g.name == kGuildName) {
            guild = g;
            found = true;
        }
    ASSERT_TRUE(found) << "no guild " << kGuildName << " in the store";
    EXPECT_EQ(guild.country, me.country);
    const std::vector<uint8_t> id = {uint8_t(guild.id), uint8_t(guild.id >> 8)};
    EXPECT_EQ(of(stretch, theirs, FP::REQ_APPLY, FP::kGroup), Payloads{id});
    std::vector<uint8_t> accept(FP::kAnswerSize, 0);
    accept[FP::kAnswerValue] = 1;
    for (int i = 0; i < 4; ++i) accept[FP::kAnswerUin + size_t(i)] = uint8_t(mira.id >> (8 * i));
    EXPECT_EQ(of(stretch, mine, FP::REQ_ANSWER, FP::kGroup), Payloads{accept});
    // The store: the player leads, the friend is a member, its application is gone and the
    // villager's still waits.
    TestStore::GuildMember lead, joined;
    ASSERT_TRUE(world->Store().FindMember(me.id, &lead));
    EXPECT_EQ(lead.guildId, guild.id);
    EXPECT_EQ(lead.duty, 3);
    ASSERT_TRUE(world->Store().FindMember(mira.id, &joined));
    EXPECT_EQ(joined.guildId, guild.id);
    EXPECT_EQ(joined.duty, 0);
    EXPECT_TRUE(world->Store().AppliedGuilds(mira.id).empty());
    std::vector<uint32_t> waiting;
    for (const TestStore::GuildMember& a : world->Store().ListApplications(guild.id)) waiting.push_back(a.roleId);
    EXPECT_EQ(waiting, std::vector<uint32_t>{GuildGroup::kApplicantId});
}
