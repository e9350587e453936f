/*
 * Drives the dungeon result window with the packets that start it, the clock it counts by and the
 * clicks a player makes, then checks its captions, its cards and the requests that come out. SetUp
 * puts five dungeons of its own into the shared dungeon table, and a test begins by feeding a
 * result that names one of them. The window acts on time in Update, so a test moves the clock
 * first and calls Update afterwards. Sent() hands over the requests gathered since its last call,
 * so a bare Sent() clears the way for the next check.
 */
#include "social/WindowFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "data/VipConfig.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "support/GbkText.h"
#include "windows/activity/MCAwardMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/hud/WindowAheadCenter.h"

namespace {

namespace PP = PlayerPacket;

// The wire's own numbers and offsets, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ALL_CARDS = 90;
constexpr uint8_t CMD_COPY_CARDS = 50;
constexpr uint8_t CMD_ONE_CARD = 52;
constexpr uint8_t kGroup = 50;
}  // namespace wire
// Commands expected from the client, whereas those in wire are fed to it as the server's.
constexpr uint8_t kFlip = 51, kFlipAll = 89, kLeave = 34;

// The dungeon result over the client's forms, with dungeons of its own in the dungeon table
// and requests read back from a loopback server.
class MCAwardMenuTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        table = MCopyConfig::GetInstance();
        result = pMainMenu->pMCAwardMenu;
        ASSERT_TRUE(table && result && result->pForm);
        box = pMainMenu->pMessageBox;
        // Starting from null lets a later non-null callback prove that a question was asked.
        box->pfnCallback = nullptr;
        AddCopy(930, 0, true);
        AddCopy(410, 0, true);
        AddCopy(931, 3, true);
        AddCopy(932, 5, true);
        AddCopy(933, 0, false);
        player->vipLvl = 0;
    }
    void TearDown() override {
        // The dungeons leave the shared list before they are freed, or the table would keep
        // dangling pointers for the tests that follow.
        for (MCopyBase* c : m_added) {
            table->pList->Remove(c);
            if (c->byKind < MCOPY_TAB_KINDS) table->nKindCnt[c->byKind]--;
            delete c;
        }
        WindowFixture::TearDown();
    }
    // The list and the counter per kind are raised together, because TearDown takes both back. A
    // kind beyond the tabs has no counter, so without the test the index would run past the array.
    void AddCopy(uint16_t id, uint8_t kind, bool withDrops) {
        MCopyBase* c = new MCopyBase();
        c->nID = id;
        c->byKind = kind;
        c->nGold = 1000;
        c->nExp = 333;
        if (withDrops) c->drops->Add(new MCopyDrop{1001, 100, 0, 1});
        table->pList->Add(c);
        if (kind < MCOPY_TAB_KINDS) table->nKindCnt[kind]++;
        m_added.push_back(c);
    }
    void Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(wire::kGroup, cmd, payload);
        EXPECT_EQ(player->PacketProcess(p.packet), 1);
    }
    // A result of dungeon 930 whose form has opened.
    void OpenResult(uint8_t rating = 1) {
        // The form opens once more than kDelayMs has passed, so the extra millisecond is needed,
        // and it is Update that opens it. The ASSERT below returns from this helper alone; the
        // calling test goes on.
        Feed(wire::CMD_COPY_CARDS, Bytes().u16(930).u8(rating));
        clock.advanceMs(MCAwardMenu::kDelayMs + 1);
        result->Update();
        ASSERT_TRUE(result->pForm->bOpened);
    }
    std::string Caption(const char* name) {
        DComponent* c = result->pForm->GetComponent(name);
        return c && c->szCaption ? c->szCaption : "";
    }
    // Component names count from 1, while pBack, pName and nBusy count from 0: ClickCard(3) turns
    // index 2. The form's name is read at the click, so the helper also works on the dream form.
    void ClickCard(int n) {
        char name[8];
        std::snprintf(name, sizeof name, "g%d", n);
        Click(result->pForm->szName, name);
    }

    MCopyConfig* table = nullptr;
    MCAwardMenu* result = nullptr;
    MyMessageBox* box = nullptr;

