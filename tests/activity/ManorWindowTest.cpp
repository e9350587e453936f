/*
 * Drives the manor window, its visit records and its award picture with hand-built server packets
 * and clicks on named components, then checks the captions, pictures and requests that result. A
 * test describes a manor in a plain struct, a helper lays it out as bytes, and Feed hands it to
 * the fortress center. The window redraws in Update, so checks on what it shows come after that
 * call. Sent hands over the requests made since its last call, which is why several tests call it
 * once just to drop those of their setup. Growth and batch delays are timed by advancing the test
 * clock.
 */
#include "activity/FortFixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/ItemConfig.h"
#include "state/AmzDataManager.h"
#include "state/FriendObj.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/ManorAwardMenu.h"
#include "windows/activity/ManorMenu.h"
#include "windows/activity/ManorRecordMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/trade/VipMenu.h"

namespace {

using FC = FortCenter;
// 900 is 0x0384, so it appears in request payloads as the bytes 84 03 00 00, low byte first. The
// ids right after it serve as further friends and visitors.
constexpr uint32_t kFriend = 900;
constexpr uint32_t kSeed0 = 25000, kSeed1 = 25001, kSeed2 = 25002;  // kinds 0, 1 and 2

// One manor as a test wants the server to report it. The defaults give level 0 with nothing
// bought, planted, watered or stolen, so a test sets just the fields it is about. Plots count from
// 0 here, while the component names k1 to k10 count from 1.
struct Manor {
    // One bit for each paid plot: bit 0 is plot 8, bit 1 plot 9 and bit 2 plot 10. So 2 opens plot
    // 9 alone and 7 opens all three.
    uint32_t bought = 0;
    int32_t exp = 0;
    uint8_t level = 0;
    // Planting time in seconds of server time. Tests derive it from Now(): a kind-0 seed planted
    // 8000 seconds ago is ripe, since it needs 7200.
    int32_t plant[10] = {0};
    // Item id of the seed in the plot; 0 is an empty plot.
    uint32_t seed[10] = {0};
    // User ids of those who watered the plot, five slots to a plot, 0 for a free slot. The robber
    // slots below work the same way for those who stole from it.
    int32_t waterer[10][5] = {{0}};
    int32_t robber[10][5] = {{0}};
};

// Lays the manor out array by array, not plot by plot: 9 bytes of head, three arrays of ten words,
// then two of fifty, 529 bytes in all. The own manor and a friend's share this block; the user id
// before it and anything after it are the caller's to add. Returning the buffer lets the caller go
// on writing.
Bytes& Write(Bytes& b, const Manor& m) {
    b.u32(m.bought).i32(m.exp).u8(m.level);
    for (int k = 0; k < 10; k++) b.i32(m.plant[k]);
    for (int k = 0; k < 10; k++) b.u32(m.seed[k]);
    // One more word for each plot lies between the seeds and the waterers. The tests leave it at
    // 0, but it has to be written, or the slots after it would be read 40 bytes off.
    for (int k = 0; k < 10; k++) b.i32(0);
    for (int k = 0; k < 10; k++)
        for (int j = 0; j < 5; j++) b.i32(m.waterer[k][j]);
    for (int k = 0; k < 10; k++)
        for (int j = 0; j < 5; j++) b.i32(m.robber[k][j]);
    return b;
}

class ManorWindowTest : public FortFixture {
protected:
    // Level 40 and VIP 6 open all the plots that depend on level or VIP, so a test that wants
    // locked ones lowers these values itself.
    void SetUp() override {
        FortFixture::SetUp();
        manor = pMainMenu->pManorMenu;
        ASSERT_TRUE(manor && manor->pForm);
        player->level = 40;
        player->vipLvl = 6;
        std::strcpy(player->name, GbkText("山主").c_str());
        // Expected captions are built from names in the item table. A table that did not load ends
        // the test here instead of at a null pointer further down.
        ASSERT_NE(ItemConfig::GetInstance()->GetItemBase(kSeed0), nullptr);
    }
    // The bag and its data are emptied before the base teardown, while the player they hang on is
    // certain to be there. Otherwise items of one test could reach the next.
    void TearDown() override {
        player->itemCenter->ClearItems();
        player->amzData->ClearData();
        FortFixture::TearDown();
    }
    // The player's own manor as the server sends it: the user id, the shared block and three
    // closing words that a friend's manor does not have. It changes the center's data; the window
    // follows at its next Update.
    void Own(const Manor& m) {
        Bytes b;
        b.u32(kMe);
        Write(b, m).i32(0).i32(0).i32(0);
        ASSERT_EQ(Feed(FC::CMD_OWN, b), 1);
    }
    // Asks for the manor first and then feeds the answer, the same order as a touch on a friend's
    // row followed by the server's reply.
    void Visit(uint32_t uin, const Manor& m) {
        fort->GetFriendManorData(uin);
        Bytes b;
        b.u32(uin);
        ASSERT_EQ(Feed(FC::CMD_FRIEND_MANOR, Write(b, m)), 1);
    }
    // Puts a friend straight into the player's list without a packet. The struct starts zeroed, so
    // a name shorter than the field stays terminated. The friend counts as offline until
    // friendOnline is set for the id.
    void AddFriend(uint32_t uin, const std::string& name, uint8_t level, uint8_t relation, uint8_t vip = 0) {
        FriendObj f{};
        f.dwUin = uin;
        std::memcpy(f.szName, name.c_str(), std::min(name.size(), sizeof f.szName));
        f.byLv = level;
        f.byVipLv = vip;
        f.byRelation = relation;
        player->friends[int(uin)] = f;
    }
    // A stack in the bag through group 200 and one pass of the centers.
    ItemObj* Give(int index, int base, int count, int pos) {
        Bytes b;
        b.u8(1).i32(index).i32(32).i32(0).i32(index).i32(base).i32(count).i32(0).i32(pos).i32(0).i32(0);
        PacketCopy p(200, 0, b);
        player->amzData->PacketProcess(p.packet);
        player->amzData->Update();
        player->itemCenter->Update();
        return player->itemCenter->GetItemByIndex(index);
    }
    uint32_t Now() { return player->GetServerTime(); }
    // Shortens clicks on the manor's form. It hides the base's two-argument Click, which therefore
    // has to be called with its class name.
    void Click(const char* name) { WindowFixture::Click("zhuangyuan", name); }
    ManorMenu* manor = nullptr;
};

// Checks each table at its first entry, at its last and past its end. The bonus grows by 10 a
// level and stays at 200 from level 10 on, while the experience is 100 times 3 to the power of the
// level, so level 2 needs 900. Past the end, experience, growth time and price give 0, which
// callers must read as "none".
TEST_F(ManorWindowTest, TheTablesHoldTheirBoundsAndClampTheirIndex) {
    EXPECT_EQ(ManorMenu::HarvestBonus(0), 100);
    EXPECT_EQ(ManorMenu::HarvestBonus(10), 200);
    EXPECT_EQ(ManorMenu::HarvestBonus(250), 200);
    EXPECT_EQ(ManorMenu::NextLevelExp(0), 100);
    EXPECT_EQ(ManorMenu::NextLevelExp(2), 900);
    EXPECT_EQ(ManorMenu::NextLevelExp(9), 1968300);
    EXPECT_EQ(ManorMenu::NextLevelExp(10), 0);
    EXPECT_EQ(ManorMenu::NextLevelExp(200), 0);
    EXPECT_EQ(ManorMenu::GrowSeconds(25000), 7200);
    EXPECT_EQ(ManorMenu::GrowSeconds(25005), 43200);
    EXPECT_EQ(ManorMenu::GrowSeconds(25006), 0);
    EXPECT_EQ(ManorMenu::GrowSeconds(25009), 0);
    EXPECT_EQ(ManorMenu::UnlockPrice(0), 20);
    EXPECT_EQ(ManorMenu::UnlockPrice(2), 500);
    EXPECT_EQ(ManorMenu::UnlockPrice(3), 0);
}

// Follows one seed through its whole growth, with two odd plots beside it. The requests sent after
// the opening are read just once, at the end: three clicks on plots and buttons leave two
// requests, which shows that the click on the unripe plot sent nothing.
TEST_F(ManorWindowTest, ASeedCountsDownTwoHoursAndIsRipeAtItsGrowthTime) {
    Connect();
    manor->Open();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, 119);
    const uint32_t t = Now();
    Manor m;
    m.seed[0] = kSeed0;
    m.plant[0] = int32_t(t);
    m.seed[1] = 25006;  // a kind the growth table lacks
    // Longer ago than the 43200 seconds of kind 5, yet the plot still shows a growing picture and
    // no countdown. A growth time of 0 means unknown here, not ripe at once.
    m.plant[1] = int32_t(t - 100000);
    m.seed[2] = kSeed1;
    m.plant[2] = int32_t(t + 3600);  // planted "in the future"
    m.level = 3;
    m.exp = 450;
    Own(m);
    manor->Update();
    const std::string name = ItemConfig::GetInstance()->GetItemBase(kSeed0)->name;
    EXPECT_EQ(Caption("zhuangyuan", "yq1"), name + " 02:00:00");
    EXPECT_EQ(Picture("zhuangyuan", "k1"), "farm/cz/1.png");
    EXPECT_EQ(Picture("zhuangyuan", "k2").rfind("farm/cz/", 0), 0u);
    EXPECT_EQ(Caption("zhuangyuan", "yq2").find(':'), std::string::npos);
    // The unsigned compare shows a future plant time as ripe (the server refuses the harvest).
    EXPECT_EQ(Picture("zhuangyuan", "k3"), "farm/cs/2.png");
    EXPECT_EQ(Caption("zhuangyuan", "lv1"), "Lv.3");
    EXPECT_EQ(Caption("zhuangyuan", "jc"), GbkText("收益加成130%"));
    EXPECT_EQ(Caption("zhuangyuan", "name1"), GbkText("山主的庄园"));
    // The bar's full length is the experience for the level shown: 100 times 3 to the power of 3
    // is 2700.
    EXPECT_EQ(Comp("zhuangyuan", "dj")->nProgressMax, 2700);
    EXPECT_FALSE(Comp("zhuangyuan", "back")->bVisible);
    EXPECT_TRUE(Comp("zhuangyuan", "harv")->bVisible);
    // 7199 of the 7200 seconds, so one second is left. The next step of 1000 ms lands exactly on
    // the growth time, which already counts as ripe.
    clock.advanceMs(7199 * 1000);
    manor->Update();
    EXPECT_EQ(Caption("zhuangyuan", "yq1"), name + " 00:00:01");
    Click("k1");
    EXPECT_EQ(TakeLastTip(), GbkText("还未成熟，无法收获！"));
    clock.advanceMs(1000);
    manor->Update();
    EXPECT_EQ(Caption("zhuangyuan", "yq1"), name + " " + GbkText("可收获"));
    EXPECT_EQ(Picture("zhuangyuan", "k1"), "farm/cs/1.png");
    Click("k1");
    // Set by hand so that harvesting everything can be seen to clear the notice.
    player->fortNotice = 1;
    Click("harv");
    EXPECT_EQ(player->fortNotice, 0);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].group, FC::kGroup);
    EXPECT_EQ(sent[0].cmd, FC::CMD_HARVEST);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{0});
    EXPECT_EQ(sent[1].cmd, FC::CMD_HARVEST_ALL);
}

