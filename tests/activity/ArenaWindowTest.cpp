/*
 * Drives the arena window and its neighbours (opponent slots, top ten, reward shop, rank pictures
 * and the hub that opens them) with fed server messages and simulated clicks, then checks what is
 * drawn and what is sent. Rows() builds a list body, Feed() hands it to the client, and Update()
 * redraws the arena once it is marked dirty. Click() then acts on what the slots show, and Sent(),
 * TakeLastTip() and Asked() collect the outcome. Ranks travel counted from 0 and are shown counted
 * from 1. Tests that look at outgoing messages call Connect() first, and call Sent() to drop the
 * messages of their own preparation.
 */
#include "activity/FortFixture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/RandNameConfig.h"
#include "state/ClientQuestCenter.h"
#include "support/GbkText.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/GreenModeMenu.h"
#include "windows/activity/ManorMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/activity/WarRankMenuEx.h"
#include "windows/activity/WarRankPosMenu.h"
#include "windows/activity/WarRankRewardMenu.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "core/TextConvert.h"
#include "core/xnTime.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/resources/TrueTypeFont.h"
#include "ui/CCtrlFrame.h"

namespace {

using FC = FortCenter;

// One entry of an opponent or top-ten list. The rank is the 0-based one of the message, so rank 7
// is drawn as "8".
struct Row {
    uint32_t uin;
    uint16_t rank;
    std::string name;
    uint8_t job, sex;
    int32_t power;
};

// Builds the body shared by the opponent list and the top ten: a count byte, then the entries one
// after another. A nonzero declared count replaces the real one, so a test can announce more
// entries than follow, such as 5 with two rows present. With 0 the real number goes out, so an
// empty list is written as count 0.
Bytes Rows(const std::vector<Row>& rows, size_t declared = 0) {
    Bytes b;
    b.u8(uint32_t(declared ? declared : rows.size()));
    // The field order here is the wire layout, so a change must match what the client reads. The
    // name takes a fixed 16-byte field, and 1001 comes back in the tests as the figure's
    // "skin/1001/1.plist".
    for (const Row& r : rows)
        b.u32(r.uin).u16(r.rank).text(r.name, 16).u8(30 + r.rank % 10).u8(r.job).u8(r.sex).i32(r.power).u16(1001).u16(3001);
    return b;
}

class ArenaWindowTest : public FortFixture {
protected:
    // The base goes first because it provides the main menu and the player used below. If the
    // assertion fails, the test body does not run, so the tests use arena without checking it
    // again.
    void SetUp() override {
        FortFixture::SetUp();
        arena = pMainMenu->pWarRankMenu;
        ASSERT_TRUE(arena && arena->pForm);
        // Level 40 is above the 30 that the hub asks for the arena and the 36 it asks for the
        // dream, so a level gate matters only where a test lowers it.
        player->level = 40;
    }
    // The player's standing: rank (0-based, -1 unranked) and points.
    void Standing(int32_t rank, int32_t points) {
        // Feed() has to return 1, meaning that the message was handled. ASSERT in a helper leaves
        // just the helper, so the calling test goes on and fails later as well.
        ASSERT_EQ(Feed(FC::CMD_WAR_RANK, Bytes().u32(kMe).i32(rank).i32(points).i32(0)), 1);
    }
    void Opponents(const std::vector<Row>& rows) { ASSERT_EQ(Feed(FC::CMD_CHALLENGERS, Rows(rows)), 1); }
    // Marks the window by hand before updating it. Tests use it after writing flags directly,
    // where a plain Update() could leave the old captions in place.
    void Draw() {
        arena->byDirty = 1;
        arena->Update();
    }
    WarRankMenu* arena = nullptr;
};

TEST_F(ArenaWindowTest, AwardScoreFallsWithTheRankAndFloorsAtFiveHundred) {
    // The argument is the rank as shown, counted from 1. Rank 0 and below means no rank and gives
    // 0 points, the best rank gives 77, and from 499 on the score stays at 3, however large the
    // rank.
    const int cases[][2] = {{0, 0}, {-3, 0}, {1, 77}, {10, 75}, {100, 55}, {499, 3}, {500, 3}, {501, 3}, {5000, 3}};
    for (const auto& c : cases) EXPECT_EQ(WarRankMenu::GetAwardScore(c[0]), c[1]) << c[0];
}

TEST_F(ArenaWindowTest, OpeningAsksForTheArenaAndShowsOpponentsWeakestFirst) {
    Connect();
    arena->Open();
    // Sent() hands over the messages since its last call and empties the record, so the two
    // requests made by opening are taken here as one batch.
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, 119);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(11, 0));
    EXPECT_EQ(sent[1].cmd, 78);
    // The first slot is selected from the start: it carries the highlight picture while the second
    // has none.
    EXPECT_EQ(Picture("jjc", "x1"), "BT_JJC_XUAN.png");
    EXPECT_EQ(Picture("jjc", "x2"), "");
    // The standing is 0-based, so 4 is drawn as rank 5, and the award shown for it is the score of
    // rank 5, which is 76.
    Standing(4, 880);
    // The list arrives as ranks 12, 7, 30 and is sorted by descending rank, giving 30, 12, 7. The
    // slots therefore read 31, 13 and 8, and slot 3 holds the second entry sent, with its name,
    // power 1200 and job 3.
    Opponents({{101, 12, GbkText("甲"), 1, 0, 900}, {102, 7, GbkText("乙"), 3, 1, 1200}, {103, 30, GbkText("丙"), 2, 0, 500}});
    arena->Update();
    EXPECT_EQ(Caption("jjc", "pm1"), "31");
    EXPECT_EQ(Caption("jjc", "pm2"), "13");
    EXPECT_EQ(Caption("jjc", "pm3"), "8");
    EXPECT_EQ(Caption("jjc", "name3"), GbkText("乙"));
    EXPECT_EQ(Caption("jjc", "zhanli3"), "1200");
    // The score is asked for with 8, the shown rank, and not with the 7 from the message.
    EXPECT_EQ(Caption("jjc", "huode3"), std::to_string(WarRankMenu::GetAwardScore(8)));
    EXPECT_EQ(Picture("jjc", "zy3"), "MB_ZHIYE3.png");
    EXPECT_EQ(Caption("jjc", "pm"), "5");
    EXPECT_EQ(Caption("jjc", "jf"), "880");
    EXPECT_EQ(Caption("jjc", "huode"), "76");
    // Slots past the list: everything hidden but the touch area.
    for (const char* c : {"name4", "pm5", "model16", "model26", "huode6"}) EXPECT_FALSE(Comp("jjc", c)->bVisible) << c;
    EXPECT_TRUE(Comp("jjc", "x6")->bVisible);
    // A job-3 male's body goes into "model1", anyone else's into "model2".
    EXPECT_NE(Comp("jjc", "model13")->szCartoonPlist, nullptr);
    // Component names end in the slot number: "model13" is "model1" of slot 3, and "model21" is
    // "model2" of slot 1.
    EXPECT_EQ(std::string(Comp("jjc", "model13")->szCartoonPlist), "skin/1001/1.plist");
    EXPECT_EQ(std::string(Comp("jjc", "model21")->szCartoonPlist), "skin/1001/1.plist");
    // Nothing redraws until something marks the window.
    Comp("jjc", "pm1")->SetCaption("", 0);
    arena->Update();
    EXPECT_EQ(Caption("jjc", "pm1"), "");
}

