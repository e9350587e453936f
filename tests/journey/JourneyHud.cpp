#include "JourneyFixture.h"

#include "ItemGroup.h"
#include "QuestGroup.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"

using namespace journey;

namespace {

// The icons of the grocer's two goods.
const char kRedPotion[] = "ui/item/1001.png", kBluePotion[] = "ui/item/1002.png";
// The goods side "shop2": its scrolling frame's first cells on the design screen.
constexpr int kGoodsTop = 139, kGoodsCell = 90;

// The payload of a request as the client builds it: PacketWriter fills a packet of that size.
template <class Fill>
std::vector<uint8_t> payload(uint8_t group, uint8_t cmd, uint16_t size, Fill fill) {
    PacketWriter w(group, cmd, size);
    fill(w);
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

// Pixels of the control panel's HP bar ("hp1" of "team": its fill at the top left) in the
// colour of its filled part.
constexpr int kHpBarLeft = 72, kHpBarRight = 262, kHpBarTop = 10, kHpBarBottom = 20;

// The item tooltip "zb2" on the design screen: its icon "ico" and its one button "cz1", centred
// on the form's bottom row, with the button's picture (ui/BT_GM_CZ.png buys, ui/BT_SY_CZ.png
// uses).
constexpr int kTipIconLeft = 54, kTipIconTop = 114, kTipButtonLeft = 188, kTipButtonTop = 486;
const char kBuyButton[] = "ui/BT_GM_CZ.png", kUseButton[] = "ui/BT_SY_CZ.png";

double tipButton(const engine::Image& img, const char* picture) {
    return artShare(img, kTipButtonLeft, kTipButtonTop, kTipButtonLeft + 123, kTipButtonTop + 47, picture);
}
double tipIcon(const engine::Image& img, const char* picture) {
    return artShare(img, kTipIconLeft, kTipIconTop, kTipIconLeft + 63, kTipIconTop + 63, picture);
}

// The quest dialog "renwu" on the design screen: its accept button "bt" and the goal lines
// of "zi1", drawn in 10,220,10.
constexpr int kAcceptLeft = 660, kAcceptTop = 500;
const char kAcceptButton[] = "ui/BT_JIESHOU_RW.png";
constexpr unsigned kGoalGreen = 0x0ADC0A;
constexpr int kGoalLeft = 355, kGoalTop = 245, kGoalRight = 560, kGoalBottom = 305;
// Its hand-in button where the accept button shows, and the sell button of the item tooltip.
const char kHandInButton[] = "ui/BT_WANCHENG_RW.png", kSellButton[] = "ui/BT_KSCS.png";

double acceptArea(const engine::Image& img, const char* picture) {
    return artShare(img, kAcceptLeft, kAcceptTop, kAcceptLeft + 129, kAcceptTop + 55, picture);
}

// The village head's quests, one a pass: the next step of his line once the first is handed in.
constexpr uint16_t kPassQuests[2] = {3, 4};

using RequestList = std::vector<FakeGameServer::Request>;

RequestList only(const RequestList& all, uint8_t group, uint8_t cmd) {
    RequestList out;
    for (const auto& r : all)
        if (r.group == group && r.cmd == cmd) out.push_back(r);
    return out;
}

} // namespace

void JourneyTest::CheckHudStretch() {
    const size_t logins = Requests(0, AP::kGroup, AP::CMD_ACCOUNT).size();
    LineServer* line = world->FindLine(101);
    ASSERT_NE(line, nullptr);
    const size_t before = line->Server().Requests().size();
    const std::string hud = Play("hud");
    ASSERT_FALSE(HasFailure());
    // The role's job is the creation's dice throw, and its bar starts with that job's skills.
    TestStore::Account account;
    ASSERT_TRUE(world->Store().FindAccount("walker01", &account));
    const std::vector<TestStore::Role> roles = world->Store().ListRoles(account.id, 101);
    ASSERT_EQ(roles.size(), 1u);
    const uint16_t firstSkill = QuestGroup::FirstSkills(roles[0].job).front();

    // Back in with the remembered account, once a pass.
    const auto accounts = Requests(0, AP::kGroup, AP::CMD_ACCOUNT);
    ASSERT_EQ(accounts.size(), logins + 2);
    for (size_t i = logins; i < accounts.size(); ++i) {
        PacketReader r(accounts[i].payload.data(), accounts[i].payload.size());
        EXPECT_EQ(r.Text(0, AP::kAccountWidth), "walker01");
        EXPECT_EQ(r.U8(36), AP::MODE_LOGIN);
    }

    // The line's requests of each pass: a pass enters the game on a connection of its own.
    std::vector<RequestList> passes;
    {
        const RequestList all = line->Server().Requests();
        int connection = 0;
        for (size_t i = before; i < all.size(); ++i) {
            if (passes.empty() || all[i].connection != connection) passes.emplace_back();
            connection = all[i].connection;
            passes.back().push_back(all[i]);
        }
    }
    ASSERT_EQ(passes.size(), 2u) << "the stretch and its second pass";

    const auto gateBytes = [](uint32_t gate) {
        return payload(UserData::kGroup, 16, 4, [gate](PacketWriter& w) { w.PutU32(0, gate); });
    };
    // The bought potions come into the bag under the index after the last one of a new role's
    // bag, in both passes: the first pass sold them again.
    const uint32_t bought = uint32_t(ItemGroup::StartingBag().rbegin()->first + 1);
    for (size_t p = 0; p < passes.size(); ++p) {
        const std::string suffix = p ? kAgain : "";
        SCOPED_TRACE("pass " + std::to_string(p + 1));
        const RequestList& pass = passes[p];

        // The walk back through the valley's west gate: its first gate request is for gate 2
        // of the gate table, byte for byte as the client builds it; the tracker's walk to the
        // quest's goal takes the village's east gate (gate 1) back.
        const auto gateRequests = only(pass, UserData::kGroup, 16);
        ASSERT_GE(gateRequests.size(), 2u);
        EXPECT_EQ(gateRequests[0].payload, gateBytes(2));
        EXPECT_TRUE(std::any_of(gateRequests.begin() + 1, gateRequests.end(),
                                [&](const FakeGameServer::Request& r) { return r.payload == gateBytes(1); }));
        if (auto village = Shot("hud", "village" + suffix)) {
            EXPECT_LT(gridNear(*village, hex(kValleyGround), hex(kVillageGround), 16), 24 * 16 / 10);
            EXPECT_EQ(HudAt(hud, "village" + suffix), kPlayHud);
        }

        // The grocer's shop: both sides open, his two potions in the first cells of the goods.
        const std::string shopForms = FormsAt(hud, "shop" + suffix);
        EXPECT_NE(shopForms.find("shop shop2"), std::string::npos) << shopForms;
        if (auto shop = Shot("hud", "shop" + suffix)) {
            const int x = 40, y = kGoodsTop;
            EXPECT_GT(artShare(*shop, x, y, x + kGoodsCell, y + kGoodsCell, kRedPotion), 0.5);
            EXPECT_LT(artShare(*shop, x, y, x + kGoodsCell, y + kGoodsCell, kBluePotion), 0.25);
            EXPECT_GT(artShare(*shop, x + kGoodsCell, y, x + 2 * kGoodsCell, y + kGoodsCell, kBluePotion), 0.5);
        }

        // Two of the first goods bought by their number on the pad (shop 0, item 1001, count 2),
        // and sold back from the bag.
        const auto buys = only(pass, ItemCenter::kGroup, ItemCenter::CMD_BUY_SHOP);
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(buys[0].payload, payload(ItemCenter::kGroup, ItemCenter::CMD_BUY_SHOP, 12, [](PacketWriter& w) {
                      w.PutU32(0, 0);
                      w.PutU32(4, 1001);
                      w.PutU32(8, 2);
                  }));
        EXPECT_NE(FormsAt(hud, "goods-tooltip" + suffix).find("zb2 shop shop2"), std::string::npos)
            << FormsAt(hud, "goods-tooltip" + suffix);
        if (auto tip = Shot("hud", "goods-tooltip" + suffix)) {
            // The tooltip's icon shows the potion, and its one button is the buy button.
            EXPECT_GT(tipIcon(*tip, kRedPotion), 0.5);
            EXPECT_GT(tipButton(*tip, kBuyButton), 0.5);
        }
        const auto sells = only(pass, ItemCenter::kGroup, ItemCenter::CMD_SELL);
        ASSERT_EQ(sells.size(), 1u);
        EXPECT_EQ(sells[0].payload,
                  payload(ItemCenter::kGroup, ItemCenter::CMD_SELL, 4, [&](PacketWriter& w) { w.PutU32(0, bought); }));
        if (auto tip = Shot("hud", "sell-tooltip" + suffix)) {
            EXPECT_GT(tipIcon(*tip, kRedPotion), 0.5);
            EXPECT_GT(tipButton(*tip, kSellButton), 0.5);
        }

        // The village head's quest, accepted in his dialog (50/26) and shown in the dialog and
        // then in the tracker; once its wolf is down it is handed in (50/27) from the tracker.
        const auto questBytes = [&](uint8_t cmd) {
            return payload(PlayerPacket::kGroup, cmd, 2, [&](PacketWriter& w) { w.PutU16(0, kPassQuests[p]); });
        };
        const auto accepts = only(pass, PlayerPacket::kGroup, PlayerPacket::REQ_QUEST_ACCEPT);
        ASSERT_EQ(accepts.size(), 1u);
        EXPECT_EQ(accepts[0].payload, questBytes(PlayerPacket::REQ_QUEST_ACCEPT));
        const auto handIns = only(pass, PlayerPacket::kGroup, PlayerPacket::REQ_QUEST_COMPLETE);
        ASSERT_EQ(handIns.size(), 1u);
        EXPECT_EQ(handIns[0].payload, questBytes(PlayerPacket::REQ_QUEST_COMPLETE));
        EXPECT_NE(FormsAt(hud, "quest-dialog" + suffix).find("renwu"), std::string::npos);
        EXPECT_EQ(FormsAt(hud, "quest-accepted" + suffix).find("renwu"), std::string::npos);
        // On the screen: the dialog's accept button and the quest's goal lines in their green;
        // once accepted the button is gone; the hand-in button in its place at the end.
        if (auto dialog = Shot("hud", "quest-dialog" + suffix)) {
            EXPECT_GT(acceptArea(*dialog, kAcceptButton), 0.5);
            const int green = countNear(*dialog, kGoalLeft, kGoalTop, kGoalRight, kGoalBottom, hex(kGoalGreen), 40);
            EXPECT_GT(green, 150) << "the quest's goal lines are not on the dialog";
        }
        if (auto accepted = Shot("hud", "quest-accepted" + suffix)) EXPECT_LT(acceptArea(*accepted, kAcceptButton), 0.1);
        if (auto done = Shot("hud", "quest-done" + suffix)) {
            EXPECT_GT(acceptArea(*done, kHandInButton), 0.5);
            EXPECT_LT(acceptArea(*done, kAcceptButton), 0.1);
        }

        // The fight in the valley by the control panel's attack button: plain attacks on the
        // wolf it picked (kind, id, no skill), byte for byte, and once the skill of the first
        // shortcut (the job's first skill the server puts there) on the same wolf.
        const auto attacks = only(pass, MP::kGroup, MP::CMD_ATTACK);
        ASSERT_FALSE(attacks.empty());
        const uint32_t wolf = PacketReader(attacks[0].payload.data(), attacks[0].payload.size()).U32(1);
        EXPECT_GE(wolf, MapGroup::kMonsterIdBase);
        const auto attackBytes = [wolf](uint16_t skill) {
            return payload(MP::kGroup, MP::CMD_ATTACK, MP::kAttackSize, [&](PacketWriter& w) {
                w.PutU8(0, MP::KIND_MONSTER);
                w.PutU32(1, wolf);
                w.PutU16(5, skill);
            });
        };
        const std::vector<uint8_t> plain = attackBytes(0), skill = attackBytes(firstSkill);
        EXPECT_EQ(attacks[0].payload, plain);
        EXPECT_EQ(std::count_if(attacks.begin(), attacks.end(), [&](const FakeGameServer::Request& a) { return a.payload == skill; }), 1);
        for (const auto& a : attacks) EXPECT_TRUE(a.payload == plain || a.payload == skill);

        // The quick potion: the bare command 50/62 (eleven zero bytes), and the HP bar full again.
        const auto potions = only(pass, PlayerPacket::kGroup, PlayerPacket::REQ_QUICK_POTION);
        ASSERT_EQ(potions.size(), 1u);
        EXPECT_EQ(potions[0].payload, std::vector<uint8_t>(11, 0));
        auto hurt = Shot("hud", "hurt" + suffix);
        auto healed = Shot("hud", "healed" + suffix);
        if (hurt && healed) {
            const Rgb fill = pixel(*healed, kHpBarLeft + 4, (kHpBarTop + kHpBarBottom) / 2);
            const int before = countNear(*hurt, kHpBarLeft, kHpBarTop, kHpBarRight, kHpBarBottom, fill, 12);
            const int after = countNear(*healed, kHpBarLeft, kHpBarTop, kHpBarRight, kHpBarBottom, fill, 12);
            EXPECT_GT(after, before + 20) << "the HP bar did not grow: " << before << " then " << after;
        }

        // The bag: the quick potions' item tooltip, and one of them used from it (53/0 with the
        // item's index), which heals the figure again.
        EXPECT_NE(FormsAt(hud, "bag-tooltip" + suffix).find("zb2"), std::string::npos) << FormsAt(hud, "bag-tooltip" + suffix);
        if (auto tip = Shot("hud", "bag-tooltip" + suffix)) {
            EXPECT_GT(tipIcon(*tip, kRedPotion), 0.5);
            EXPECT_GT(tipButton(*tip, kUseButton), 0.5);
            EXPECT_LT(tipButton(*tip, kBuyButton), 0.1);
        }
        const auto uses = only(pass, ItemCenter::kGroup, ItemCenter::CMD_USE);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].payload, payload(ItemCenter::kGroup, ItemCenter::CMD_USE, 4,
                                           [](PacketWriter& w) { w.PutU32(0, uint32_t(ItemGroup::kPotionIndex)); }));
        EXPECT_EQ(FormsAt(hud, "potion-used" + suffix).find("zb2"), std::string::npos);
    }

    CheckHudSettings(hud);
}