// Walks levels and VIP levels along both sides of the limits. Plots 1 and 2 open at level 20, plot
// 3 at 25 and plot 4 at 30; plots 5, 6 and 7 open at VIP 2, 4 and 6; plots 8 to 10 follow the
// bought bits whatever the level.
TEST_F(ManorWindowTest, PlotsOpenByLevelVipAndPurchaseAtTheirBounds) {
    manor->Open();
    const struct {
        int level, vip;
        uint32_t bought;
        const char* open;  // plots 1 to 10: o open, l locked by level/VIP, c paid and closed
    } cases[] = {
        {19, 1, 0, "lllllllccc"}, {20, 2, 1, "oollollocc"}, {24, 3, 0, "oollollccc"},
        {25, 4, 2, "oooloolcoc"},     {29, 5, 0, "oooloolccc"}, {30, 6, 7, "oooooooooo"},
    };
    for (const auto& c : cases) {
        player->level = uint8_t(c.level);
        player->vipLvl = uint8_t(c.vip);
        Manor m;
        m.bought = c.bought;
        Own(m);
        manor->Update();
        for (int p = 0; p < 10; p++) {
            const std::string k = "k" + std::to_string(p + 1), h = "h" + std::to_string(p + 1), yq = "yq" + std::to_string(p + 1);
            const std::string what = "lv" + std::to_string(c.level) + " vip" + std::to_string(c.vip) + " plot " + std::to_string(p + 1);
            const char want = c.open[p];
            // An open plot with nothing planted has a single space as its picture, not an empty
            // string. The two lock pictures tell a plot that needs a level or VIP from one that is
            // for sale.
            EXPECT_EQ(Picture("zhuangyuan", k.c_str()), want == 'o' ? " " : want == 'l' ? "BT_KAIK1233123ENG.png" : "BT_KAIKENG.png") << what;
            EXPECT_EQ(Comp("zhuangyuan", h.c_str())->bVisible, want != 'o') << what;
            EXPECT_EQ(manor->CheckPos(p, 0), want == 'o') << what;
            if (want == 'l') {
                EXPECT_FALSE(Caption("zhuangyuan", yq.c_str()).empty()) << what;
            }
        }
    }
    // One short of plot 3's level 25 and of plot 6's VIP 4, so the captions name the limits that
    // are still missing.
    player->level = 24;
    player->vipLvl = 3;
    Own(Manor());
    manor->Update();
    EXPECT_EQ(Caption("zhuangyuan", "yq3"), "LV25" + GbkText("开启"));
    EXPECT_EQ(Caption("zhuangyuan", "yq6"), "VIP4" + GbkText("开启"));
    EXPECT_EQ(Caption("zhuangyuan", "yq7"), "VIP6" + GbkText("开启"));
    // Indexes outside 0 to 9 are refused rather than used to read the tables.
    EXPECT_FALSE(manor->CheckPos(-1, 0));
    EXPECT_FALSE(manor->CheckPos(10, 0));
    EXPECT_TRUE(manor->CheckPos(0, 9));
    // The VIP plots ask to raise the VIP level; other plots say nothing.
    WindowFixture::Click("zhuangyuan", "yq6");
    EXPECT_EQ(Asked(), GbkText("VIP等级不足，是否前往提升VIP等级？"));
    // VIP 3 is enough for plot 5, so there is nothing to ask about.
    WindowFixture::Click("zhuangyuan", "yq5");
    EXPECT_EQ(Asked(), "");
    WindowFixture::Click("zhuangyuan", "yq7");
    Answer(1);
    EXPECT_TRUE(pMainMenu->pVipMenu->pForm->bOpened);
}

