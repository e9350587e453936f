/*
 * Drives the number pad, the rename window, the portrait's exchange of panels and the
 * strengthening button by clicks on the loaded forms. Results are read back from form flags,
 * captions, menu fields and the tip line. The pad's caption is read through a helper that first
 * runs the main menu's update, since a click alone is not relied on to refresh it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "core/DisplayGlobals.h"
#include "state/TipCapture.h"
#include "state/UserData.h"
#include "support/ClientResTree.h"
#include "support/TestClock.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "core/xnList.h"

namespace {

class HudWindowTest : public HudFixture {
protected:
    std::string TakeTip() { return TakeLastTip(); }
    std::string Shown() {
        menu->Update();
        return ui->GetComponent("numjianpan", "txt")->szCaption;
    }
    // The pad's callback: user is the address of the test's own int, so a value still at -1
    // afterwards means that nothing was confirmed.
    static void Counted(int value, void* user) { *static_cast<int*>(user) = value; }
};

TEST_F(HudWindowTest, NumberPadKeepsToItsMaximum) {
    int got = -1;
    menu->pGetNumMenu->Open(Counted, 50, 0, &got);
    EXPECT_TRUE(Form("numjianpan")->bOpened);
    Click("numjianpan", "5");
    EXPECT_EQ(Shown(), "5");
    Click("numjianpan", "5");  // 55 is above 50: refused
    EXPECT_EQ(Shown(), "5");
    Click("numjianpan", "no");
    EXPECT_EQ(Shown(), "0");
    Click("numjianpan", "4");  // replaces the 0
    Click("numjianpan", "9");
    EXPECT_EQ(Shown(), "49");
    Click("numjianpan", "ok");
    EXPECT_EQ(got, 49);
    EXPECT_FALSE(Form("numjianpan")->bOpened);

    // A start above the maximum is cut down to it, 120 to 99 here.
    menu->pGetNumMenu->Open(Counted, 99, 120, &got);
    EXPECT_EQ(Shown(), "99");
    menu->pGetNumMenu->Open(Counted, 2147483647, 999999999, &got);
    // 999999999 * 10 + 9 is 9999999999, more than a 32-bit int holds, so the limit has to be
    // applied without forming that number in an int.
    Click("numjianpan", "9");  // would pass the widest maximum: refused, no overflow
    EXPECT_EQ(Shown(), "999999999");
}

TEST_F(HudWindowTest, NumberPadTakesAKeyUpToTheMaximumItself) {
    // A key turns the shown n into n * 10 + key if that is at most the maximum. With 50, 4 then 9
    // gives 49 and 5 then 0 gives 50, while 5 then 1 would be 51 and leaves the 5.
    struct Case {
        int most, start, key;
        const char* shown;
    } cases[] = {{50, 4, 9, "49"}, {50, 5, 0, "50"}, {50, 5, 1, "5"}, {9, 0, 9, "9"}, {8, 0, 9, "0"}};
    int got = -1;
    for (const Case& k : cases) {
        menu->pGetNumMenu->Open(Counted, k.most, k.start, &got);
        const char digit[2] = {char('0' + k.key), 0};
        Click("numjianpan", digit);
        EXPECT_EQ(Shown(), k.shown) << k.most << " " << k.start << " " << k.key;
    }
    menu->pGetNumMenu->Close();
}

TEST_F(HudWindowTest, NumberPadNeverConfirmsZero) {
    int got = -1;
    menu->pGetNumMenu->Open(Counted, 10, 0, &got);
    Click("numjianpan", "ok");
    EXPECT_EQ(got, -1);
    EXPECT_FALSE(Form("numjianpan")->bOpened);
    EXPECT_EQ(TakeTip(), "\xca\xfd\xc1\xbf\xb2\xbb\xc4\xdc\xce\xaa\xc1\xe3\xa3\xa1");
}

TEST_F(HudWindowTest, RenameChecksLengthAndLeadingDigit) {
    DComponent* name = ui->GetComponent("rwgaiming", "name");
    // The length is counted in bytes, 4 to 12: six two-byte characters make 12 and just fit.
    struct Case {
        const char* text;
        bool asks;
    } cases[] = {
        {"abc", false},            // 3 bytes
        {"abcd", true},            // 4 bytes
        {"abcdefghijklm", false},  // 13 bytes
        {"\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0", true},  // six Chinese characters
        {"9abcd", false},
        {"0abcd", true},
        {"abcd99", true},
    };
    for (const Case& c : cases) {
        // Each case starts with no box and no tip, or the previous name's result would be taken
        // for this one's.
        menu->CloseMessageBox();
        TakeTip();
        name->SetEdit(c.text);
        Click("rwgaiming", "ok");
        EXPECT_EQ(Form("messagebox")->bOpened, c.asks) << c.text;
        EXPECT_EQ(TakeTip().empty(), c.asks) << c.text;
        if (c.asks) menu->pMessageBox->ClickAnswer(false);  // refused: nothing sent, the copy freed
    }
}

TEST_F(HudWindowTest, PortraitSwitchesBetweenThePlayHudAndTheFunctionPage) {
    Form("main7")->Open(3);
    Form("main5")->Open(5);
    Click("team", "tx1");
    EXPECT_TRUE(Form("main")->bOpened);
    EXPECT_TRUE(Form("main6")->bOpened);
    EXPECT_FALSE(Form("main7")->bOpened);
    EXPECT_FALSE(Form("main5")->bOpened);
    // The click reaches the component although its form was closed by the switch. It sets
    // byLeftPanel to 0, which decides that renwuxs and not main7 comes back with the play HUD.
    Click("main7", "page3");  // the folded tracker is the left panel from now on
    Click("team", "tx1");
    EXPECT_FALSE(Form("main")->bOpened);
    EXPECT_TRUE(Form("renwuxs")->bOpened);
    EXPECT_TRUE(Form("main5")->bOpened);
    EXPECT_EQ(menu->byLeftPanel, 0);
    Click("renwuxs", "xs");
    EXPECT_TRUE(Form("main7")->bOpened);
    EXPECT_EQ(menu->byLeftPanel, 1);
}

TEST_F(HudWindowTest, EnhanceWithNothingWornTips) {
    Click("main", "qianghua");
    EXPECT_FALSE(Form("lianxing")->bOpened);
    EXPECT_EQ(TakeTip(), "\xc9\xed\xc9\xcf\xce\xb4\xb4\xa9\xb4\xf7\xd7\xb0\xb1\xb8");
}

}  // namespace
