/*
 * Checks the mall, the VIP window and the recharge window through what they draw and what they
 * send. Goods arrive as a server packet, VIP levels and gifts come from tables the test writes
 * itself, and player values are set directly or by packet. Most changes show only after the next
 * Frame, so a test changes a value, runs a frame and then reads the components.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/IosThirdPlat.h"
#include "core/xnTime.h"
#include "data/VipConfig.h"
#include "hud/ItemWindowFixture.h"
#include "login/AccountPacket.h"
#include "state/PlayerPacket.h"
#include "state/ClientFlagCenter.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/trade/MallMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "windows/trade/VipMenu.h"

namespace {

namespace PP = PlayerPacket;

// The VIP and gift tables are owned here, so a test can replace them and they last until TearDown.
class MallVipTest : public ItemWindowFixture {
protected:
    MallMenu* Mall() { return menu->pMallMenu; }
    void SetMall(const std::vector<std::vector<int32_t>>& goods) {
        Bytes b;
        b.u32(uint32_t(goods.size()));
        // Each record needs all six values, as the indexing is unchecked. The limit flag and count
        // are written signed because -1 is a valid value for both; the type is a single byte.
        for (const auto& g : goods) b.u32(g[0]).u32(g[1]).u32(g[2]).i32(g[3]).i32(g[4]).u8(g[5]);
        PacketCopy p(53, 20, b);
        items->PacketProcess(p.packet);
    }
    DComponent* Part(int row, const char* name) { return Mall()->pFrame->GetFPComp(row, name); }
    // Writes both files before loading them. Each reset builds the new table first and only then
    // deletes the one held before.
    void Tables(const char* vip, const char* gifts) {
        Write("vip.txt", vip);
        Write("gifts.txt", gifts);
        vipTable.reset(new VipConfig);
        LoadTable(*vipTable, tables.path(), "vip.txt");
        giftTable.reset(new VipAwardConfig);
        LoadTable(*giftTable, tables.path(), "gifts.txt");
    }
    void TearDown() override {
        // Released by hand because members are destroyed only after TearDown has returned, and the
        // tables have to go before the base fixture takes its own state down.
        giftTable.reset();
        vipTable.reset();
        ItemWindowFixture::TearDown();
    }
    std::unique_ptr<VipConfig> vipTable;
    std::unique_ptr<VipAwardConfig> giftTable;
};

// Diamonds are the server's unsigned amounts: above the signed range the mall shows them as
// sent, never as a negative amount.
TEST_F(MallVipTest, UnsignedDiamondsAboveTheSignedRangeShowAsSent) {
    const struct {
        uint32_t value;
        const char* shown;
    } cases[] = {{0x7fffffffu, "2147483647"}, {0x80000000u, "2147483648"}, {UINT32_MAX, "4294967295"}, {0, "0"}};
    SetMall({{100, 1000, 80, -1, 5, 1}});
    Mall()->Open();
    for (const auto& c : cases) {
        // Both currencies get the same value, so one expected text serves the two captions. The
        // closing 0 checks that they also come back down from the largest amount.
        player->rmb = player->bindRmb = c.value;
        Frame();
        for (const char* name : {"zuan", "money"}) EXPECT_STREQ(Comp("mall", name)->szCaption, c.shown) << name << " " << c.value;
    }
}

TEST_F(MallVipTest, GoodsRowsShowPricesDiscountsAndLimits) {
    // Item, price, discount, limit flag, limit count, type.
    SetMall({{100, 1000, 80, -1, 5, 1},
             {101, 1000, 100, -1, 5, 1},
             {102, 50, 90, 3, 4, 1},
             {205, 10, 100, -1, -1, 1},
             {300, 7, 100, -1, 5, 1},
             {207, 9, 100, -1, 5, 6}});
    Mall()->Open();
    Frame();
    // Two goods share a row, left parts ending in 1 and right parts in 2. The five goods of type 1
    // need three rows; the sixth has type 6 and belongs to another tab.
    ASSERT_EQ(Mall()->pFrame->GetFPCnt(), 3);
    // The discount is a percentage of the price: 1000 * 80 / 100 = 800. The badge below shows it
    // in tenths, so 80 becomes "8".
    EXPECT_STREQ(Part(0, "zuan1")->szCaption, "800");
    EXPECT_TRUE(Part(0, "ZZ1")->bVisible);
    EXPECT_STREQ(Part(0, "ZZ1")->szCaption, "8");
    EXPECT_FALSE(Part(0, "ZZ2")->bVisible);  // no discount: no badge
    EXPECT_FALSE(Part(0, "XX2")->bVisible);
    EXPECT_TRUE(Part(1, "XX1")->bVisible);   // a limited row shows the limit, not the discount
    EXPECT_FALSE(Part(1, "ZZ1")->bVisible);
    // Item 205, the one with a limit count of -1, shows a word in place of its price, and the
    // currency icon beside it is hidden.
    EXPECT_STREQ(Part(1, "zuan2")->szCaption, "\xd5\xb9\xca\xbe");
    EXPECT_FALSE(Part(1, "Z2")->bVisible);
    EXPECT_STREQ(Part(1, "Z1")->szSprName, "MB_ZUANSHI.png");
    EXPECT_TRUE(Part(1, "M")->bVisible);
    EXPECT_FALSE(Part(2, "M")->bVisible);     // the last row: no divider
    EXPECT_FALSE(Part(2, "sp2")->bVisible);   // five goods: the last right half hidden
    EXPECT_TRUE(Part(2, "sp1")->bVisible);
    // The limit flag of item 102 is 3 and selects this counter. One bought out of a limit of 4
    // makes the tip end in 1/4.
    player->flagCenter->bySLimit[3] = 1;
    Mall()->pFrame->pfnEventEx(1, const_cast<char*>("XX1"), Mall()->pFrame->pParam);
    EXPECT_EQ(TakeLastTip(), "\xc3\xbf\xc8\xd5\xcf\xde\xb9\xba:1/4");
    Mall()->pFrame->pfnEventEx(1, const_cast<char*>("sp1"), Mall()->pFrame->pParam);  // fashion
    EXPECT_TRUE(Form("zb2")->bOpened);
    EXPECT_EQ(menu->pItemInfoMenu->nMode, 4);
    Mall()->pFrame->pfnEventEx(0, const_cast<char*>("sp1"), Mall()->pFrame->pParam);
    EXPECT_TRUE(Form("zb1")->bOpened);
    // The tab number matches the goods type, so only item 207 is left.
    Click("mall", "page6");  // the bound-diamond tab
    Frame();
    ASSERT_EQ(Mall()->pFrame->GetFPCnt(), 1);
    EXPECT_STREQ(Part(0, "Z1")->szSprName, "MB_BANGZUAN.png");
    EXPECT_TRUE(Comp("mall", "z")->bVisible);
    // The chosen tab is drawn at full brightness and the others are dimmed to 70.
    EXPECT_EQ(Comp("mall", "page6")->nColorR, 255);
    EXPECT_EQ(Comp("mall", "page1")->nColorR, 70);
    EXPECT_EQ(std::string(MallLimitWord(2)), "\xc3\xbf\xd6\xdc");
    Click("mall", "page5");  // no goods: no rows
    Frame();
    EXPECT_EQ(Mall()->pFrame->GetFPCnt(), 0);
}

// The server's goods list (53/20) replaces every goods record while the mall shows them: a
// touch before the rows redraw finds the goods by page and item in the new list, or nothing.
TEST_F(MallVipTest, GoodsRowsTouchedAfterANewGoodsListNameTheNewRecordsOrNothing) {
    SetMall({{100, 1000, 80, -1, 5, 1}, {101, 1000, 100, 3, 4, 1}});
    Mall()->Open();
    Frame();
    ASSERT_EQ(Mall()->pFrame->GetFPCnt(), 1);
    // Item 100 is gone and 101 has moved from second place to first, with a new limit of 6. The
    // drawn row still has 100 on the left and 101 on the right.
    SetMall({{101, 500, 100, 3, 6, 1}});  // the rows are not redrawn yet
    // The left half still stands for item 100, which the new list lacks, so neither tooltip opens.
    Mall()->pFrame->pfnEventEx(0, const_cast<char*>("sp1"), Mall()->pFrame->pParam);
    EXPECT_FALSE(Form("zb1")->bOpened);
    EXPECT_FALSE(Form("zb2")->bOpened);
    player->flagCenter->bySLimit[3] = 2;
    // The right half finds item 101 by its id although its place has changed: 2 bought, and 6 from
    // the new record.
    Mall()->pFrame->pfnEventEx(0, const_cast<char*>("XX2"), Mall()->pFrame->pParam);
    EXPECT_EQ(TakeLastTip(), "\xc3\xbf\xc8\xd5\xcf\xde\xb9\xba:2/6");  // 每日限购:2/6
}

// The preview starts facing 5 and turns in steps of 2 through the odd directions, wrapping between
// 1 and 7. Four turns either way come back to 5.
TEST_F(MallVipTest, PreviewTurnsTriesOnAndResetsOnClose) {
    std::vector<int> right, left;
    for (int i = 0; i < 4; i++) {
        Mall()->ChangeDirection(true);
        right.push_back(Mall()->nDir);
    }
    for (int i = 0; i < 4; i++) {
        Mall()->ChangeDirection(false);
        left.push_back(Mall()->nDir);
    }
    EXPECT_EQ(right, (std::vector<int>{3, 1, 7, 5}));
    EXPECT_EQ(left, (std::vector<int>{7, 1, 3, 5}));
    player->job = 1;
    Mall()->Open();
    Mall()->nBody = 1600;  // a full-body fashion hides the weapon
    // nBody was written directly, so the test raises the flag itself to have the next frame
    // rebuild the preview.
    Mall()->byDirty = 1;
    Frame();
    EXPECT_STREQ(Comp("mall", "model2")->szCartoonAction, "skin/1600/stand/5");  // job 1: the body in "model2"
    EXPECT_FALSE(Comp("mall", "model")->bVisible);
    Mall()->nBody = 1400;  // a lighter piece shows only on a mount: the own body stays
    Mall()->byDirty = 1;
    Frame();
    EXPECT_EQ(std::string(Comp("mall", "model")->szCartoonAction), "skin/" + std::to_string(items->GetClothSkin()) + "/stand/5");
    EXPECT_TRUE(Comp("mall", "model2")->bVisible);
    // Moved away from the default so that the reset to 5 on closing can be seen.
    Mall()->nDir = 3;
    Click("mall", "close");
    EXPECT_FALSE(Form("mall")->bOpened);
    EXPECT_EQ(Mall()->nBody, 0);
    EXPECT_EQ(Mall()->nDir, 5);
    Frame();
    // The second mall form is checked after a further frame, whereas the main one is closed as
    // soon as the click returns.
    EXPECT_FALSE(Form("mall2")->bOpened);
}

// Walks one window through levels 0, 2 and 3 of a three-level table. A level 0 role starts on page
// 1 and needs 10 - 4 = 6 more points.
TEST_F(MallVipTest, VipPagesProgressAndGifts) {
    Connect();
    Tables("[1]\nneedgold=10\n[2]\nneedgold=100\npoweradd=5\n[3]\nneedgold=500\n",
           "[1]\ngold=300\nitemcnt=2\nitem1=20502\nitem2=999901\n[2]\ngold=9\n");
    VipMenu* vip = menu->pVipMenu;
    player->vipLvl = 0;
    player->vipPoints = 4;
    vip->Open();
    Frame();
    EXPECT_EQ(vip->byPageLv, 1);
    EXPECT_STREQ(Comp("VIP", "lv1")->szSprName, "MB_LV0.png");
    EXPECT_STREQ(Comp("VIP", "money")->szCaption, "6");
    EXPECT_FALSE(Comp("VIP", "libao")->bVisible);
    EXPECT_FALSE(Comp("VIP", "tili")->bVisible);
    // Icons follow the gift record: the two items take places 0 and 1, and the gold comes after
    // them at 2.
    EXPECT_STREQ(vip->pIcon[0]->szCaption, "2");       // Ruby x 2
    EXPECT_STREQ(vip->pIcon[2]->szSprName, "MB_MONEY1.png");  // an unknown item keeps its place
    EXPECT_STREQ(vip->pIcon[2]->szCaption, "300");
    EXPECT_FALSE(vip->pFrameGift[1]->bVisible);
    // Points past the signed range count as reached, not as owed.
    for (uint32_t points : {0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        Bytes b;
        b.u8(PP::VAL_VIP_POINTS).u32(points);
        PacketCopy p(PP::kGroup, PP::CMD_VALUE, b);
        // These points arrive by packet, and no flag is set by hand. Further down the fields are
        // written directly, so vipDirty is raised along with them.
        player->PacketProcess(p.packet);
        Frame();
        EXPECT_STREQ(Comp("VIP", "money")->szCaption, "0") << points;
        // The first value is exactly INT32_MAX; the two larger ones are held at that limit instead
        // of turning negative.
        EXPECT_EQ(Comp("VIP", "jd")->nProgress, INT32_MAX) << points;
    }
    player->vipLvl = 2;
    player->vipPoints = 900;  // above the next need: nothing still needed
    player->vipDirty = 1;
    Frame();
    // Level 2 looks at the 500 points of level 3, and 900 is already past that, so the amount owed
    // stops at 0.
    EXPECT_STREQ(Comp("VIP", "money")->szCaption, "0");
    EXPECT_TRUE(Comp("VIP", "libao")->bVisible);
    EXPECT_TRUE(Comp("VIP", "tili")->bVisible);
    // vipDirty is not raised here: the mark on a taken gift follows the flag on the next frame.
    player->flagCenter->mapFlag[16] = 1;  // the level-1 gift taken
    Frame();
    EXPECT_TRUE(Comp("VIP", "yi1")->bVisible);
    player->vipLvl = 3;
    player->vipDirty = 1;
    Frame();
    EXPECT_STREQ(Comp("VIP", "lv2")->szCaption, "\xce\xb4\xbf\xaa\xb7\xc5");
    // Level 3 is the last in the table, so there is no next need to measure against and the bar is
    // shown full.
    EXPECT_EQ(Comp("VIP", "jd")->nProgress, 100);
    // The step counts from 0 and the page from 1, so step 1 is page 2.
    vip->StepTo(1);
    EXPECT_EQ(vip->byPageLv, 2);
    Click("VIP", "libao");
    // At 49 stamina the claim is sent; at 50 it is refused with a tip. That is why the list below
    // holds a single 50/82 request.
    player->stamina = 49;
    Click("VIP", "tili");
    player->stamina = 50;
    Click("VIP", "tili");
    EXPECT_EQ(TakeLastTip(), "\xcc\xe5\xc1\xa6\xd6\xb5\xd2\xd1\xc2\xfa\xa3\xac\xce\xde\xb7\xa8\xc1\xec\xc8\xa1");
    // The gift request carries the page on show, 2, as four bytes with the lowest first, not the
    // role's level 3.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(50, 81, {2, 0, 0, 0}), Bare(50, 82)}));
    Click("VIP", "cz");
    EXPECT_FALSE(Form("VIP")->bOpened);
    EXPECT_TRUE(Form("chongzhi")->bOpened);
    // An empty table: the knob has nothing to divide by.
    vipTable.reset(new VipConfig);
    // No expectation follows: running both calls to the end with no levels loaded is the check.
    vip->DragKnob(40);
    vip->Update();
}

// The HUD's VIP button opens the form by its name, past the window's Open(), and a role
// enters with its VIP values but without the changed flag: the window is drawn all the same,
// and again for another role's values.
TEST_F(MallVipTest, TheHudButtonOpensTheWindowDrawnForTheRole) {
    Tables("[1]\nneedgold=10\n[2]\nneedgold=100\n[3]\nneedgold=500\n",
           "[1]\ngold=300\nitemcnt=1\nitem1=20502\n");
    player->vipLvl = 0;
    player->vipPoints = 4;
    Click("main5", "vip");
    ASSERT_TRUE(Form("VIP")->bOpened);
    Frame();
    VipMenu* vip = menu->pVipMenu;
    EXPECT_EQ(vip->pFrame->GetFPCnt(), 3);
    EXPECT_STREQ(vip->pFrame->GetFPComp(0, "k2")->szSprName, "MB_VIP1.png");
    EXPECT_STREQ(Comp("VIP", "money")->szCaption, "6");
    EXPECT_STREQ(vip->pIcon[0]->szCaption, "2");
    // With one item in the gift the gold moves up to place 1, and place 2 has nothing to show.
    EXPECT_STREQ(vip->pIcon[1]->szSprName, "MB_MONEY1.png");
    EXPECT_TRUE(vip->pFrameGift[1]->bVisible);
    EXPECT_FALSE(vip->pFrameGift[2]->bVisible);
    player->vipLvl = 1;
    player->vipPoints = 60;
    // Level and points changed without vipDirty, yet the frame redraws: 100 - 60 = 40 still
    // needed.
    Frame();
    EXPECT_STREQ(Comp("VIP", "money")->szCaption, "40");
    EXPECT_STREQ(Comp("VIP", "lv1")->szSprName, "MB_LV1.png");
}

// Stands in for the host's payment interface and joins the four arguments into one text, so a
// single comparison checks price, server, account and order.
struct RecordingPlat : IosThirdPlat {
    void TP_RqPay(int price, int server, const char* account, const char* order) override {
        paid.push_back(std::to_string(price) + " " + std::to_string(server) + " " + account + " " + order);
    }
    std::vector<std::string> paid;
};

TEST_F(MallVipTest, PacksAskTheHostToPayWithTheOrderId) {
    RecordingPlat plat;
    // The platform, server and account are globals shared with other tests; their old values are
    // kept here and put back at the end.
    IosThirdPlat* saved = g_pTPObj;
    g_pTPObj = &plat;
    const int savedServer = g_nServerID;
    char* savedAcc = g_szLoginAcc;
    // A local buffer that g_szLoginAcc points into, so it has to live until the old pointer is
    // restored.
    char account[] = "tester";
    g_nServerID = 102;
    g_szLoginAcc = account;
    player->uin = 77;
    player->rmb = 5;
    menu->pRechargeMenu->OpenForm(2);
    CCtrlFrame* rows = menu->pRechargeMenu->pFrame;
    ASSERT_EQ(rows->GetFPCnt(), 6);
    EXPECT_STREQ(rows->GetFPComp(0, "zuan")->szCaption, "7776");
    EXPECT_STREQ(rows->GetFPComp(5, "rmb")->szCaption, "6.00");
    EXPECT_STREQ(Comp("chongzhi", "zuan1")->szCaption, "5");
    // The order id joins a fixed prefix, the server 102, the role's uin 77 and the current second.
    const std::string order = "IOSAPP200-102-77-" + std::to_string(xnGetSecCount());
    char made[128];
    MakeRechargeOrder(made, sizeof made);
    EXPECT_EQ(std::string(made), order);
    // Any of the four parts of a row starts the payment, so row 1 is paid four times at 328. Valid
    // rows run from 0 to 5, which makes 6 the first one past the end.
    for (const char* part : {"ds", "zuan", "rmb", "mai"}) rows->pfnEventEx(1, const_cast<char*>(part), rows->pParam);
    rows->pfnEventEx(6, const_cast<char*>("mai"), rows->pParam);  // past the packs: nothing
    ASSERT_EQ(plat.paid.size(), 4u);
    for (const std::string& p : plat.paid) EXPECT_EQ(p, "328 102 tester " + order);
    g_pTPObj = saved;
    g_nServerID = savedServer;
    g_szLoginAcc = savedAcc;
}

}  // namespace
