/*
 * Exercises the betting machine from placing bets through the spinning ring to the double-up form.
 * The random source and the clock are under the test's control, so held buttons, the ring and the
 * delayed guess can be checked to the millisecond. A spin begins with RqStart, keeps dwSpinStart
 * nonzero while it runs, and ends once a result has arrived and Update has carried the highlight
 * to its cell. A positive win then opens the double-up form, where a guess and its answer follow
 * the same request and result pattern.
 */
#include "activity/AwardFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "support/GbkText.h"
#include "ui/CCtrlRadio.h"
#include "windows/activity/LuckBetMenu.h"

namespace {

int RandZero() { return 0; }
// Two different digits, so the flickering number shows whether tens and units land in the right
// places.
int RandThirteen() { return 13; }

// The betting machine with a fixed random source: it opens with the highlight on cell 1.
class LuckBetWindowTest : public AwardFixture {
protected:
    void SetUp() override {
        AwardFixture::SetUp();
        bet = pMainMenu->pLuckBetMenu;
        ASSERT_TRUE(bet && bet->pForm && bet->pFormEx && Missing().empty()) << Missing();
        // Set before the form opens, because the starting highlight depends on it.
        bet->pfnRand = RandZero;
        player->money = 1500;
        player->rmb = 30;
        bet->OpenForm();
        bet->Update();
    }
    // Sends one raw event to the button of a bet, counted from 0, so a test can let time pass
    // between pressing and releasing. The event carries the component itself, as its callback
    // expects the pair.
    void Press(int kind, uint8_t event) {
        DComponent* c = Comp("kuangshiji", ("bt" + std::to_string(kind + 1)).c_str());
        InterfaceEvent ev{0, 0, event, c};
        c->pfnEvent(&ev, c->pEventParam);
    }
    // Joins the three digit pictures of one bet, hundreds first, with a space after each name.
    std::string Digits(char letter) {
        std::string out;
        for (int d = 1; d <= 3; d++) out += Spr("kuangshiji", (std::string(1, letter) + std::to_string(d)).c_str()) + " ";
        return out;
    }
    // Frames every 10 ms until the ring stops or the time runs out; the time it took.
    uint32_t RunRing(uint32_t maxMs) {
        uint32_t ms = 0;
        // A zero dwSpinStart means the ring is at rest. The time limit keeps a ring that never
        // stops from hanging the test.
        while (bet->dwSpinStart != 0 && ms < maxMs) {
            clock.advanceMs(10);
            ms += 10;
            bet->Update();
        }
        return ms;
    }
    LuckBetMenu* bet = nullptr;
};

TEST_F(LuckBetWindowTest, BetsStopAtNineHundredNinetyNineAndTheTotalAtTheBalance) {
    Click("kuangshiji", "bt1");
    EXPECT_EQ(bet->nBet[0], 1);
    bet->SetBetVal(0, 998);
    EXPECT_EQ(bet->nBet[0], 998);
    Click("kuangshiji", "bt1");
    Click("kuangshiji", "bt1");
    EXPECT_EQ(bet->nBet[0], 999);
    EXPECT_EQ(Digits('a'), "MB_WK9.png MB_WK9.png MB_WK9.png ");
    // The request is cut twice: to 999 by the limit per bet, then to the 501 that remain of 1500
    // after the first bet's 999.
    bet->SetBetVal(1, 1000);
    EXPECT_EQ(bet->nBet[1], 501);  // 1500 gold in all
    EXPECT_EQ(bet->nTotalBet, 1500);
    EXPECT_EQ(Digits('b'), "MB_WK5.png MB_WK0.png MB_WK1.png ");
    bet->Update();
    EXPECT_EQ(Caption("kuangshiji", "num"), "0");
    // The whole balance is already staked, so another click adds nothing.
    Click("kuangshiji", "bt8");
    EXPECT_EQ(bet->nBet[7], 0);
    // Diamonds instead: every bet goes.
    bet->pRadio->SetSel(0);
    bet->Update();
    EXPECT_EQ(bet->byCurrency, 0);
    EXPECT_EQ(bet->nTotalBet, 0);
    EXPECT_EQ(bet->nBet[0], 0);
    EXPECT_EQ(Spr("kuangshiji", "tu"), "MB_ZUANSHI.png");
    EXPECT_EQ(Caption("kuangshiji", "num"), "30");
    // Gold spent elsewhere: bets the balance no longer covers go too.
    bet->pRadio->SetSel(1);
    bet->Update();
    bet->SetBetVal(2, 100);
    // One coin short of the bet of 100: the bet is dropped to 0, not trimmed to 99.
    player->money = 99;
    bet->Update();
    EXPECT_EQ(bet->nBet[2], 0);
}

// A tap shorter than half a second counts once, through its click event. A longer hold grows by
// itself: 2 by 700 ms, 4 more by 900 and 8 more by 1300, with no change in between at 750.
TEST_F(LuckBetWindowTest, AHeldBetWaitsHalfASecondThenGrowsInBursts) {
    Press(0, INTERFACE_EVENT_DOWN);
    clock.advanceMs(400);
    bet->Update();
    Press(0, INTERFACE_EVENT_UP);
    Press(0, INTERFACE_EVENT_CLICK);
    EXPECT_EQ(bet->nBet[0], 1);
    Press(1, INTERFACE_EVENT_DOWN);
    const struct {
        uint32_t at;
        int bet;
    } steps[] = {{500, 0}, {501, 0}, {600, 0}, {700, 2}, {750, 2}, {900, 6}, {1300, 14}};
    uint32_t t = 0;
    for (const auto& s : steps) {
        // The table holds times since the press, so the clock moves by the difference from the
        // previous step.
        clock.advanceMs(s.at - t);
        t = s.at;
        bet->Update();
        EXPECT_EQ(bet->nBet[1], s.bet) << s.at;
    }
    Press(1, INTERFACE_EVENT_UP);
    clock.advanceMs(400);
    bet->Update();
    EXPECT_EQ(bet->nBet[1], 14);
}

TEST_F(LuckBetWindowTest, StartingNeedsABetAndTheCoinsAndSendsTheEightBets) {
    Connect();
    TakeLastTip();
    Click("kuangshiji", "kaishi");
    EXPECT_EQ(TakeLastTip(), GbkText("请选择想要挖的矿种"));
    bet->SetBetVal(0, 3);
    bet->SetBetVal(7, 700);
    // No Update may run between this and the click: it would clear the bets the balance no longer
    // covers, and the start would complain of a missing bet instead of missing gold. The bets
    // total 703 against 500.
    player->money = 500;
    Click("kuangshiji", "kaishi");
    EXPECT_EQ(TakeLastTip(), GbkText("金币不足"));
    player->money = 1500;
    bet->pRadio->SetSel(0);
    bet->Update();
    bet->SetBetVal(0, 20);
    // Lowered after the bet without an Update, for the same reason as the gold above. Too few
    // diamonds bring up a question instead of a tip, and declining it must not start the ring.
    player->rmb = 10;
    Click("kuangshiji", "kaishi");
    EXPECT_TRUE(Form("messagebox")->bOpened);
    EXPECT_NE(box->pfnCallback, nullptr);
    box->ClickAnswer(false);
    EXPECT_EQ(bet->dwSpinStart, 0u);
    player->rmb = 30;
    bet->pRadio->SetSel(1);
    bet->Update();
    // Switching the currency emptied the bets, so they are placed anew.
    bet->SetBetVal(0, 3);
    bet->SetBetVal(7, 700);
    Click("kuangshiji", "kaishi");
    EXPECT_NE(bet->dwSpinStart, 0u);
    EXPECT_FALSE(Comp("kuangshiji", "kaishi")->bEnable);
    EXPECT_FALSE(Comp("kuangshiji", "close")->bEnable);
    Click("kuangshiji", "bt1");  // spinning: bets stay
    EXPECT_EQ(bet->nBet[0], 3);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, 68);
    // One byte for the currency, 1 for gold, then eight 16-bit bets with the low byte first. Bet i
    // starts at byte 1 + 2 * i, which puts the eighth at 15 and 16: 700 is 0x02bc, sent as bc 02.
    std::vector<uint8_t> want(17, 0);
    want[0] = 1;
    want[1] = 3;
    want[15] = 700 & 0xff;
    want[16] = 700 >> 8;
    EXPECT_EQ(sent[0].payload, want);
}

