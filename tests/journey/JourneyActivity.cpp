#include "JourneyFixture.h"

#include "data/GameAwardConfig.h"
#include "state/AwardPacket.h"
#include "state/GameActivityCenter.h"

namespace {

using namespace journey;
namespace AW = AwardPacket;

// The all-day patrol of the client's activity table, which the list shows every day; the
// script finds its row by its name and waits for its join counter, flag 60, to reach 1.
constexpr int32_t kPatrol = 4;

// The claimable and the waiting claim button, and the patrol's icon.
const char kClaimable[] = "ui/BT_LINGQU234.png", kWaiting[] = "ui/BT_LINGQU234_H.png", kPatrolIcon[] = "ui/act_4.png";
// The tint of the activity list's row pictures.
constexpr Rgb kRowTint{235, 230, 210};

// The pieces of an item in the role's stored bag.
int piecesOf(TestStore& store, uint32_t role, int32_t base) {
    std::vector<TestStore::BagItem> bag;
    if (!store.FindBag(role, &bag)) return 0;
    int n = 0;
    for (const auto& item : bag)
        if (item.base == base) n += item.count;
    return n;
}

} // namespace

void JourneyTest::CheckActivityStretch() {
    TestStore::Account walker;
    ASSERT_TRUE(world->Store().FindAccount("walker01", &walker));
    const std::vector<TestStore::Role> roles = world->Store().ListRoles(walker.id, 101);
    ASSERT_EQ(roles.size(), 1u);
    const TestStore::Role me = roles[0];
    // The first login day's gift of the client's table: what the claim pays.
    GameAwardConfig* gifts = GameAwardConfig::GetInstance();
    ASSERT_TRUE(gifts && gifts->pListLoginDays->nCount > 0);
    const TieredAward* first = static_cast<const TieredAward*>(gifts->pListLoginDays->pItems[0]);
    ASSERT_EQ(first->items->nCount, 1);
    const AwardItem* prize = static_cast<const AwardItem*>(first->items->pItems[0]);
    ASSERT_GE(prize->item, 1000) << "an item";
    EXPECT_EQ(world->Store().RewardFlag(me.id, AW::kFlagLoginGifts, 0), 0u) << "claimed before the stretch";
    const int before = piecesOf(world->Store(), me.id, prize->item);
    LineServer* line = world->FindLine(101);
    ASSERT_NE(line, nullptr);
    const size_t asked = line->Server().Requests().size();

    // The run's own failure, not one of the stretches before, ends the check here.
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    const int parts = result->total_part_count();
    const std::string log = Play("activity");
    ASSERT_EQ(result->total_part_count(), parts) << "the activity run failed";
    std::vector<FakeGameServer::Request> stretch = line->Server().Requests();
    stretch.erase(stretch.begin(), stretch.begin() + long(asked));
    auto of = [&](uint8_t group, uint8_t cmd) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& q : stretch)
            if (q.group == group && q.cmd == cmd) out.push_back(q.payload);
        return out;
    };

    // The first row's claim: its index, once; the store keeps the row's bit and the bag the
    // gift's pieces.
    EXPECT_EQ(of(AW::kGroup, AW::CMD_LOGIN_GIFT), (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0}}));
    EXPECT_EQ(world->Store().RewardFlag(me.id, AW::kFlagLoginGifts, 0), 1u);
    EXPECT_EQ(piecesOf(world->Store(), me.id, prize->item), before + prize->count);
    // The patrol joined from its row's enter button: its id, once; nothing else entered.
    const std::vector<uint8_t> patrol = {uint8_t(kPatrol), 0, 0, 0};
    EXPECT_EQ(of(GameActivityCenter::kGroup, GameActivityCenter::CMD_ENTER), std::vector<std::vector<uint8_t>>{patrol});
    EXPECT_NE(FormsAt(log, "activity-joined").find("huodong"), std::string::npos) << log;

    // The gifts' first row: its claim button claimable, then gone for the mark; the row
    // below keeps its waiting button.
    if (auto shot = Shot("activity", "login-gifts")) {
        EXPECT_GT(artPixels(*shot, 662, 190, 768, 230, kClaimable), 1500) << "no claimable first gift";
        EXPECT_GT(artPixels(*shot, 662, 310, 768, 350, kWaiting), 1500) << "no waiting second gift";
    }
    if (auto shot = Shot("activity", "login-gift-claimed")) {
        EXPECT_EQ(artPixels(*shot, 662, 190, 768, 230, kClaimable), 0) << "the claimed gift's button stays";
        EXPECT_GT(artPixels(*shot, 662, 310, 768, 350, kWaiting), 1500) << "the second gift changed";
    }
    // The activity list: the patrol's icon in one of its rows.
    if (auto shot = Shot("activity", "activity-list")) {
        const int icon = artPixels(*shot, 78, 110, 170, 470, kPatrolIcon, kRowTint);
        EXPECT_GT(icon, 600) << "no patrol in the activity list";
    }
}