// The price depends on how many paid plots are open, not on which one is touched. With two bought,
// UnlockPrice(2) asks 500 for plot 10; with none, plot 8 costs 20. Too few diamonds give a tip and
// no question, and the request leaves only after the question is confirmed.
TEST_F(ManorWindowTest, ThePaidPlotPriceFollowsThePlotsAlreadyOpen) {
    Connect();
    manor->Open();
    Sent();
    Manor m;
    m.bought = 3;  // plots 8 and 9
    Own(m);
    manor->Update();
    EXPECT_EQ(manor->GetRmbUnLockCount(), 2);
    player->rmb = 300;
    Click("k10");
    EXPECT_EQ(TakeLastTip(), GbkText("需要500钻石"));
    EXPECT_EQ(Asked(), "");
    // Exactly the price is enough: the question opens where 300 gave the tip.
    player->rmb = 500;
    Click("k10");
    ASSERT_NE(box->pfnCallback, nullptr);
    EXPECT_EQ(std::string(box->pText->szCaption), GbkText("是否花费500钻石开启下一块土地"));
    Answer(0);
    EXPECT_TRUE(Sent().empty());
    Click("k10");
    Answer(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FC::CMD_UNLOCK);
    m.bought = 0;
    Own(m);
    manor->Update();
    // One below the first price, the closest amount that is still refused.
    player->rmb = 19;
    Click("k8");
    EXPECT_EQ(TakeLastTip(), GbkText("需要20钻石"));
}