TEST_F(LuckBetWindowTest, TheRingRunsSlowsAndStopsOnTheServersCell) {
    // Covers both ends of the ring, cells 1 and 24, and targets below the previous stop, such as 1
    // after 12. Wins of zero and below must leave the double-up form closed.
    const struct {
        uint8_t cell;
        int win;
    } cases[] = {{12, 50}, {1, 0}, {24, 7}, {18, -5}};
    for (const auto& c : cases) {
        // A winning case leaves this form open, which would spoil the check on the next case.
        bet->pFormEx->Close();
        bet->SetBetVal(0, 10);
        bet->RqStart();
        clock.advanceMs(300);
        bet->Update();
        bet->GetResult(c.cell, c.win);
        // The 300 ms before the result arrived belong to the spin too, so they are added to the
        // measured time.
        const uint32_t took = 300 + RunRing(20000);
        EXPECT_EQ(bet->dwSpinStart, 0u) << int(c.cell);
        EXPECT_GT(took, LuckBetMenu::kRunMs + LuckBetMenu::kSlowMs) << int(c.cell);
        EXPECT_EQ(bet->byCurCell, c.cell);
        EXPECT_TRUE(Comp("kuangshiji", "kaishi")->bEnable);
        EXPECT_EQ(bet->pFormEx->bOpened, c.win > 0) << int(c.cell);
        // It stays there.
        clock.advanceMs(500);
        bet->Update();
        EXPECT_EQ(bet->byCurCell, c.cell);
    }
    // The last win of 7 opened the double-up on 07 with its digits.
    bet->pFormEx->Close();
    bet->RqStart();
    // The digits of this win match their positions, so picture x1 must show 1 and x8 must show 8.
    bet->GetResult(3, 12345678);
    RunRing(20000);
    ASSERT_TRUE(bet->pFormEx->bOpened);
    EXPECT_EQ(Spr("kuodashouyi", "t1"), "MB_DX0.png");
    EXPECT_EQ(Spr("kuodashouyi", "t2"), "MB_DX7.png");
    for (int d = 1; d <= 8; d++) EXPECT_EQ(Spr("kuodashouyi", ("x" + std::to_string(d)).c_str()), "MB_DX" + std::to_string(d) + ".png");
    EXPECT_TRUE(Comp("kuodashouyi", "end")->bVisible);
    EXPECT_FALSE(Comp("kuodashouyi", "close")->bVisible);
}

