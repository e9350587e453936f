/*
 * Checks the cast bar and the network wait spinner against a clock the tests move by hand.
 * StartCast or ShowNetWaiting notes a start, and each later Update compares it with the clock, so
 * nothing changes on screen until Update runs. The times sit right at the limits, one millisecond
 * to either side.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "windows/hud/CastMenu.h"

namespace {

class CastAndWaitTest : public DialogTest {
protected:
    // Counts its calls through the user pointer, so a second call would show as 2.
    static void Ended(void* user) { ++*static_cast<int*>(user); }
    DComponent* Bar() { return Comp("dutiao", "dj"); }
};

TEST_F(CastAndWaitTest, TimeLabelRunsToTheEndAndTheCallbackFollowsOnce) {
    int ended = 0;
    menu->StartCast(2500, "", Ended, &ended, false);
    EXPECT_TRUE(menu->IsCasting());
    menu->Update();
    EXPECT_TRUE(Form("dutiao")->bOpened);
    EXPECT_STREQ(Bar()->szCaption, "0.0s/2.5s");
    clock.advanceMs(1250);
    menu->Update();
    EXPECT_STREQ(Bar()->szCaption, "1.2s/2.5s");
    EXPECT_EQ(Bar()->nProgress, 1250);
    EXPECT_EQ(Bar()->nProgressMax, 2500);
    // 1250 and 1249 make 2499 ms, one short of the end.
    clock.advanceMs(1249);
    menu->Update();
    EXPECT_EQ(ended, 0);
    clock.advanceMs(1);
    menu->Update();
    EXPECT_STREQ(Bar()->szCaption, "2.5s/2.5s");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(menu->IsCasting());
    // The update that ends the cast still shows the full bar; the form closes on the one after.
    menu->Update();
    EXPECT_FALSE(Form("dutiao")->bOpened);
    EXPECT_EQ(ended, 1);
}

TEST_F(CastAndWaitTest, AClockGoingBackShowsNoTimeAndATextReplacesTheTime) {
    menu->StartCast(2500, "", nullptr, nullptr, false);
    // A start 400 ms ahead would give a huge elapsed time in unsigned arithmetic.
    menu->pCastMenu->dwStartTick = clock.tickMs() + 400;
    menu->Update();
    EXPECT_STREQ(Bar()->szCaption, "0.0s/2.5s");
    const std::string longText(40, 'x');
    menu->StartCast(1000, longText.c_str(), nullptr, nullptr, true);
    menu->Update();
    EXPECT_EQ(std::string(Bar()->szCaption), std::string(31, 'x'));  // cut to its 32-byte field
    EXPECT_EQ(ui->pModalForm, Form("dutiao"));
}

TEST_F(CastAndWaitTest, StopCastWaitsOutTheFirst300Ms) {
    int ended = 0;
    menu->StartCast(2000, "cast", Ended, &ended, false);
    clock.advanceMs(200);
    menu->StopCast();
    EXPECT_TRUE(menu->IsCasting());
    // 301 ms have now passed, so this stop takes effect, and the callback never follows.
    clock.advanceMs(101);
    menu->StopCast();
    EXPECT_FALSE(menu->IsCasting());
    clock.advanceMs(5000);
    menu->Update();
    EXPECT_EQ(ended, 0);
}

TEST_F(CastAndWaitTest, WaitSpinnerTurnsAndGoesAfterItsSecond) {
    menu->ShowNetWaiting(0);
    EXPECT_TRUE(Form("quanquan")->bOpened);
    EXPECT_EQ(Form("quanquan")->byZOrder, MainMenu::kWaitZOrder);
    EXPECT_EQ(ui->pModalForm, Form("quanquan"));
    // At exactly 1000 ms the spinner still shows; it goes at 1001. The argument 0 selects this
    // default.
    clock.advanceMs(1000);
    menu->Update();
    EXPECT_TRUE(Form("quanquan")->bOpened);
    clock.advanceMs(1);
    menu->Update();
    EXPECT_FALSE(Form("quanquan")->bOpened);
    EXPECT_EQ(menu->dwWaitTick, 0u);

    menu->ShowNetWaiting(500);
    clock.advanceMs(501);
    menu->Update();
    EXPECT_FALSE(Form("quanquan")->bOpened);
}

}  // namespace
