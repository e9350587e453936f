#include "JourneyFixture.h"

#include "net/PacketWriter.h"
#include "net/ZPacket.h"

using namespace journey;

namespace {

// The icons of the grocer's two goods (tools/assetgen/res.manifest: ui/item/1001.png and
// ui/item/1002.png, two-colour checkers).
constexpr unsigned kRedPotion[2] = {0xC04040, 0x802020};
constexpr unsigned kBluePotion[2] = {0x4040C0, 0x202080};
// The goods side "shop2": its scrolling frame's first cells on the design screen.
constexpr int kGoodsTop = 139, kGoodsCell = 90;

int checkerPixels(const engine::Image& img, int x0, int y0, int x1, int y1, const unsigned (&colours)[2]) {
    return countNear(img, x0, y0, x1, y1, hex(colours[0]), 12) + countNear(img, x0, y0, x1, y1, hex(colours[1]), 12);
}

// The resident memory the runner logged with a screenshot, in MB; -1 without the line.
double residentAt(const std::string& log, const std::string& shot) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex("runner: screenshot " + shot + " \\(frame \\d+, resident (\\d+) MB")))
        return -1;
    return std::stod(m[1]);
}

} // namespace

void JourneyTest::CheckHudStretch() {
    const size_t logins = Requests(0, AP::kGroup, AP::CMD_ACCOUNT).size();
    const size_t gates = Requests(101, UserData::kGroup, 16).size();
    const std::string hud = Play("hud");
    ASSERT_FALSE(HasFailure());

    // Back in with the remembered account, into the valley where the server kept the role.
    const auto accounts = Requests(0, AP::kGroup, AP::CMD_ACCOUNT);
    ASSERT_EQ(accounts.size(), logins + 1);
    {
        PacketReader r(accounts.back().payload.data(), accounts.back().payload.size());
        EXPECT_EQ(r.Text(0, AP::kAccountWidth), "walker01");
        EXPECT_EQ(r.U8(36), AP::MODE_LOGIN);
    }
    if (auto valley = Shot("hud", "valley")) {
        EXPECT_GT(gridNear(*valley, hex(kValleyGround), hex(kVillageGround), 16), 24 * 16 / 3);
    }

    // The walk back through the valley's west gate: one request for gate 2 of the gate table,
    // byte for byte as the client builds it, and the server keeps the role in the village.
    const auto gateRequests = Requests(101, UserData::kGroup, 16);
    ASSERT_EQ(gateRequests.size(), gates + 1);
    {
        PacketWriter want(UserData::kGroup, 16, 4);
        want.PutU32(0, 2);
        const std::vector<uint8_t> bytes(want.Bytes() + ZPACKET_HEAD_SIZE, want.Bytes() + want.TotalSize());
        EXPECT_EQ(gateRequests.back().payload, bytes);
    }
    if (auto village = Shot("hud", "village-again")) {
        EXPECT_LT(gridNear(*village, hex(kValleyGround), hex(kVillageGround), 16), 24 * 16 / 10);
        EXPECT_EQ(HudAt(hud, "village-again"), kPlayHud);
    }

    // The grocer's shop: both sides open, his two potions in the first cells of the goods.
    const std::string shopForms = FormsAt(hud, "shop");
    EXPECT_NE(shopForms.find("shop shop2"), std::string::npos) << shopForms;
    if (auto shop = Shot("hud", "shop")) {
        const int x = 40, y = kGoodsTop;
        EXPECT_GT(checkerPixels(*shop, x, y, x + kGoodsCell, y + kGoodsCell, kRedPotion), 1500);
        EXPECT_LT(checkerPixels(*shop, x, y, x + kGoodsCell, y + kGoodsCell, kBluePotion), 100);
        EXPECT_GT(checkerPixels(*shop, x + kGoodsCell, y, x + 2 * kGoodsCell, y + kGoodsCell, kBluePotion), 1500);
    }

    // The runner's memory figures come with every screenshot.
    EXPECT_GT(residentAt(hud, "valley"), 0) << hud;
    EXPECT_GT(residentAt(hud, "shop"), 0);
}