// Tells whether a component's rectangle and the given one share an area. The comparisons are
// strict, so touching edges do not count: a component from x 0 with width 10 does not overlap a
// rectangle that starts at x 10.
bool Overlap(const DComponent* c, float x0, float y0, float x1, float y1) {
    return c->nX < x1 && x0 < c->nX + c->nW && c->nY < y1 && y0 < c->nY + c->nH;
}

// A slot of an arena form holds the name it shows whole at the caption's font, and neither
// the job badge nor the figure, drawn at its frames' size around its component's centre,
// lies on it.
void ExpectNameClear(DInterface* ui, const char* form, int slot, const std::string& shown) {
    const std::string n = std::to_string(slot);
    const std::string where = std::string(form) + " " + n;
    DComponent* name = ui->GetComponent(form, ("name" + n).c_str());
    ASSERT_NE(name, nullptr) << where;
    // A caption never set may be a null pointer, which std::string must not be built from, so it
    // is compared as an empty text.
    ASSERT_EQ(std::string(name->szCaption ? name->szCaption : ""), shown) << where;
    auto font = engine::TrueTypeFont::get("STHeitiSC-Medium", name->nFontSize);
    ASSERT_TRUE(font);
    // Captions are kept in GBK while the font lays out UTF-8, hence the conversion. The height is
    // checked along with the width, since a text broken into a second line can still be narrow
    // enough.
    const auto lay = font->layout(IConvConvert_GBKToUTF8(shown.c_str()), name->nW);
    EXPECT_LE(lay.width, name->nW) << where;
    EXPECT_LE(lay.height, name->nH) << where;
    const DComponent* badge = ui->GetComponent(form, ("zy" + n).c_str());
    EXPECT_FALSE(Overlap(badge, float(name->nX), float(name->nY), float(name->nX + name->nW), float(name->nY + name->nH)))
        << where;
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* model : {"model1", "model2"}) {
        const DComponent* m = ui->GetComponent(form, (model + n).c_str());
        // Both figure parts must be showing, whichever of them takes the body, because a hidden
        // part would pass the overlap check without proving anything.
        ASSERT_TRUE(m->bVisible && m->szCartoonPlist) << model << " " << where;
        // The frames have to be in the cache before one can be looked up by name; the first frame
        // of the current action stands for the figure's size.
        ASSERT_TRUE(frames->addSpriteFramesWithFile(m->szCartoonPlist)) << m->szCartoonPlist;
        engine::SpriteFrame* f = frames->getSpriteFrameByName(std::string(m->szCartoonAction) + "/1.png");
        ASSERT_NE(f, nullptr) << m->szCartoonAction;
        // The figure is measured from the component's centre and not from its corner: a frame 60
        // wide on a component at x 100 with width 20 covers x 80 to 140.
        const float cx = m->nX + m->nW / 2.f, cy = m->nY + m->nH / 2.f;
        const float hw = f->getOriginalSize().width / 2, hh = f->getOriginalSize().height / 2;
        EXPECT_FALSE(Overlap(name, cx - hw, cy - hh, cx + hw, cy + hh)) << model << " " << where;
    }
}