// Valid cells run from 1 to 24. For others the result call itself ends the spin where the
// highlight stands and ignores the win of 100, with no further Update needed.
TEST_F(LuckBetWindowTest, ACellOffTheRingStopsItAtOnceAndFreesTheButtons) {
    for (uint8_t cell : {0, 25, 255}) {
        bet->SetBetVal(0, 10);
        bet->RqStart();
        clock.advanceMs(100);
        bet->Update();
        const uint8_t at = bet->byCurCell;
        bet->GetResult(cell, 100);
        EXPECT_EQ(bet->dwSpinStart, 0u) << int(cell);
        EXPECT_TRUE(Comp("kuangshiji", "kaishi")->bEnable);
        EXPECT_TRUE(Comp("kuangshiji", "close")->bEnable);
        clock.advanceMs(100);
        bet->Update();
        EXPECT_EQ(bet->byCurCell, at);
        EXPECT_FALSE(bet->pFormEx->bOpened);
    }
}

TEST_F(LuckBetWindowTest, ResultsComeThroughThePlayerRecordAndShortOnesAreIgnored) {
    bet->SetBetVal(0, 10);
    bet->RqStart();
    // Three bytes where a result takes five, a cell and a 32-bit win. It must leave the target
    // unset and the ring turning.
    PacketCopy shortResult(50, 69, Bytes().u8(12).u16(0));
    player->PacketProcess(shortResult.packet);
    EXPECT_EQ(bet->byTarget, 0);
    EXPECT_NE(bet->dwSpinStart, 0u);
    PacketCopy result(50, 69, Bytes().u8(12).i32(30));
    EXPECT_NE(player->PacketProcess(result.packet), 0);
    EXPECT_EQ(bet->byTarget, 12);
    EXPECT_EQ(bet->nWin, 30);
    // The double-up answer has the same layout, but its first byte is the number drawn, here 5,
    // and its amount replaces the win.
    PacketCopy answer(50, 71, Bytes().u8(5).i32(60));
    EXPECT_NE(player->PacketProcess(answer.packet), 0);
    EXPECT_EQ(bet->nWin, 60);
    EXPECT_EQ(Spr("kuodashouyi", "t2"), "MB_DX5.png");
}