// Of four entries two make the list: 901 fails by one level and 902 by its relation. Then a visit
// is followed step by step, from the touch on a row through the request and the reply to the way
// back home.
TEST_F(ManorWindowTest, FriendsListOnlyFriendsOfLevelTwentyAndAVisitShowsTheirManor) {
    Connect();
    AddFriend(kFriend, GbkText("阿青"), 20, 0, 5);
    AddFriend(kFriend + 1, GbkText("小十九"), 19, 0);
    AddFriend(kFriend + 2, GbkText("路人"), 60, 3);
    AddFriend(kFriend + 3, GbkText("老友"), 45, 0);
    player->friendOnline[kFriend + 3] = true;
    Own(Manor());
    manor->Open();
    Sent();
    manor->Update();
    CCtrlFrame* list = manor->pForm->pFrame;
    ASSERT_EQ(list->GetFPCnt(), 2);
    // A list's row takes a touch only as a button (a picture in a list takes none).
    EXPECT_EQ(list->GetFPCompBase(0)->byType, COMPONENT_BUTTON);
    EXPECT_EQ(std::string(list->GetFPCompBase(0)->szCaption), GbkText("阿青"));
    // The red part tells an offline friend (125) from an online one (255). Being online does not
    // move the second friend ahead of the first.
    EXPECT_EQ(list->GetFPCompBase(0)->nColorR, 125);
    EXPECT_EQ(list->GetFPCompBase(1)->nColorR, 255);
    EXPECT_FALSE(list->GetFPComp(0, "xz")->bVisible);
    list->pfnEventEx(0, const_cast<char*>("x"), list->pParam);  // not the row itself
    EXPECT_TRUE(Sent().empty());
    list->pfnEventEx(0, const_cast<char*>("friend"), list->pParam);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FC::CMD_ASK_MANOR);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x84, 0x03, 0, 0}));
    EXPECT_EQ(manor->dwShowUin, kMe);  // until the manor arrives
    Manor theirs;
    theirs.level = 4;
    // Fed directly and not through Visit, because the touch on the row has already asked for this
    // manor.
    Bytes b;
    b.u32(kFriend);
    ASSERT_EQ(Feed(FC::CMD_FRIEND_MANOR, Write(b, theirs)), 1);
    EXPECT_EQ(manor->dwShowUin, kFriend);
    manor->Update();
    EXPECT_TRUE(list->GetFPComp(0, "xz")->bVisible);
    // These now hold the visited friend's level and VIP level, not the player's own 40 and 6.
    EXPECT_EQ(nLv, 20);
    EXPECT_EQ(nVipLv, 5);
    EXPECT_EQ(Caption("zhuangyuan", "name2"), GbkText("阿青的庄园"));
    EXPECT_EQ(Caption("zhuangyuan", "lv2"), "Lv.4");
    EXPECT_TRUE(Comp("zhuangyuan", "back")->bVisible);
    EXPECT_FALSE(Comp("zhuangyuan", "auto")->bVisible);
    // On a friend's manor the lock captions are empty and the empty plots show nothing.
    EXPECT_FALSE(Comp("zhuangyuan", "yq1")->bVisible);
    Click("back");
    EXPECT_EQ(manor->dwShowUin, kMe);
}