// The server's name field is 16 bytes; a name keeps 15 of them and its end: seven characters
// and a wide letter at the most.
TEST_F(ArenaWindowTest, TheSlotsShowTheLongestNameWholeBesideBadgeAndFigure) {
    // Seven characters of two GBK bytes each and one single-byte letter make 15 bytes, one less
    // than the field. "W" is used because it is a wide letter, which makes the layout check
    // strict.
    const std::string longest = GbkText("欧阳无敌天下第") + "W";
    ASSERT_EQ(longest.size(), size_t(FC::kEntryNameWidth) - 1);
    std::vector<Row> rows;
    // The jobs run through 1 to 4 and the sexes alternate, so the name is measured beside
    // different badges and figures.
    for (uint16_t r = 0; r < 10; r++) rows.push_back({100u + r, r, longest, uint8_t(1 + r % 4), uint8_t(r % 2), 900});
    arena->Open();
    Standing(20, 500);
    // The arena has fewer slots than the ten rows made, so it gets the first kSlots of them, while
    // the top ten below takes the whole list.
    Opponents(std::vector<Row>(rows.begin(), rows.begin() + WarRankMenu::kSlots));
    arena->Update();
    for (int s = 1; s <= WarRankMenu::kSlots; s++) ExpectNameClear(ui.get(), "jjc", s, longest);
    ASSERT_EQ(Feed(FC::CMD_TOP_TEN, Rows(rows)), 1);
    // Top-ten components are numbered from 0 and arena slots from 1, which is why the two loops
    // start differently.
    for (int r = 0; r < 10; r++) ExpectNameClear(ui.get(), "jjc2", r, longest);
}

