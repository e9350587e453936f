/*
 * Clicks through the lucky wheel's forms and checks both what they show and which requests they
 * send. Requests need Connect() first and are read back with Sent(), while results go the other
 * way, handed by Result() straight to the center. The center keeps a result pending until the spin
 * time is over, and wheel->Update() turns that state into locked buttons, pop-ups and gift marks.
 * Nothing calls Update() for the tests, so each one changes the state or the clock, calls it, and
 * then looks.
 */
#include "social/WindowFixture.h"

#include <string>
#include <vector>

#include "data/GameActivityCfg.h"
#include "net/ZPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/SlaveCCenter.h"
#include "state/StatePackets.h"
#include "state/TurntableCenter.h"
#include "support/GbkText.h"
#include "ui/DToopTipCenter.h"
#include "windows/activity/TurntableMenu.h"
#include "windows/hud/MyMessageBox.h"

namespace {

constexpr uint8_t kWheel = 203, kSpin = 13, kGift = 14, kSpinTen = 25;

// The lucky wheel over the client's forms and wheel table, with the center the player
// record made and requests read back from a loopback server.
class TurntableWindowTest : public WindowFixture {
protected:
    // The base SetUp runs first because pMainMenu and player are read right after it. A failed
    // ASSERT here keeps the test body from running, so the tests use wheel and center unchecked.
    // With the callback cleared, a non-null one later means that a question was asked.
    void SetUp() override {
        WindowFixture::SetUp();
        wheel = pMainMenu->pTurntableMenu;
        center = player->turntableCenter;
        ASSERT_TRUE(wheel && wheel->pForm && center && TurntableCfg::GetInstance());
        box = pMainMenu->pMessageBox;
        box->pfnCallback = nullptr;
    }
    void TearDown() override {
        WindowFixture::TearDown();
    }
    void Result(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(kWheel, cmd, payload);
        EXPECT_EQ(center->PacketProcess(p.packet), 1);
    }
    // A missing component and a null caption both read as "", so a comparison fails instead of
    // dereferencing null.
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    TurntableMenu* wheel = nullptr;
    TurntableCenter* center = nullptr;
    MyMessageBox* box = nullptr;
};

TEST_F(TurntableWindowTest, SpinsAreFreeThreeTimesADayThenCostTwentyDiamondsAndTenCostTheReducedPrice) {
    Connect();
    // A paid spin within the ten costs 16 instead of 20: with no free spin used, three of the ten
    // are free and 7 x 16 = 112; with all three used it is 10 x 16 = 160.
    EXPECT_EQ(TurntableMenu::TenPrice(0), 112);
    EXPECT_EQ(TurntableMenu::TenPrice(1), 128);
    EXPECT_EQ(TurntableMenu::TenPrice(2), 144);
    EXPECT_EQ(TurntableMenu::TenPrice(3), 160);
    // The balances lie one diamond apart around each price, such as 19 and 20 for a single paid
    // spin. The first row has no diamonds at all, yet spins on its third free turn.
    const struct {
        const char* button;
        int freeUsed;
        uint32_t diamonds;
        bool spins;
    } cases[] = {
        {"kaishi", 2, 0, true},        {"kaishi", 3, 19, false},        {"kaishi", 3, 20, true},
        {"kaishi10", 0, 111, false},   {"kaishi10", 0, 112, true},      {"kaishi10", 3, 159, false},
        {"kaishi10", 3, 160, true},
    };
    int expected = 0;
    for (const auto& c : cases) {
        // A question left over from a refused case would make the next case look refused too.
        box->pfnCallback = nullptr;
        center->nToday = c.freeUsed;
        player->rmb = c.diamonds;
        Click("zhuanzhuanle", c.button);
        EXPECT_EQ(box->pfnCallback != nullptr, !c.spins) << c.button << " " << c.freeUsed << " " << c.diamonds;
        if (c.spins) ++expected;
    }
    const auto sent = Sent();
    ASSERT_EQ(int(sent.size()), expected);
    // One command for each case that spins, in table order; the size check above keeps the index
    // inside this array.
    const uint8_t cmds[] = {kSpin, kSpin, kSpinTen, kSpinTen};
    for (size_t i = 0; i < sent.size(); i++) {
        EXPECT_EQ(sent[i].group, kWheel);
        EXPECT_EQ(sent[i].cmd, cmds[i]);
    }
}

TEST_F(TurntableWindowTest, AFullPetListAsksBeforeTheSpinGoesOut) {
    Connect();
    // The spin is free here, so the question cannot be about diamonds. Null entries are enough to
    // fill the list, because the loop needs nothing but CheckCount() to reach zero.
    center->nToday = 0;
    while (player->slaveCenter->CheckCount()) player->slaveCenter->pList->Add(nullptr);
    Click("zhuanzhuanle", "kaishi");
    ASSERT_NE(box->pfnCallback, nullptr);
    EXPECT_TRUE(Sent().empty());
    box->pfnCallback(box->pParam, 0);  // cancel
    EXPECT_TRUE(Sent().empty());
    Click("zhuanzhuanle", "kaishi");
    // An answer of 1 sends the held-back spin by itself, without another click.
    box->pfnCallback(box->pParam, 1);
    player->slaveCenter->pList->Clear();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kSpin);
}

