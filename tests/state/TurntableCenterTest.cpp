#include <gtest/gtest.h>

#include <vector>

#include "CenterFixture.h"
#include "state/ClientFlagCenter.h"
#include "state/TurntableCenter.h"
#include "ui/DComponent.h"
#include "windows/activity/TurntableMenu.h"

namespace {

using TC = TurntableCenter;

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_GIFT = 14;
constexpr uint8_t CMD_RESULT = 15;
constexpr uint8_t CMD_RESULT_TEN = 26;
constexpr uint8_t CMD_SPIN = 13;
constexpr uint8_t CMD_SPIN_TEN = 25;
constexpr uint8_t kGroup = 203;
}  // namespace wire

class TurntableTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        center = player->turntableCenter;
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) { return CenterFixture::Feed(center, wire::kGroup, cmd, payload); }
    TC* center = nullptr;
};

TEST_F(TurntableTest, ResultsDuringTheSpinAreDroppedUntilItEnds) {
    EXPECT_EQ(Feed(wire::CMD_RESULT, Bytes().i32(0x0305)), 1);
    EXPECT_EQ(center->byResult, 5);  // the low byte
    EXPECT_EQ(center->dwSpinEnd, clock.tickMs() + TC::kSpinMs);
    EXPECT_EQ(center->byTenShown, 0);
    // The wheel window's pointer runs towards the cell.
    TurntableMenu* wheel = pMainMenu->pTurntableMenu;
    ASSERT_NE(wheel->pPointer, nullptr);
    EXPECT_EQ(wheel->pPointer->byAction, TurntableMenu::kSpinAction);
    EXPECT_EQ(wheel->pPointer->pActionParam, reinterpret_cast<void*>(intptr_t(4)));
    EXPECT_EQ(wheel->byTen, 0);
    clock.advanceMs(TC::kSpinMs - 1);
    EXPECT_EQ(Feed(wire::CMD_RESULT, Bytes().i32(2)), 1);
    EXPECT_EQ(Feed(wire::CMD_RESULT_TEN, Bytes().i32(1).u8(7)), 1);
    EXPECT_EQ(center->byResult, 5);
    EXPECT_FALSE(center->CheckSpinEnd());
    clock.advanceMs(1);
    EXPECT_TRUE(center->CheckSpinEnd());
    EXPECT_EQ(center->dwSpinEnd, 0u);
    EXPECT_FALSE(center->CheckSpinEnd());
    // Cells outside 1 to 8 still run the spin's time but leave the pointer alone.
    wheel->pPointer->byAction = 0;
    Feed(wire::CMD_RESULT, Bytes().i32(9));
    EXPECT_EQ(wheel->pPointer->byAction, 0);
    EXPECT_EQ(center->byResult, 9);
    EXPECT_NE(center->dwSpinEnd, 0u);
}

TEST_F(TurntableTest, TenSpinsKeepTheCellsThatCame) {
    Bytes b;
    b.i32(10);
    for (int i = 1; i <= 10; i++) b.u8(uint8_t(i % 8 + 1));
    EXPECT_EQ(Feed(wire::CMD_RESULT_TEN, b), 1);
    EXPECT_EQ(center->byResult, 2);
    EXPECT_EQ(center->byTenShown, 1);
    EXPECT_EQ(center->byTenResult[9], 3);
    EXPECT_EQ(pMainMenu->pTurntableMenu->byTen, 1);  // the window shows the ten results at the end
    center->dwSpinEnd = 0;
    // A count past the payload and past ten: the cells that came, at most ten.
    Feed(wire::CMD_RESULT_TEN, Bytes().i32(500).u8(4).u8(6).u8(8));
    EXPECT_EQ(std::vector<int>(center->byTenResult, center->byTenResult + 4), (std::vector<int>{4, 6, 8, 0}));
    center->dwSpinEnd = 0;
    Bytes many;
    many.i32(12);
    for (int i = 0; i < 12; i++) many.u8(1);
    Feed(wire::CMD_RESULT_TEN, many);
    EXPECT_EQ(center->byTenResult[9], 1);
    center->dwSpinEnd = 0;
    // Without any cell there is no result to run to.
    EXPECT_EQ(Feed(wire::CMD_RESULT_TEN, Bytes().i32(1)), 1);
    EXPECT_EQ(Feed(wire::CMD_RESULT, Bytes().u16(3)), 1);
    EXPECT_EQ(center->dwSpinEnd, 0u);
    EXPECT_EQ(Feed(13, {}), 0);
}

TEST_F(TurntableTest, CountersComeFromFlagFive) {
    player->flagCenter->mapFlag[TC::kCounterFlag] = int32_t((3u << 28) | (5u << 16) | 2u);
    center->RefreshFlag();
    EXPECT_EQ(center->nToday, 3);
    EXPECT_EQ(center->nGifts, 5);  // gifts 1 and 3
    EXPECT_EQ(center->nTotal, 2);
    player->flagCenter->mapFlag[TC::kCounterFlag] = int32_t(0xF000FFFFu);
    center->RefreshFlag();
    EXPECT_EQ(center->nToday, -1);  // the sign is kept
    EXPECT_EQ(center->nTotal, 0xFFFF);
    center->RequestStart();
    center->RequestGetTen();
    center->RequestForGift(3);
    const auto sent = Sent(wire::kGroup);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_SPIN);
    EXPECT_EQ(sent[1].cmd, wire::CMD_SPIN_TEN);
    EXPECT_EQ(sent[2].cmd, wire::CMD_GIFT);
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{3, 0, 0, 0}));
}

} // namespace