TEST_F(ArenaWindowTest, UnrankedPlayersAndRobotsShowAsSuch) {
    RandNameConfig names;  // current while the test runs
    names.LoadFile("cfg/RandNameCfg.txt");
    arena->Open();
    Standing(-1, 0);
    // Robots come with uin 0 and the placeholder name "robot". The window has to replace it with a
    // name of its own, so the checks ask for a text that is neither empty nor "robot" and still
    // fits the name field.
    Opponents({{0, 40, "robot", 1, 0, 100}, {0, 41, "robot", 2, 1, 100}});
    arena->Update();
    EXPECT_EQ(Caption("jjc", "pm"), GbkText("未进入排名"));
    // Rank -1 is one below the first rank, so the award is the 0 that GetAwardScore gives for
    // ranks under 1.
    EXPECT_EQ(Caption("jjc", "huode"), "0");
    for (const char* slot : {"name1", "name2"}) {
        const std::string name = Caption("jjc", slot);
        EXPECT_FALSE(name.empty()) << slot;
        EXPECT_NE(name, "robot") << slot;
        EXPECT_LE(name.size(), size_t(FC::kEntryNameWidth)) << slot;
    }
}

TEST_F(ArenaWindowTest, TheDaysChallengesGateTheStartAndTheChallengeCarriesTheRank) {
    Connect();
    arena->Open();
    Sent();
    Opponents({{101, 12, GbkText("甲"), 1, 0, 900}, {102, 7, GbkText("乙"), 1, 0, 900}});
    // No standing yet: nothing happens.
    Click("jjc", "kaishi");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TakeLastTip(), "");
    Standing(20, 0);
    arena->Update();
    // Ten used tries exhaust the day's ten, so the start button answers with a tip and sends
    // nothing.
    SetFlag(WarRankMenu::kUsedFlag, 10);
    Draw();
    EXPECT_EQ(Caption("jjc", "cishu"), "0");
    Click("jjc", "kaishi");
    EXPECT_EQ(TakeLastTip(), GbkText("剩余次数不足"));
    EXPECT_TRUE(Sent().empty());
    // Counts at the extremes show without overflow, the most a caption holds.
    player->vipLvl = 0;
    for (int32_t used : {INT32_MIN, INT32_MAX}) {
        SetFlag(WarRankMenu::kUsedFlag, used);
        SetFlag(WarRankMenu::kBoughtFlag, used);
        Draw();
        // The caption is 10 minus the used tries. For INT32_MAX that is 10 - 2147483647 =
        // -2147483637, which fits. For INT32_MIN the true result lies above the 32-bit range, so
        // it is held at 2147483647.
        EXPECT_EQ(Caption("jjc", "cishu"), used < 0 ? "2147483647" : "-2147483637");
        // At VIP 0 the purchase allowance is 0, so INT32_MAX bought gives -2147483647, and
        // INT32_MIN is held at the upper limit like the count above.
        EXPECT_EQ(Caption("jjc", "gcishu"), used < 0 ? "2147483647" : "-2147483647");
    }
    SetFlag(WarRankMenu::kBoughtFlag, 0);
    // Nine used tries leave one, enough for the challenge to pass the gate that stopped it before.
    SetFlag(WarRankMenu::kUsedFlag, 9);
    Click("jjc", "x2");  // rank 7 after the sort (12 first)
    Click("jjc", "kaishi");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, FC::kGroup);
    EXPECT_EQ(sent[0].cmd, FC::CMD_CHALLENGE);
    // The rank goes out as four bytes, lowest first, and in the 0-based form in which it arrived:
    // 7, although the slot reads 8.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_STREQ(arena->szLastName, GbkText("乙").c_str());
    Click("jjc", "x3");  // beyond the two opponents
    Click("jjc", "kaishi");
    EXPECT_EQ(TakeLastTip(), GbkText("未知错误"));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ArenaWindowTest, AChallengeAfterANewOpponentListNamesTheOpponentTheSlotShowsOrNobody) {
    Connect();
    arena->Open();
    Standing(20, 0);
    // With no tries used, the daily limit cannot be the reason when a challenge is refused below.
    SetFlag(WarRankMenu::kUsedFlag, 0);
    // Drawn weakest first: slot 2 shows 102 at rank 7.
    const std::vector<Row> drawn = {{101, 12, "a", 1, 0, 900}, {102, 7, "b", 1, 0, 900}};
    // A new list follows the selection of slot 2, which showed 102 at rank 7. Without a redraw the
    // challenge goes out only if that same player still holds that rank: a mere change of order
    // passes, while a missing player or a move to rank 6 is refused. After a redraw the slot
    // stands for what it now shows: 103 at rank 5, or nobody when one opponent is left.
    const struct {
        std::vector<Row> next;
        bool draw;   // a frame redraws the slots before the touch
        int rank;    // the rank challenged, -1 none
    } cases[] = {{{{102, 7, "b", 1, 0, 900}, {101, 12, "a", 1, 0, 900}}, false, 7},
                 {{{101, 12, "a", 1, 0, 900}, {103, 5, "c", 1, 0, 900}}, false, -1},
                 {{{101, 12, "a", 1, 0, 900}, {102, 6, "b", 1, 0, 900}}, false, -1},
                 {{{101, 12, "a", 1, 0, 900}, {103, 5, "c", 1, 0, 900}}, true, 5},
                 {{{101, 12, "a", 1, 0, 900}}, true, -1}};
    for (const auto& c : cases) {
        // Each case starts from the same drawn list and selection. Messages and tips up to this
        // point are dropped, so the checks see the effect of the start button alone.
        Opponents(drawn);
        Draw();
        Click("jjc", "x2");
        Sent();
        TakeLastTip();
        Opponents(c.next);
        if (c.draw) Draw();
        Click("jjc", "kaishi");
        const auto sent = Sent();
        if (c.rank < 0) {
            EXPECT_TRUE(sent.empty()) << c.next.size() << " " << c.draw;
            EXPECT_EQ(TakeLastTip(), GbkText("未知错误"));
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.rank;
        EXPECT_EQ(sent[0].cmd, FC::CMD_CHALLENGE);
        EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{uint8_t(c.rank), 0, 0, 0}));
    }
}

