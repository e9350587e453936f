/*
 * Presses HUD buttons through the fixture's Click and checks which windows open, which tip shows
 * and what reaches the loopback server. The first two cases change the player record before each
 * click and compare the forms' open state. The rename cases connect first and then pass two
 * stages: the dialog's "ok" raises a question in the message box, and the request goes out once
 * that question is answered with true.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HudNetFixture.h"
#include "state/LoginAwardCenter.h"
#include "state/LvupAwardCenter.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/LoginAwardMenu.h"
#include "windows/activity/LvupAwardMenu.h"
#include "windows/activity/MounthAwardMenu.h"
#include "windows/hud/MyMessageBox.h"

namespace {

// "等级达到10级开启要塞玩法"
const char kFortLevel[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "10\xbc\xb6\xbf\xaa\xc6\xf4\xd2\xaa\xc8\xfb\xcd\xe6\xb7\xa8";

class HudButtonsTest : public HudNetFixture {
protected:
    // A name typed into the rename dialog and confirmed with its "ok".
    void Rename(const char* name) {
        Comp("rwgaiming", "name")->SetEdit(name);
        // This click only raises the question. The caller still has to answer it through
        // pMessageBox before anything is sent.
        Click("rwgaiming", "ok");
    }
};

TEST_F(HudButtonsTest, TheFortressOpensFromLevelTen) {
    // The order matters: the form is not closed between rounds, so with 10 first it would still be
    // open when 9 is checked.
    for (int level : {9, 10}) {
        player->level = uint8_t(level);
        // Drops a tip left from before, so the one compared below belongs to this click.
        TakeTip();
        Click("main5", "zy");
        EXPECT_EQ(menu->pFortMenu->pForm->bOpened, level >= 10) << level;
        EXPECT_EQ(TakeTip(), level >= 10 ? "" : kFortLevel) << level;
    }
}

TEST_F(HudButtonsTest, TheGiftButtonPrefersLoginThenLevelUpGifts) {
    struct Case {
        bool login, lvup;
        int tab;  // 5 login, 2 level-up, 1 monthly
    } cases[] = {{true, true, 5}, {false, true, 2}, {false, false, 1}};
    for (const Case& c : cases) {
        player->loginAward->byCanGet = c.login;
        player->lvupAward->byCanGet = c.lvup;
        // All three windows start closed, since one left open by the previous row would fail the
        // next: the login window of row one must not be open in row two.
        menu->pLoginAwardMenu->pForm->Close();
        menu->pLvupAwardMenu->pForm->Close();
        menu->pMounthAwardMenu->pForm->Close();
        Click("main5", "jl");
        EXPECT_EQ(menu->pLoginAwardMenu->pForm->bOpened, c.tab == 5) << c.tab;
        EXPECT_EQ(menu->pLvupAwardMenu->pForm->bOpened, c.tab == 2) << c.tab;
        EXPECT_EQ(menu->pMounthAwardMenu->pForm->bOpened, c.tab == 1) << c.tab;
    }
}

TEST_F(HudButtonsTest, AConfirmedRenameSendsTheNameInItsTwentyByteField) {
    Connect();
    const char name[] = "\xd6\xd0\xce\xc4\xc3\xfb\xd7\xd6" "ab";  // four Chinese characters and two letters
    Rename(name);
    ASSERT_TRUE(Form("messagebox")->bOpened);
    menu->pMessageBox->ClickAnswer(true);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, 116);
    // The name is 4 * 2 + 2 = 10 bytes, so the other 10 must arrive as zeros. Comparing whole
    // vectors also fixes the payload's length at 20.
    std::vector<uint8_t> want(20, 0);
    std::memcpy(want.data(), name, std::strlen(name));
    EXPECT_EQ(sent[0].payload, want);
}

TEST_F(HudButtonsTest, ARenameClosedByTheCrossOrRefusedSendsNothingAndKeepsNoCopy) {
    Connect();
    Rename("abcdef");
    Click("messagebox", "close1");  // the cross: no answer at all
    EXPECT_FALSE(Form("messagebox")->bOpened);
    Rename("ghijkl");
    menu->pMessageBox->ClickAnswer(false);
    EXPECT_TRUE(Sent().empty());
    // A later confirmation carries its own name, not one of the dropped questions.
    Rename("mnopqr");
    Rename("stuvwx");  // asked again over the open question
    menu->pMessageBox->ClickAnswer(true);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Reading the payload as a C string works because six letters leave zero bytes in the field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].payload.data())), "stuvwx");
}

}  // namespace