// A touch on the water button collects the plots that can be watered and sends them later, one at
// each Update. Of four growing plots, 5 is dropped because its slots are full and 7 because the
// player is among its waterers, which leaves 0 and 2. Plot 9 is ripe and can be stolen from
// instead.
TEST_F(ManorWindowTest, OneTouchWateringSendsOnePlotAFrameAfterOneAndAHalfSeconds) {
    Connect();
    Own(Manor());
    manor->Open();
    const uint32_t t = Now();
    Manor theirs;
    for (int p : {0, 2, 5, 7}) {
        theirs.seed[p] = kSeed1;
        theirs.plant[p] = int32_t(t);
    }
    for (int j = 0; j < 5; j++) theirs.waterer[5][j] = int32_t(100 + j);  // every slot taken
    theirs.waterer[7][3] = int32_t(kMe);                                 // already watered by the player
    theirs.seed[9] = kSeed0;
    theirs.plant[9] = int32_t(t - 8000);  // ripe
    Visit(kFriend, theirs);
    manor->Update();
    Sent();
    EXPECT_EQ(Picture("zhuangyuan", "j1"), "MB_ZY_JIAOSHUI2.png");
    EXPECT_TRUE(Comp("zhuangyuan", "j1")->bVisible);
    EXPECT_FALSE(Comp("zhuangyuan", "j6")->bVisible);
    EXPECT_FALSE(Comp("zhuangyuan", "j8")->bVisible);
    EXPECT_EQ(Picture("zhuangyuan", "j10"), "BT_ZY_YT.png");
    Click("water");
    clock.advanceMs(1499);
    manor->Update();
    EXPECT_TRUE(Sent().empty());
    // Reaches exactly 1500 ms. The clock then stands still during the loop, so the requests are
    // spread by frames and not by further waiting.
    clock.advanceMs(1);
    std::vector<std::vector<uint8_t>> payloads;
    for (int frame = 0; frame < 4; frame++) {
        manor->Update();
        for (const auto& r : Sent()) {
            EXPECT_EQ(r.cmd, FC::CMD_WATER);
            payloads.push_back(r.payload);
        }
        // One request after the first frame, two after the second, and none are added in the last
        // two frames.
        EXPECT_EQ(payloads.size(), size_t(frame < 2 ? frame + 1 : 2)) << frame;
    }
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0], (std::vector<uint8_t>{0, 0x84, 0x03, 0, 0}));
    EXPECT_EQ(payloads[1], (std::vector<uint8_t>{2, 0x84, 0x03, 0, 0}));
    EXPECT_EQ(manor->water.byPending, 0);
    // Stealing: the ripe plot alone, with the user id and plot of the steal request.
    Click("tou");
    clock.advanceMs(1500);
    manor->Update();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FC::CMD_ROB);
    // A steal request has the user id first and the plot last, the reverse of a water request.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x84, 0x03, 0, 0, 9}));
    // Nothing left to water: a tip and no batch.
    Visit(kFriend, Manor());
    manor->Update();
    Click("water");
    EXPECT_EQ(TakeLastTip(), GbkText("没有可浇水的植物。"));
    Click("tou");
    EXPECT_EQ(TakeLastTip(), GbkText("没有可偷取的植物。"));
    EXPECT_EQ(manor->water.byPending, 0);
}