private:
    std::vector<MCopyBase*> m_added;
};

TEST_F(MCAwardMenuTest, TheResultShowsItsRewardsByRatingAndOpensThreeSecondsLater) {
    const int effects = pMainMenu->nPlayEffectCnt;
    Feed(wire::CMD_COPY_CARDS, Bytes().u16(930).u8(2));
    EXPECT_EQ(pMainMenu->nPlayEffect, MCAwardMenu::kResultEffect);
    EXPECT_EQ(pMainMenu->nPlayEffectCnt, effects + 1);
    EXPECT_EQ(Caption("money"), "1500");
    EXPECT_EQ(Caption("exp"), "499");  // 333 x 1.5 cut toward zero
    EXPECT_EQ(Caption("need"), "0");
    EXPECT_STREQ(result->pForm->GetComponent("assess")->szSprName, "MB_FB_RLT2.png");
    // Its pictures are decoded during the delay.
    EXPECT_TRUE(pMainMenu->pWindowAhead->Holds("fuben2"));
    // The limit is strict: at exactly kDelayMs the form is still closed, and one millisecond later
    // it opens.
    clock.advanceMs(MCAwardMenu::kDelayMs);
    result->Update();
    EXPECT_FALSE(result->pForm->bOpened);
    clock.advanceMs(1);
    result->Update();
    EXPECT_TRUE(result->pForm->bOpened);
    // By now 3001 ms have passed since the result, three whole seconds of the 120, which leaves
    // 117.
    result->Update();
    EXPECT_EQ(Caption("time"), "117");  // the countdown ran from the result
    // A rating past the factor table is paid as the best one.
    Feed(wire::CMD_COPY_CARDS, Bytes().u16(930).u8(7));
    EXPECT_EQ(Caption("money"), "2000");
    EXPECT_STREQ(result->pForm->GetComponent("assess")->szSprName, "MB_FB_RLT3.png");
}

TEST_F(MCAwardMenuTest, DungeonsWithoutCardsLeaveAfterThreeSecondsAndUnknownOnesDoNothing) {
    Connect();
    // Dungeon 410 is added just as 930 is, drops included, so its id alone sets it apart. 931
    // differs by its kind, which also goes without the effect, and 933 by its missing drops. 999
    // stands for a dungeon the table lacks.
    struct Case {
        uint16_t copy;
        bool effect;
        bool leaves;
    } cases[] = {{410, true, true}, {931, false, true}, {933, true, true}, {999, false, false}};
    for (const Case& c : cases) {
        const int effects = pMainMenu->nPlayEffectCnt;
        Feed(wire::CMD_COPY_CARDS, Bytes().u16(c.copy).u8(1));
        EXPECT_EQ(pMainMenu->nPlayEffectCnt, effects + (c.effect ? 1 : 0)) << c.copy;
        EXPECT_FALSE(pMainMenu->pWindowAhead->Holds("fuben2")) << c.copy;
        clock.advanceMs(MCAwardMenu::kDelayMs);
        result->Update();
        EXPECT_TRUE(Sent().empty()) << c.copy;
        clock.advanceMs(1);
        result->Update();
        // The second Update shows that the leave request goes out once and not once a frame.
        result->Update();
        EXPECT_FALSE(result->pForm->bOpened) << c.copy;
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), c.leaves ? 1u : 0u) << c.copy;
        if (c.leaves) EXPECT_EQ(sent[0].cmd, kLeave);
    }
}

