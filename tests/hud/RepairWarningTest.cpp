/*
 * Exercises the worn-equipment warning form "xiuli2" and the repair dialog "xiuli" that its icons
 * open. The tests place items with Give, click through the two forms and read back the icons, the
 * price, the last tip or the requests sent. The tests that compare requests call Connect() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemWindowFixture.h"
#include "windows/hud/EDuraMenu.h"
#include "windows/trade/VipMenu.h"

namespace {

// "钻石不足"
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3";

// The fixture's items and a ring (slot 7, 50 points).
class RepairWarningTest : public ItemWindowFixture {
protected:
    // The table text lives in a member because the returned pointer must stay valid after this
    // call ends.
    const char* Items() override {
        text = std::string(ItemWindowFixture::Items()) + "[104]\nname=Ring\ntype=2\nslot=7\ndura=50\nFlag=111111111111\n";
        return text.c_str();
    }
    std::vector<bool> Icons() {
        std::vector<bool> shown;
        // Index i - 1 holds icon "di" + i, so the vector is indexed by equipment slot: the ring's
        // slot 7 is "di8".
        for (int i = 1; i <= 10; i++) shown.push_back(Comp("xiuli2", ("di" + std::to_string(i)).c_str())->bVisible);
        return shown;
    }
    std::string text;
};

TEST_F(RepairWarningTest, OneIconPerBrokenSlotWhileTheRepairMarkIsSet) {
    Give(1, 100, 0, 31);   // weapon, worn out
    Give(2, 104, 0, 38);   // ring, worn out
    Give(3, 101, 40, 32);  // clothes, half worn
    ASSERT_TRUE(Form("xiuli2")->bOpened);
    std::vector<bool> want(10, false);
    // The clothes in slot 1 still have points left, so they get no icon; only durability 0 counts
    // here.
    want[0] = want[7] = true;
    EXPECT_EQ(Icons(), want);
    Remove(1);  // the weapon goes: its icon with it
    want[0] = false;
    EXPECT_EQ(Icons(), want);
    Give(2, 104, 50, 38);  // the ring repaired: the mark clears and the warning closes
    EXPECT_FALSE(Form("xiuli2")->bOpened);
}

TEST_F(RepairWarningTest, TheDialogPricesEveryMissingPoint) {
    Click("xiuli2", "di0");
    EXPECT_TRUE(Form("xiuli")->bOpened);
    EXPECT_EQ(Caption("xiuli", "money"), "0");  // nothing worn out
    Click("xiuli", "no");
    Give(1, 100, 0, 31);
    Give(3, 101, 40, 32);
    Click("xiuli2", "di1");
    // The clothes are charged for their 40 missing points although they show no icon.
    EXPECT_EQ(Caption("xiuli", "money"), std::to_string(75 * (100 + 40)));
}

TEST_F(RepairWarningTest, GoldRepairsOnTheSpotFromVipThree) {
    Connect();
    Give(1, 100, 0, 31);
    for (int vip : {2, 3}) {
        player->vipLvl = uint8_t(vip);
        Click("xiuli2", "di1");
        Click("xiuli", "ok");
        EXPECT_FALSE(Form("xiuli")->bOpened) << vip;
        const auto sent = Sent();
        if (vip < 3)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{Bare(53, 21)}));
    }
}

TEST_F(RepairWarningTest, DiamondRepairNeedsTen) {
    Connect();
    Give(1, 100, 0, 31);
    Click("xiuli2", "di1");
    // Nine is one short: the dialog stays open and nothing is sent.
    player->rmb = 9;
    Click("xiuli", "ok2");
    EXPECT_EQ(TakeLastTip(), kNoDiamonds);
    EXPECT_TRUE(Form("xiuli")->bOpened);
    EXPECT_TRUE(Sent().empty());
    player->rmb = 10;
    Click("xiuli", "ok2");
    EXPECT_FALSE(Form("xiuli")->bOpened);
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Bare(53, 25)}));
    Click("xiuli2", "di1");
    Click("xiuli", "vip");
    EXPECT_FALSE(Form("xiuli")->bOpened);
    EXPECT_TRUE(menu->pVipMenu->pForm->bOpened);
}

}  // namespace