TEST_F(ManorWindowTest, StealingTakesAFifthStealerButNeverTheSixthOrTheSameTwice) {
    // The stealer slots follow the waterers' rule: five to a plot, the player once.
    Connect();
    Own(Manor());
    manor->Open();
    const uint32_t t = Now();
    Manor theirs;
    for (int p = 0; p < 4; p++) {
        theirs.seed[p] = kSeed0;
        theirs.plant[p] = int32_t(t - 8000);  // ripe
    }
    for (int j = 0; j < 4; j++) theirs.robber[0][j] = int32_t(100 + j);  // four taken: one left
    for (int j = 0; j < 5; j++) theirs.robber[1][j] = int32_t(100 + j);  // all five taken
    // The player sits in the last slot with the four before it free, so a search that stopped at
    // the first free slot would miss this.
    theirs.robber[2][4] = int32_t(kMe);                                 // the player stole already
    Visit(kFriend, theirs);
    manor->Update();
    Sent();
    const struct {
        const char* plot;
        const char* mark;
        bool steals;
    } cases[] = {{"k1", "j1", true}, {"k2", "j2", false}, {"k3", "j3", false}, {"k4", "j4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plot);
        EXPECT_EQ(Comp("zhuangyuan", c.mark)->bVisible, c.steals);
        if (c.steals) EXPECT_EQ(Picture("zhuangyuan", c.mark), "BT_ZY_YT.png");
        Click(c.plot);
        const auto sent = Sent();
        // A refused plot sends nothing at all, and its mark, checked above, is hidden by the same
        // rule.
        ASSERT_EQ(sent.size(), c.steals ? 1u : 0u);
        if (c.steals) EXPECT_EQ(sent[0].cmd, FC::CMD_ROB);
    }
    // One touch queues exactly the plots a click could steal from.
    Click("tou");
    clock.advanceMs(1500);
    std::vector<uint8_t> plots;
    for (int frame = 0; frame < 3; frame++) {
        manor->Update();
        for (const auto& r : Sent()) plots.push_back(r.payload.back());
    }
    EXPECT_EQ(plots, (std::vector<uint8_t>{0, 3}));
}

// Auto-planting pairs the free open plots, in order, with the seeds the player's level allows,
// quickest first. At level 29 and VIP 6 plots 0, 2, 4, 5 and 6 are free, but only three seeds
// qualify, so the last two plots stay empty.
TEST_F(ManorWindowTest, PlantingGoesThroughThePickerOrFillsTheOpenPlotsQuickestSeedsFirst) {
    Connect();
    Manor m;
    m.seed[1] = kSeed0;
    m.plant[1] = int32_t(Now());
    Own(m);
    manor->Open();
    manor->Update();
    Sent();
    // The bag has no seed yet.
    Click("auto");
    EXPECT_FALSE(Asked().empty());
    Give(41, kSeed1, 1, 0);
    Give(42, kSeed0, 2, 1);
    Give(43, kSeed2, 5, 2);  // level 30: the player at 40 may plant it
    player->level = 29;      // plots 1 to 3 (0, 2 open; 1 planted), VIP 6: plots 5 to 7
    manor->byDirty = 1;      // the lock captions follow the level at a rebuild
    manor->Update();
    Click("auto");
    auto sent = Sent();
    // Kind 0 first (two seeds), then kind 1; the kind-2 seed needs level 30.
    ASSERT_EQ(sent.size(), 3u);
    // Both seeds of item 42 go to plots 0 and 2, passing over the planted plot 1. Plot 3 is locked
    // below level 30, so the one seed of item 41 goes to plot 4.
    const uint8_t plots[] = {0, 2, 4};
    const int32_t items[] = {42, 42, 41};
    for (size_t i = 0; i < sent.size(); i++) {
        EXPECT_EQ(sent[i].cmd, FC::CMD_SEED);
        ASSERT_EQ(sent[i].payload.size(), 5u);
        EXPECT_EQ(sent[i].payload[0], plots[i]) << i;
        // The item index is a four-byte value after the plot; its two low bytes are enough for 41
        // and 42.
        EXPECT_EQ(int32_t(sent[i].payload[1] | sent[i].payload[2] << 8), items[i]) << i;
    }
    // The picker plants into the plot that was touched.
    Click("k1");
    ItemChooseMenu* picker = pMainMenu->pChatMenu->pItemChoose;
    ASSERT_TRUE(picker->pForm->bOpened);
    EXPECT_EQ(picker->nType, ManorMenu::kSeedMode);
    EXPECT_TRUE(picker->bCompact);
    EXPECT_EQ(manor->nSeedPos, 0);
    EXPECT_TRUE(ManorMenu::SeedFilter(player->itemCenter->GetItemByIndex(42), nullptr));
    // The kind-2 seed needs level 30, so at 29 the picker leaves it out as auto-planting did.
    EXPECT_FALSE(ManorMenu::SeedFilter(player->itemCenter->GetItemByIndex(43), nullptr));
    picker->Close();
    // Every open plot planted: the tip.
    for (int p : {0, 2, 4, 5, 6}) {
        m.seed[p] = kSeed0;
        m.plant[p] = int32_t(Now());
    }
    Own(m);
    manor->Update();
    Click("auto");
    EXPECT_EQ(TakeLastTip(), GbkText("已种植满，请收获后再种植"));
    EXPECT_TRUE(Sent().empty());
}

// The rows run in reverse: record i of the eight stands in row 7 - i. The text depends on the
// record's value and the go button on its user id, and a visitor's name is kept so that it can
// head the manor opened from here.
TEST_F(ManorWindowTest, VisitRecordsListTheFirstAtTheBottomAndLeadToTheVisitorsManor) {
    Connect();
    Bytes b;
    b.u16(9);  // one more declared than sent: whole records only
    // Values below 10000 read as watering and those from 10000 on as the id of a stolen item.
    // 10000 gives the general wording, while 25000 puts the seed's name into the sentence.
    const uint16_t values[] = {0, 9999, 10000, uint16_t(kSeed0), 12, 13, 14, 15};
    for (int i = 0; i < 8; i++) b.u32(i == 7 ? 0 : kFriend + i).u16(values[i]).text(GbkText("访客") + std::to_string(i), 20);
    ASSERT_EQ(Feed(FC::CMD_RECORDS, b), 1);
    DForm* form = Form("zyjilu");
    ASSERT_TRUE(form->bOpened);
    CCtrlFrame* list = form->pFrame;
    ASSERT_EQ(list->GetFPCnt(), 8);
    EXPECT_EQ(Caption("zyjilu", "num"), "8/200");
    EXPECT_EQ(std::string(list->GetFPComp(7, "name")->szCaption), GbkText("访客0来庄园帮忙浇水。"));
    EXPECT_EQ(std::string(list->GetFPComp(6, "name")->szCaption), GbkText("访客1来庄园帮忙浇水。"));
    EXPECT_EQ(std::string(list->GetFPComp(5, "name")->szCaption), GbkText("访客2来庄园偷取了我的东西"));
    const std::string seed = ItemConfig::GetInstance()->GetItemBase(kSeed0)->name;
    EXPECT_EQ(std::string(list->GetFPComp(4, "name")->szCaption), GbkText("访客3来庄园偷取了我的") + seed);
    EXPECT_EQ(std::string(list->GetFPComp(0, "name")->szCaption), GbkText("这家伙居然没留下名字！"));
    EXPECT_FALSE(list->GetFPComp(0, "go")->bVisible);
    EXPECT_EQ(fort->GetManorRocordName(kFriend + 2), GbkText("访客2"));
    // Row 5 is record 2, user 902 or 0x0386, which is the id in the payload checked below.
    list->pfnEventEx(5, const_cast<char*>("go"), list->pParam);
    EXPECT_FALSE(form->bOpened);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FC::CMD_ASK_MANOR);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x86, 0x03, 0, 0}));
    // A visitor that is no friend: the record's name heads the manor.
    Own(Manor());
    manor->Open();
    Sent();
    Bytes v;
    v.u32(kFriend + 2);
    ASSERT_EQ(Feed(FC::CMD_FRIEND_MANOR, Write(v, Manor())), 1);
    manor->Update();
    EXPECT_EQ(Caption("zhuangyuan", "name2"), GbkText("访客2的庄园"));
    Click("jilu");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FC::CMD_ASK_RECORDS);
}