TEST_F(MCAwardMenuTest, FlipsAreFreeFirstThenRiseByFiveAndVipLevelsAddFreeFlips) {
    VipInfoObj* vip4 = VipConfig::GetInstance()->GetObjByLv(4);
    ASSERT_NE(vip4, nullptr);
    ASSERT_EQ(vip4->freeCards, 2);
    // A flip costs five times the flips made beyond the free ones. With the two free cards of VIP
    // 4, three flips leave one to count, so the next costs 5; without them it costs 15. A level of
    // 200 is priced like level 0.
    const struct {
        int vip;
        int prices[4];
    } cases[] = {{0, {0, 5, 10, 15}}, {4, {0, 0, 0, 5}}, {200, {0, 5, 10, 15}}};
    for (const auto& c : cases) {
        player->vipLvl = uint8_t(c.vip);
        for (int flips = 0; flips < 4; flips++) {
            result->nFlips = flips;
            EXPECT_EQ(result->GetNextNeedRmb(), c.prices[flips]) << "vip " << c.vip << " flips " << flips;
        }
    }
}

// The flips count cards the server sent: far past what a price times five holds, the price
// stops at the most an int holds, an open-all sums no two such prices, and the count stops too.
TEST_F(MCAwardMenuTest, FlipCountsAtTheEndsOfTheRangePriceWithoutOverflow) {
    Connect();
    OpenResult();
    player->vipLvl = 0;  // no free flip
    // The balance must not be what stops the open-all. After 429496729 flips the next two prices,
    // 2147483645 and 2147483647, add up to 4294967292, which this balance could pay but an int
    // could not hold, so the count stays at 1.
    player->rmb = UINT32_MAX;
    const struct {
        int32_t flips;
        int next, total, count;
    } cases[] = {{INT32_MIN, 0, 0, 8},
                 {429496729, 2147483645, 2147483645, 1},
                 {429496730, INT32_MAX, INT32_MAX, 1},
                 {INT32_MAX, INT32_MAX, INT32_MAX, 1}};
    for (const auto& c : cases) {
        result->nFlips = c.flips;
        EXPECT_EQ(result->GetNextNeedRmb(), c.next) << c.flips;
        int total = 0, count = 0;
        result->GetAllOpenParam(&total, &count);
        EXPECT_EQ(total, c.total) << c.flips;
        EXPECT_EQ(count, c.count) << c.flips;
    }
    result->nFlips = INT32_MAX - 1;
    // Marking an open-all as running makes the window take the answer without a click. Three cards
    // on top of INT32_MAX - 1 would wrap to a negative count if the addition were not held at the
    // limit.
    result->nBusy = MCAwardMenu::kBusyAll;
    Feed(wire::CMD_ALL_CARDS, Bytes().u16(3).u32(1001).u32(1002).u32(1001));
    EXPECT_EQ(result->nFlips, INT32_MAX);
}