TEST_F(TurntableWindowTest, TheResultShowsJustAfterThePointerStopsAndOnlyWithTheWheelOpen) {
    wheel->Open(2);
    Result(TurntableCenter::CMD_RESULT, Bytes().i32(5));  // slot 5 of the table: 5000 experience
    // The pointer's action carries the slot counted from 0, so slot 5 becomes 4.
    EXPECT_EQ(wheel->pPointer->pActionParam, reinterpret_cast<void*>(intptr_t(4)));
    wheel->Update();
    EXPECT_FALSE(Comp("zhuanzhuanle", "kaishi")->bEnable);
    EXPECT_FALSE(Comp("zhuanzhuanle", "kaishi10")->bEnable);
    Result(TurntableCenter::CMD_RESULT, Bytes().i32(2));  // while one is pending: ignored
    // One millisecond short of the spin time nothing opens; at exactly kSpinMs the pop-up does. It
    // then shows slot 5, which proves that the second result did not replace the first.
    clock.advanceMs(TurntableCenter::kSpinMs - 1);
    wheel->Update();
    EXPECT_FALSE(wheel->pFormGet->bOpened);
    clock.advanceMs(1);
    wheel->Update();
    EXPECT_TRUE(Comp("zhuanzhuanle", "kaishi")->bEnable);
    ASSERT_TRUE(wheel->pFormGet->bOpened);
    const TurntableSlot* slot = TurntableCfg::GetInstance()->GetSlot(5);
    // The expected caption is worded for experience, so the slot has to hold that prize; the
    // amount itself is read from the table.
    ASSERT_EQ(slot->nPrize, 555);
    EXPECT_EQ(Caption("zzlhuode", "txtC5"), GbkText("获得") + std::to_string(slot->nAmount) + GbkText("经验"));
    Click("zzlhuode", "ok");
    EXPECT_FALSE(wheel->pFormGet->bOpened);
    // Closed during the spin: the buttons come back and no pop-up opens.
    Result(TurntableCenter::CMD_RESULT, Bytes().i32(1));
    wheel->Update();
    wheel->pForm->Close();
    // The full spin time passes, so it is the closed form and not the clock that keeps the pop-up
    // shut.
    clock.advanceMs(TurntableCenter::kSpinMs);
    wheel->Update();
    EXPECT_TRUE(Comp("zhuanzhuanle", "kaishi")->bEnable);
    EXPECT_FALSE(wheel->pFormGet->bOpened);
}

TEST_F(TurntableWindowTest, TenSpinsListEveryPrizeAndPlayTheirEffect) {
    wheel->Open(2);
    Bytes ten;
    ten.i32(10);
    // The slots run 1 to 8 and then 1, 2. The fifth entry (i = 4) is therefore slot 5, which is
    // why s5 is compared with that slot below.
    for (int i = 0; i < 10; i++) ten.u8(uint8_t(i % 8 + 1));
    Result(TurntableCenter::CMD_RESULT_TEN, ten);
    clock.advanceMs(TurntableCenter::kSpinMs);
    const int effects = pMainMenu->nPlayEffectCnt;
    wheel->Update();
    ASSERT_TRUE(wheel->pFormGetTen->bOpened);
    EXPECT_EQ(pMainMenu->nPlayEffectCnt, effects + 1);
    EXPECT_EQ(pMainMenu->nPlayEffect, 275);
    EXPECT_EQ(wheel->byTen, 0);
    EXPECT_EQ(Caption("zzlhuode2", "s5"), GbkText("经验x") + std::to_string(TurntableCfg::GetInstance()->GetSlot(5)->nAmount));
    for (int p = 1; p <= 10; p++)
        EXPECT_FALSE(Caption("zzlhuode2", ("s" + std::to_string(p)).c_str()).empty()) << p;
    Click("zzlhuode2", "ok");
    EXPECT_FALSE(wheel->pFormGetTen->bOpened);
    // Confirming also empties the captions, so no old prize is left in the list.
    EXPECT_EQ(Caption("zzlhuode2", "s1"), "");
}

TEST_F(TurntableWindowTest, CumulativeGiftsWaitThenAreClaimableThenShowTheirMark) {
    Connect();
    TurntableCfg* table = TurntableCfg::GetInstance();
    // The test needs one gift that is reached and another that still waits.
    ASSERT_GE(table->pGiftList->nCount, 2);
    const int first = static_cast<TurntableGift*>(table->pGiftList->pItems[0])->nCount;
    wheel->Open(2);
    // Counters come from server flag 5: spins in the low bits, claimed gifts from bit 16.
    player->flagCenter->mapFlag[5] = first | (0 << 16);
    wheel->Update();
    DComponent* get1 = Comp("leijicishu", "get1");
    DComponent* get2 = Comp("leijicishu", "get2");
    EXPECT_TRUE(get1->bVisible);
    EXPECT_FALSE(get1->bNoTouch);  // the count reached exactly: claimable
    EXPECT_TRUE(get2->bNoTouch);   // still waiting
    EXPECT_EQ(Caption("leijicishu", "num"), std::to_string(first));
    // The click only sends the request. The button gives way to the mark once the flag says that
    // one gift is claimed, so the test sets the flag itself.
    Click("leijicishu", "get1");
    player->flagCenter->mapFlag[5] = first | (1 << 16);
    wheel->Update();
    EXPECT_FALSE(get1->bVisible);
    EXPECT_TRUE(Comp("leijicishu", "yi1")->bVisible);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kGift);
    // Gifts are counted from 0 in the request: get1 sends a four-byte 0.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
}

} // namespace
