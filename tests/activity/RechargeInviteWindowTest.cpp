/*
 * Checks two award tabs that show the same three button states: nothing to take, ready to take,
 * already taken. The recharge tab gets its state from a player flag that the award center reads,
 * and its buttons change on the main menu's Update(). The invitation tab is set by a record
 * holding a code, the number of invitees and the highest threshold claimed, and shows it at once.
 * Claims go out as packets, so tests that expect one call Connect() first.
 */
#include "activity/AwardFixture.h"

#include <cstdint>
#include <string>

#include "state/RechargeAwardCenter.h"
#include "support/GbkText.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/InviteAwardMenu.h"
#include "windows/activity/RechargeAwardMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace {

// The literal is unsigned because the top bit does not fit a signed 32-bit int.
constexpr uint32_t kRecharged = 1u << 31;

// The recharge gifts (three pages of the gift table: 2, 3 and 5 prizes) and the invitation
// tab (gold, an item, a pet and diamonds for 1, 3, 5 and 10 invitees).
class RechargeInviteWindowTest : public AwardFixture {
protected:
    void SetUp() override {
        AwardFixture::SetUp();
        recharge = pMainMenu->pRechargeAwardMenu;
        invite = pMainMenu->pInviteAwardMenu;
        ASSERT_TRUE(recharge && invite && Missing().empty()) << Missing();
    }
    // The order matters: the flag is stored, the award center reads it, and only then does the
    // menu redraw its buttons from the result.
    void Recharge(uint32_t flag) {
        Flag(51, flag);
        player->rechargeAward->RefreshFlag();
        pMainMenu->Update();
    }
    void Record(const char* code, int invited, int claimed) {
        // SetInvInfo gets a local buffer that snprintf always terminates, cutting codes longer
        // than 15 characters.
        char text[16] = {0};
        std::snprintf(text, sizeof text, "%s", code);
        invite->SetInvInfo(text, invited, claimed);
    }
    // Gifts count from 1, as their components do. The result is 0 when neither button shows, 1
    // when the gift can be taken and 2 when it has been.
    int Gift(int i) {
        const std::string n = std::to_string(i);
        return State("jiangli6", ("get" + n).c_str(), ("yi" + n).c_str());
    }
    // The red channel stands for brightness: 255 is the selected page, 125 a dimmed one.
    int Tint(const char* name) { return Comp("jiangli5", name)->nColorR; }
    RechargeAwardMenu* recharge = nullptr;
    InviteAwardMenu* invite = nullptr;
};

TEST_F(RechargeInviteWindowTest, OpeningShowsPageZeroBrightAndTheOthersDimmed) {
    recharge->Open(2);
    // Leaves the window on page 2 with all five slots filled, so that reopening has a page to
    // reset and old prizes to clear.
    recharge->RefreshAward(2);
    recharge->pForm->Close();
    recharge->Open(2);
    EXPECT_EQ(recharge->nPage, 0);
    EXPECT_EQ(Tint("page6"), 255);
    EXPECT_EQ(Tint("page7"), 125);
    EXPECT_EQ(Tint("page8"), 125);
    EXPECT_EQ(Spr("jiangli5", "icon1"), "MB_ZUANSHI1.png");
    EXPECT_EQ(Caption("jiangli5", "icon1"), "100");
    // Page 0 has two prizes: what page 2 left on the later slots is gone.
    EXPECT_EQ(Spr("jiangli5", "icon3"), "");
    EXPECT_EQ(Comp("jiangli5", "icon3")->pListEffect->nCount, 0);
    Click("jiangli5", "page8");
    EXPECT_EQ(recharge->nPage, 2);
    EXPECT_EQ(Tint("page8"), 255);
    EXPECT_EQ(Tint("page6"), 125);
    EXPECT_EQ(Spr("jiangli5", "icon5"), "item/20004.png");
    // Pages run from 0 to 2; a number past them is ignored and the current page stays.
    recharge->RefreshAward(3);
    EXPECT_EQ(recharge->nPage, 2);
}