// Home is the highest y the picture may take, and the low edge is where its bottom meets the
// component's bottom. The height is set to 900 so that the edges do not depend on the loaded
// picture.
TEST_F(ManorWindowTest, TheAwardPictureDragsBetweenItsTwoEdges) {
    Click("jl");
    ManorAwardMenu* award = pMainMenu->pManorAwardMenu;
    ASSERT_TRUE(award->pForm->bOpened);
    DComponent* z = award->pPic;
    award->nPicHeight = 900;
    const int home = award->nHomeY, low = home + z->nH - 900;
    auto drag = [&](uint8_t kind, int y) {
        InterfaceEvent ev{0, y, kind, z};
        z->pfnEvent(&ev, z->pEventParam);
    };
    drag(INTERFACE_EVENT_DOWN, 500);
    drag(INTERFACE_EVENT_MOVE, 600);  // down past home
    EXPECT_EQ(z->nY, home);
    drag(INTERFACE_EVENT_MOVE, -2000);
    EXPECT_EQ(z->nY, low);
    // The release moves the picture too, measured from the last event and not from the press: from
    // -2000 to -1990 is 10 down from the low edge.
    drag(INTERFACE_EVENT_UP, -1990);
    EXPECT_EQ(z->nY, low + 10);
}

}  // namespace