TEST_F(ArenaWindowTest, ExtraChallengesNeedUsedTriesTwentyDiamondsAndAVipAllowance) {
    Connect();
    arena->Open();
    Sent();
    // The four possible outcomes: a tip that no try has been used yet, a question about
    // recharging, a question about raising the VIP level, or the purchase itself.
    enum { kTip, kRecharge, kVip, kBuy };
    // The rows sit on both sides of each limit: 0 or 1 used tries, 19 or 20 diamonds, and 2 or 3
    // purchases at VIP 3, where the allowance is 3. The last row lacks both diamonds and allowance
    // and gets the recharge question, so diamonds are checked before the VIP allowance.
    const struct {
        int used;
        uint32_t diamonds;
        uint8_t vip;
        int bought;
        int outcome;
    } cases[] = {
        {0, 1000, 5, 0, kTip},   {-1, 1000, 5, 0, kTip}, {1, 19, 5, 0, kRecharge}, {1, 20, 3, 2, kBuy},
        {1, 20, 3, 3, kVip},     {1, 20, 0, 0, kVip},    {10, 500, 1, 0, kBuy},    {1, 0, 0, 0, kRecharge},
    };
    for (const auto& c : cases) {
        SetFlag(WarRankMenu::kUsedFlag, c.used);
        SetFlag(WarRankMenu::kBoughtFlag, c.bought);
        player->rmb = c.diamonds;
        player->vipLvl = c.vip;
        Click("jjc", "goumai");
        const std::string tip = TakeLastTip(), asked = Asked();
        const auto sent = Sent();
        const std::string what = std::to_string(c.used) + "/" + std::to_string(c.diamonds) + "/" + std::to_string(c.vip) + "/" +
                                 std::to_string(c.bought);
        EXPECT_EQ(tip, c.outcome == kTip ? GbkText("次数为满，请先消耗次数后再购买") : "") << what;
        EXPECT_EQ(asked, c.outcome == kRecharge ? GbkText("钻石不足，是否前往充值")
                         : c.outcome == kVip    ? GbkText("购买次数为零，是否前往提升VIP等级，获得更多可购买次数？")
                                                : "")
            << what;
        // The tip and the two questions send nothing by themselves; the request goes out just for
        // an allowed purchase.
        ASSERT_EQ(sent.size(), c.outcome == kBuy ? 1u : 0u) << what;
        if (c.outcome == kBuy) {
            EXPECT_EQ(sent[0].group, 50);
            EXPECT_EQ(sent[0].cmd, 105);
        }
    }
    // Either ask leads to the recharge window on OK.
    player->rmb = 0;
    Click("jjc", "goumai");
    Answer(1);
    EXPECT_TRUE(pMainMenu->pRechargeMenu->pForm->bOpened);
}