TEST_F(RechargeInviteWindowTest, TheButtonsFollowTheRechargeFlag) {
    Connect();
    recharge->Open(2);
    Recharge(0);
    EXPECT_TRUE(Comp("jiangli5", "cz")->bVisible);
    EXPECT_FALSE(Comp("jiangli5", "get")->bVisible);
    EXPECT_FALSE(Comp("jiangli5", "yi")->bVisible);
    Click("jiangli5", "cz");
    EXPECT_TRUE(pMainMenu->pRechargeMenu->pForm->bOpened);
    EXPECT_TRUE(recharge->pForm->bOpened);
    // Once the player has recharged, the "cz" button gives way to the state of the page shown:
    // page 0 is taken, page 1 ready, page 2 not reached. Changing pages needs another Update()
    // before the buttons follow.
    Recharge(kRecharged | 1u << 0 | 1u << 30 | 1u << 1);  // pages 0 and 1 reached, page 0 taken
    EXPECT_FALSE(Comp("jiangli5", "cz")->bVisible);
    EXPECT_EQ(State("jiangli5", "get", "yi"), 2);
    Click("jiangli5", "page7");
    pMainMenu->Update();
    EXPECT_EQ(State("jiangli5", "get", "yi"), 1);
    Click("jiangli5", "get");
    Click("jiangli5", "page8");
    pMainMenu->Update();
    EXPECT_EQ(State("jiangli5", "get", "yi"), 0);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 205);
    EXPECT_EQ(sent[0].cmd, 8);
    // The claim names the page as a 32-bit number, lowest byte first. Opening the recharge window
    // and turning pages sent nothing.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(RechargeInviteWindowTest, InvitationGiftsFollowTheInviteesAndTheClaimedThreshold) {
    // A threshold up to `claimed` counts as taken, otherwise one up to `invited` is ready,
    // otherwise the gift is locked. For {5, 3}, thresholds 1 and 3 are taken, 5 is ready and 10 is
    // locked. The claimed test comes first: {0, 10} shows all four as taken without a single
    // invitee.
    const struct {
        int invited, claimed;
        int want[4];
    } cases[] = {
        {4, 3, {2, 2, 0, 0}},
        {5, 3, {2, 2, 1, 0}},
        {0, 10, {2, 2, 2, 2}},
        {12, 0, {1, 1, 1, 1}},
        {2, 0, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Record("K7Q2", c.invited, c.claimed);
        for (int i = 0; i < 4; i++) EXPECT_EQ(Gift(i + 1), c.want[i]) << c.invited << "/" << c.claimed << " gift " << i + 1;
    }
    // The count is that of the last case, {2, 0}; the prizes are the same for every record.
    EXPECT_EQ(Caption("jiangli6", "num"), "2");
    EXPECT_EQ(Caption("jiangli6", "ma"), "K7Q2");
    EXPECT_EQ(Spr("jiangli6", "icon1"), "MB_MONEY1.png");
    EXPECT_EQ(Caption("jiangli6", "icon1"), "5000");
    EXPECT_EQ(Spr("jiangli6", "icon2"), "item/1001.png");
    EXPECT_EQ(Caption("jiangli6", "icon3"), "");  // the pet
    EXPECT_FALSE(Comp("jiangli6", "fx")->bVisible);
}

TEST_F(RechargeInviteWindowTest, AClaimSendsTheCommandOnceAndTheButtonWaitsForTheNextRecord) {
    Connect();
    Record("K7Q2", 3, 1);
    ASSERT_EQ(Gift(2), 1);
    Click("jiangli6", "get2");
    // The button goes away on the click itself, before any answer, so a second tap cannot send the
    // claim again. The record with claimed = 3 then turns the gift to taken.
    EXPECT_EQ(Gift(2), 0);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, 104);
    // Eleven zero bytes: the packet does not say which gift was clicked.
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(11, 0));
    Record("K7Q2", 3, 3);
    EXPECT_EQ(Gift(2), 2);
}

TEST_F(RechargeInviteWindowTest, TheInvitationRecordComesThroughThePlayerRecordWithItsCodeCut) {
    // A code filling its ten bytes has no terminator of its own.
    PacketCopy full(50, 103, Bytes().raw("ABCDEFGHIJ").i32(5).i32(1));
    EXPECT_NE(player->PacketProcess(full.packet), 0);
    EXPECT_EQ(Caption("jiangli6", "ma"), "ABCDEFGHIJ");
    EXPECT_EQ(Caption("jiangli6", "num"), "5");
    EXPECT_EQ(Gift(1), 2);
    EXPECT_EQ(Gift(3), 1);
    // Short: ignored, the tab as it was.
    PacketCopy cut(50, 103, Bytes().raw("ZZZZZZZZZZ").i32(9).cut(16));
    player->PacketProcess(cut.packet);
    EXPECT_EQ(Caption("jiangli6", "ma"), "ABCDEFGHIJ");
    EXPECT_EQ(invite->nInvited, 5);
}

TEST_F(RechargeInviteWindowTest, TheInvitationTabOpensFromLevelThirty) {
    player->level = 29;
    // Drops a tip left from earlier, so the one read below can only come from the refused opening.
    TakeLastTip();
    pMainMenu->pAwardTab->Open(2, 4);
    EXPECT_FALSE(invite->pForm->bOpened);
    EXPECT_EQ(TakeLastTip(), GbkText("需要达到30级!"));
    player->level = 30;
    pMainMenu->pAwardTab->Open(2, 4);
    EXPECT_TRUE(invite->pForm->bOpened);
}

}  // namespace
