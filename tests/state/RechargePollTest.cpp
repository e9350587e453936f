#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CenterFixture.h"
#include "core/IosThirdPlat.h"
#include "login/AccountPacket.h"
#include "support/GbkText.h"
#include "ui/DForm.h"

namespace {

// The platform bridge of a build whose host reports recharge results (platform 10).
class PayingPlatform : public IosThirdPlat {
public:
    int TP_GetPlat() override { return UserData::kPayPlatform; }
};

// The player record's per-frame poll of a platform recharge, with the main menu's spinner and
// message box.
class RechargePollTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        m_prev = g_pTPObj;
        g_pTPObj = &plat;
        SetLoginAccount("acc1", "pw");
    }
    void TearDown() override {
        g_pTPObj = m_prev;
        CenterFixture::TearDown();
    }
    void Frame(uint32_t ms = 33) {
        clock.advanceMs(ms);
        player->Update();
    }
    bool Spinning() const { return pMainMenu->pFormWait && pMainMenu->pFormWait->bOpened; }
    std::string Box() const {
        MyMessageBox* box = pMainMenu->pMessageBox;
        return box && box->pText && box->pText->szCaption ? box->pText->szCaption : "";
    }

    PayingPlatform plat;

private:
    IosThirdPlat* m_prev = nullptr;
};

TEST_F(RechargePollTest, ASuccessSendsTheReceiptOnceAndTellsThePlayer) {
    struct Case {
        const char* what;
        const char* receipt;
        std::vector<uint8_t> tail;   // what follows the account field
    } cases[] = {
        {"receipt", "R-123", {'R', '-', '1', '2', '3', 0}},
        // The host said success without a receipt: the server judges the empty one.
        {"no receipt", nullptr, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat.nPayState = 2;
        plat.szPayReceipt = c.receipt;
        Frame();
        EXPECT_EQ(plat.nPayState, 0);
        EXPECT_FALSE(Spinning()) << "shown and hidden in the same frame";
        EXPECT_EQ(Box(), GbkText("充值成功,钻石即将到账!"));
        EXPECT_EQ(player->payWaitTick, 0u);
        const auto sent = Sent(AccountPacket::kGroup);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].cmd, 24);
        ASSERT_EQ(sent[0].payload.size(), 50u + c.tail.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].payload.data())), "acc1");
        EXPECT_EQ(std::vector<uint8_t>(sent[0].payload.begin() + 50, sent[0].payload.end()), c.tail);
        Frame();
        EXPECT_TRUE(Sent(AccountPacket::kGroup).empty()) << "once";
        pMainMenu->CloseMessageBox();
    }
}

TEST_F(RechargePollTest, APendingRechargeSpinsFortySecondsThenFails) {
    plat.nPayState = 1;
    Frame();
    const uint32_t start = player->payWaitTick;
    ASSERT_NE(start, 0u);
    while (clock.tickMs() - start < 40000) {
        Frame(1000);
        ASSERT_TRUE(Spinning()) << clock.tickMs() - start;
    }
    ASSERT_EQ(clock.tickMs() - start, 40000u);
    EXPECT_EQ(plat.nPayState, 1) << "40000 ms is not yet too long";
    Frame(1);
    EXPECT_EQ(plat.nPayState, 0);
    EXPECT_FALSE(Spinning());
    EXPECT_EQ(Box(), GbkText("充值没有成功!"));
    EXPECT_EQ(player->payWaitTick, 0u);
    // A failure the host reports ends the wait at once, also the next recharge's.
    pMainMenu->CloseMessageBox();
    plat.nPayState = 1;
    Frame();
    plat.nPayState = 9;
    Frame();
    EXPECT_EQ(plat.nPayState, 0);
    EXPECT_EQ(Box(), GbkText("充值没有成功!"));
    EXPECT_TRUE(Sent(AccountPacket::kGroup).empty());
}

} // namespace