TEST_F(ArenaWindowTest, TheTopTenDrawsWhenItArrivesAndARowOpensItsPlayerView) {
    Connect();
    // The count says 5 but two rows follow; the window must draw the two complete ones and treat
    // the rest as empty. Neither Open() nor Update() is called before the captions are checked,
    // because the arrival itself draws the list.
    ASSERT_EQ(Feed(FC::CMD_TOP_TEN, Rows({{501, 0, GbkText("冠"), 1, 0, 9000}, {502, 1, GbkText("亚"), 2, 0, 8000}}, 5)), 1);
    EXPECT_EQ(Caption("jjc2", "pm0"), "1");
    EXPECT_EQ(Caption("jjc2", "name1"), GbkText("亚"));
    EXPECT_FALSE(Comp("jjc2", "name2")->bVisible);
    EXPECT_TRUE(Comp("jjc2", "x9")->bVisible);
    pMainMenu->pWarRankMenu->Open();
    Sent();
    Click("jjc", "ph");
    EXPECT_TRUE(Form("jjc2")->bOpened);
    Click("jjc2", "x1");
    // Row 2 keeps its touch area although it is empty, so the click does arrive and must send
    // nothing.
    Click("jjc2", "x2");  // no row
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 204);
    EXPECT_EQ(sent[0].cmd, 5);
    // 0xf6 and 0x01, lowest byte first, make 0x01f6 = 502, the uin of row 1.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xf6, 0x01, 0, 0}));
}

TEST_F(ArenaWindowTest, TheRewardShopListsShop999AndBuysTheChosenCount) {
    Connect();
    Standing(3, 4321);
    Click("jjc", "duihuan");
    WarRankRewardMenu* shop = pMainMenu->pWarRankRewardMenu;
    ASSERT_TRUE(shop->pForm->bOpened);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 119);
    // The list rows and the points total are read after a frame, and the total is the 4321 fed as
    // the standing above.
    shop->Update();
    CCtrlFrame* list = shop->pForm->pFrame;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFPCnt(), 1);
    EXPECT_EQ(std::string(list->GetFPComp(0, "jf")->szCaption), "200");
    EXPECT_EQ(Caption("jjcduihuan", "total"), "4321");
    // The list reports a click as the row and the name of the part touched, so the handler is
    // called directly with both. Its name parameter is not const, hence the cast of the literals.
    list->pfnEventEx(0, const_cast<char*>("ico1"), list->pParam);  // not the exchange button
    EXPECT_FALSE(pMainMenu->pGetNumMenu->pForm->bOpened);
    list->pfnEventEx(0, const_cast<char*>("dh"), list->pParam);
    ASSERT_TRUE(pMainMenu->pGetNumMenu->pForm->bOpened);
    // The exchange button just opens the number window; the purchase is sent after a count is
    // entered and confirmed there.
    pMainMenu->pGetNumMenu->PressDigit(3);
    pMainMenu->pGetNumMenu->Confirm();
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 53);
    EXPECT_EQ(sent[0].cmd, 12);
}