TEST_F(MCAwardMenuTest, AnExactBalanceBuysTheCardByOpenAllButNotByASingleFlip) {
    Connect();
    OpenResult();
    result->nFlips = 2;  // the next card costs 10
    player->rmb = 10;
    // A single flip wants more than its price in the balance, so 10 against 10 leads to the
    // recharge question and the card stays idle.
    ClickCard(1);
    EXPECT_EQ(box->pfnCallback, &ItemCenter::RechargeReturnEvent);
    EXPECT_EQ(result->nBusy, -1);
    // Cleared so that the check after the second click cannot pass on the callback left by the
    // first.
    box->pfnCallback = nullptr;
    Click("fuben2", "quan");
    EXPECT_EQ(result->nBusy, MCAwardMenu::kBusyAll);
    EXPECT_EQ(result->nAllLeft, 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kFlipAll);
    // Total price, then number of cards, both as 16-bit little-endian values.
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({10, 0, 1, 0}));
    // Nine diamonds afford nothing: the recharge question, nothing sent.
    OpenResult();
    result->nFlips = 2;
    player->rmb = 9;
    Click("fuben2", "quan");
    EXPECT_EQ(box->pfnCallback, &ItemCenter::RechargeReturnEvent);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MCAwardMenuTest, OpenAllWithTwentyDiamondsTakesTheCardsItCanPayAndStops) {
    Connect();
    OpenResult();
    result->nFlips = 1;
    player->rmb = 20;
    // The second card costs 5 and the third 10, together 15. The fourth would cost 15 more and
    // bring the sum to 30, past the balance of 20.
    int total = 0, count = 0;
    result->GetAllOpenParam(&total, &count);
    EXPECT_EQ(total, 15);
    EXPECT_EQ(count, 2);
    Click("fuben2", "quan");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({15, 0, 2, 0}));
    // Back and face carry different actions while a card turns; the third card, which was not paid
    // for, carries none.
    EXPECT_EQ(result->pBack[0]->byAction, 88);
    EXPECT_EQ(result->pFace[1]->byAction, 89);
    EXPECT_EQ(result->pBack[2]->byAction, 0);
    Click("fuben2", "quan");  // while it runs: not again
    EXPECT_TRUE(Sent().empty());
    // The ids fill the turning cards from the end of the list; a count past the payload
    // takes the ids that arrived.
    Feed(wire::CMD_ALL_CARDS, Bytes().u16(3).u32(1001).u32(1002));
    ItemConfig* items = ItemConfig::GetInstance();
    EXPECT_EQ(std::string(result->pName[0]->szCaption), items->GetItemBase(1002)->name);
    EXPECT_EQ(std::string(result->pName[1]->szCaption), items->GetItemBase(1001)->name);
    // Two ids arrived, so the flips go from 1 to 3 and the next card is priced at 3 x 5, although
    // the packet declared three.
    EXPECT_EQ(Caption("need"), "15");
    EXPECT_EQ(result->nFlips, 3);
    clock.advanceMs(500);
    result->Update();
    EXPECT_FALSE(result->pBack[0]->bVisible);
    EXPECT_TRUE(result->pPic[1]->bVisible);
    clock.advanceMs(300);
    result->Update();
    EXPECT_EQ(result->nBusy, -1);
    EXPECT_EQ(result->byOpened[0] + result->byOpened[1] + result->byOpened[2], 2);
    // An answer after the animation has ended fills no card.
    Feed(wire::CMD_ALL_CARDS, Bytes().u16(1).u32(1001));
    EXPECT_STREQ(result->pName[2]->szCaption, "");
    // With every card open there is nothing left to pay for.
    for (uint8_t& opened : result->byOpened) opened = 1;
    Click("fuben2", "quan");
    EXPECT_EQ(TakeLastTip(), GbkText("无可翻卡牌！"));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MCAwardMenuTest, ASingleFlipTurnsTheCardShowsItsItemAndEndsAfterEightHundredMilliseconds) {
    Connect();
    OpenResult();
    // The first flip is free; the balance is there for the second, which costs 5.
    player->rmb = 100;
    ClickCard(3);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kFlip);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(11, 0));
    EXPECT_EQ(result->nBusy, 2);
    EXPECT_EQ(result->pBack[2]->byAction, 88);
    EXPECT_EQ(result->pPic[2]->byAction, 89);
    ClickCard(4);  // one flip at a time
    EXPECT_TRUE(Sent().empty());
    // The back gives way to the face at 500 ms, here before the server's answer has come, so the
    // item must also be filled in on a face already turned up.
    clock.advanceMs(499);
    result->Update();
    EXPECT_TRUE(result->pBack[2]->bVisible);
    clock.advanceMs(1);
    result->Update();
    EXPECT_FALSE(result->pBack[2]->bVisible);
    EXPECT_TRUE(result->pName[2]->bVisible);
    // The bits above the low sixteen must not reach the item lookup, or 1002 would not be found.
    Feed(wire::CMD_ONE_CARD, Bytes().u32(0x70000 | 1002));
    EXPECT_EQ(std::string(result->pName[2]->szCaption), ItemConfig::GetInstance()->GetItemBase(1002)->name);
    EXPECT_STREQ(result->pPic[2]->szSprName, "item/1002.png");
    EXPECT_EQ(Caption("need"), "5");
    // 299 ms after the turn makes 799 in total, and the flip still holds the window; at 800 it is
    // released.
    clock.advanceMs(299);
    result->Update();
    EXPECT_EQ(result->nBusy, 2);
    clock.advanceMs(1);
    result->Update();
    EXPECT_EQ(result->nBusy, -1);
    // The second flip costs 5 and asks; only its first button sends.
    ClickCard(4);
    EXPECT_EQ(box->pText->szCaption, GbkText("是否花费 5 钻石继续翻牌？"));
    // Running the callback stands in for pressing a button: 0 declines and 1 agrees.
    box->pfnCallback(box->pParam, 0);
    EXPECT_TRUE(Sent().empty());
    ClickCard(4);
    box->pfnCallback(box->pParam, 1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kFlip);
    EXPECT_EQ(result->nBusy, 3);
}