// The win is the server's: past what the eight digits show it shows as the most they show,
// not as its last eight digits.
TEST_F(LuckBetWindowTest, AWinPastTheDigitsShowsTheMostTheyShow) {
    // Eight digits hold at most 99999999. Cutting 100000000 to its last eight would show a row of
    // zeros, as if nothing had been won; negative amounts do show as zeros.
    const struct {
        int32_t win;
        const char* digits;
    } cases[] = {{99999998, "99999998"}, {99999999, "99999999"}, {100000000, "99999999"},
                 {INT32_MAX, "99999999"}, {INT32_MIN, "00000000"}};
    for (const auto& c : cases) {
        bet->SetBetVal(0, 10);
        bet->RqStart();
        PacketCopy result(50, 69, Bytes().u8(12).i32(c.win));
        EXPECT_NE(player->PacketProcess(result.packet), 0);
        // Read straight after the packet: the digits are set when the result arrives, before the
        // ring has stopped.
        for (int d = 1; d <= LuckBetMenu::kWinDigits; d++)
            EXPECT_EQ(Spr("kuodashouyi", ("x" + std::to_string(d)).c_str()), std::string("MB_DX") + c.digits[d - 1] + ".png")
                << c.win << " digit " << d;
    }
}

TEST_F(LuckBetWindowTest, AGuessGoesOutThreeSecondsAfterItsLastPressAndItsAnswerShows) {
    Connect();
    bet->pFormEx->Open(2);
    bet->SetExBetView(80);
    bet->pfnRand = RandThirteen;
    Click("kuodashouyi", "xia");
    clock.advanceMs(2000);
    bet->Update();
    // Pressed two seconds after the first guess, this restarts the wait. Five seconds have then
    // passed since "xia" with nothing sent, and the request leaves at 3001 ms after "da".
    Click("kuodashouyi", "da");  // the last press counts
    clock.advanceMs(3000);
    bet->Update();
    EXPECT_EQ(Spr("kuodashouyi", "t1"), "MB_DX1.png");  // flickering 13
    EXPECT_EQ(Spr("kuodashouyi", "t2"), "MB_DX3.png");
    EXPECT_TRUE(Sent().empty());
    clock.advanceMs(1);
    bet->Update();
    // The extra frame shows that the guess is sent once and not repeated.
    bet->Update();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 70);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 0, 0, 0, 0}));
    bet->GetResultEx(42, 160);
    EXPECT_EQ(Spr("kuodashouyi", "t1"), "MB_DX4.png");
    EXPECT_EQ(Spr("kuodashouyi", "t2"), "MB_DX2.png");
    // 160 fills the eight places as 00000160, so its leading 1 stands in the sixth.
    EXPECT_EQ(Spr("kuodashouyi", "x6"), "MB_DX1.png");
    EXPECT_TRUE(Comp("kuodashouyi", "xia")->bVisible);
    bet->GetResultEx(9, -40);  // lost: shown as nothing won
    EXPECT_FALSE(Comp("kuodashouyi", "xia")->bVisible);
    EXPECT_FALSE(Comp("kuodashouyi", "da")->bVisible);
    EXPECT_FALSE(Comp("kuodashouyi", "end")->bVisible);
    EXPECT_TRUE(Comp("kuodashouyi", "close")->bVisible);
    for (int d = 1; d <= 8; d++) EXPECT_EQ(Spr("kuodashouyi", ("x" + std::to_string(d)).c_str()), "MB_DX0.png");
    // The loss hid the "end" button, so a win is fed again before clicking it.
    bet->GetResultEx(9, 160);
    Click("kuodashouyi", "end");
    EXPECT_FALSE(bet->pFormEx->bOpened);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 72);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(11, 0));
}

}  // namespace