TEST_F(ArenaWindowTest, TheRankPicturesListNineParts) {
    Click("jjc", "jl");
    DForm* pos = Form("jjc3");
    ASSERT_TRUE(pos->bOpened);
    ASSERT_NE(pos->pFrame, nullptr);
    ASSERT_EQ(pos->pFrame->GetFPCnt(), WarRankPosMenu::kParts);
    // Parts are indexed from 0 and their pictures numbered from 1, so part 8 carries picture 9.
    EXPECT_EQ(std::string(pos->pFrame->GetFPComp(8, "xuan")->szSprName), "MB_JJC9.png");
}

// The hub's buttons check their gates in order; the first that fails speaks.
TEST_F(ArenaWindowTest, TheHubChecksItsGatesInOrder) {
    Connect();
    // The test owns this quest and puts the same object into the player's list in several cases.
    // The list must be cleared before the delete at the end, or it would keep a pointer to freed
    // memory.
    ClientQuest* escort = new ClientQuest();
    escort->wQuestID = 5002;
    // These are buttons on the hub form "yaosai". The same strings name the arena and top-ten
    // forms elsewhere, so the form passed to Click() decides which component is meant.
    const char* kArena = "jjc";
    const char* kDream = "jjc2";
    // Rows that break several gates at once fix the order: the dream at level 40 in a fight and
    // with an escort speaks of the fight. The manor opens in spite of fight, map 66 and escort
    // because its level is enough, and the arena ignores the escort. The dream is the one that
    // closes the hub when it opens.
    const struct {
        const char* button;
        int level;
        bool fight;
        int map;
        bool escorting;
        const char* tip;    // UTF-8, "" for none
        const char* opens;  // the form that opens, "" for none
        bool hubStays;
    } cases[] = {
        {"zy", 19, false, 1, false, "需要达到20级才可开启庄园", "", true},
        {"zy", 20, true, 66, true, "", "zhuangyuan", true},
        {kArena, 29, false, 1, false, "需要等级30", "", true},
        {kArena, 30, true, 1, false, "战斗状态下不可打开该界面!", "", true},
        {kArena, 36, false, 66, false, "该活动地图内，无法打开该界面!", "", true},
        {kArena, 30, false, 1, true, "", "jjc", true},
        {kDream, 35, false, 1, false, "需达到36级才能开启！", "", true},
        {kDream, 40, true, 1, true, "战斗状态下不可打开该界面!", "", true},
        {kDream, 36, false, 66, false, "该活动地图内，无法打开该界面!", "", true},
        {kDream, 36, false, 1, true, "你正在护送商队，无法进入梦境！", "", true},
        {kDream, 36, false, 1, false, "", "meng", false},
        {"sd", 80, false, 1, false, "功能暂未开放，敬请期待！", "", true},
    };
    for (const auto& c : cases) {
        // Forms left open by an earlier case would look as if this click had opened them, and the
        // hub is reopened because the dream closes it.
        for (const char* f : {"zhuangyuan", "jjc", "meng"}) Form(f)->Close();
        pMainMenu->pFortMenu->Open();
        player->level = uint8_t(c.level);
        // A fight is expressed as a tick just past, and 0 stands for no fight.
        player->fightTick = c.fight ? xnGetTickCount() - 1 : 0;
        map->mapIndex = c.map;
        player->questCenter->pListCur->Clear();
        if (c.escorting) player->questCenter->pListCur->Add(escort);
        Click("yaosai", c.button);
        const std::string what = std::string(c.button) + " lv" + std::to_string(c.level);
        EXPECT_EQ(TakeLastTip(), GbkText(c.tip)) << what;
        for (const char* f : {"zhuangyuan", "jjc", "meng"}) EXPECT_EQ(Form(f)->bOpened, std::strcmp(f, c.opens) == 0) << what << " " << f;
        EXPECT_EQ(Form("yaosai")->bOpened, c.hubStays) << what;
    }
    player->questCenter->pListCur->Clear();
    delete escort;
    Sent();
}

}  // namespace