TEST_F(MCAwardMenuTest, TheCountdownLeavesEvenWhileAFlipRuns) {
    Connect();
    OpenResult();
    ClickCard(1);
    // Takes the flip's own request away, so that what follows counts leave requests alone.
    Sent();
    // OpenResult has already used kDelayMs + 1, so this lands on exactly 120 seconds. The caption
    // reads 0, but the window leaves only after the next second.
    clock.advanceMs(120 * 1000 - MCAwardMenu::kDelayMs - 1);
    result->Update();
    EXPECT_EQ(Caption("time"), "0");
    EXPECT_TRUE(Sent().empty());
    clock.advanceMs(1000);
    result->Update();
    EXPECT_FALSE(result->pForm->bOpened);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kLeave);
}

TEST_F(MCAwardMenuTest, TheLeaveButtonsAskFirst) {
    Connect();
    OpenResult();
    Click("fuben2", "ok");
    ASSERT_NE(box->pfnCallback, nullptr);
    box->pfnCallback(box->pParam, 0);
    EXPECT_TRUE(result->pForm->bOpened);
    EXPECT_TRUE(Sent().empty());
    // The second button raises the same question, and an answer of 1 closes the form and sends the
    // leave.
    Click("fuben2", "close");
    box->pfnCallback(box->pParam, 1);
    EXPECT_FALSE(result->pForm->bOpened);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kLeave);
}

TEST_F(MCAwardMenuTest, ADreamStagePicksOneCardAndLeavesOneAndAHalfSecondsLater) {
    Connect();
    // Dungeon 932 is of kind 5, for which the window puts another form in pForm; a pointer to the
    // form kept from before would be stale.
    Feed(wire::CMD_COPY_CARDS, Bytes().u16(932).u8(1));
    ASSERT_NE(result->pForm, nullptr);
    EXPECT_STREQ(result->pForm->szName, "meng1");
    EXPECT_TRUE(result->bPickMode);
    clock.advanceMs(MCAwardMenu::kDelayMs + 1);
    result->Update();
    ASSERT_TRUE(result->pForm->bOpened);
    ClickCard(2);
    // The pick is final: the second card brings a tip, and one request in all goes out.
    ClickCard(5);
    EXPECT_EQ(TakeLastTip(), GbkText("你已经选择过了翻牌奖励！"));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kFlip);
    // The wait runs from the pick and, like the opening, has to be exceeded and not just reached.
    clock.advanceMs(MCAwardMenu::kPickLeaveMs);
    result->Update();
    EXPECT_TRUE(result->pForm->bOpened);
    clock.advanceMs(1);
    result->Update();
    EXPECT_FALSE(result->pForm->bOpened);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kLeave);
    // The next ordinary dungeon shows the card form again.
    Feed(wire::CMD_COPY_CARDS, Bytes().u16(930).u8(1));
    EXPECT_STREQ(result->pForm->szName, "fuben2");
    EXPECT_FALSE(result->bPickMode);
}

}  // namespace
