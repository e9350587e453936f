#include <gtest/gtest.h>

#include <string>

#include "core/xnList.h"
#include "state/FortCenter.h"
#include "windows/hud/MyMessageBox.h"
#include "support/ClientResTree.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/UiLayerFixture.h"
#include "windows/hud/MainMenu.h"

namespace {

// The full-screen effect form with its views, drawn by a running interface layer.
class ScreenEffectTest : public UiLayerTest {
protected:
    DInterface* MakeInterface() override { return new DInterface("ui/Interface.IFP"); }
    void SetUp() override {
        UiLayerTest::SetUp();
        AddInterfaceLayer();
        menu = new MainMenu();
        pMainMenu = menu;
    }
    void TearDown() override {
        pMainMenu = nullptr;
        delete menu;
        UiLayerTest::TearDown();
    }
    // One frame as the game scene runs it: the menu, then the layers draw.
    void Frame() {
        menu->Update();
        director()->stepFrame();
    }
    DForm* Eff() { return pMainInterface->GetDForm("eff"); }

    ClientResTree res;
    MainMenu* menu = nullptr;
};

TEST_F(ScreenEffectTest, WithoutAViewTheEffectCheckWaits) {
    menu->PlayEffect(5000);  // no effect of that id in the table
    ASSERT_TRUE(Eff()->bOpened);
    menu->Update();          // the form's view is not built yet
    EXPECT_TRUE(Eff()->bOpened);
    EXPECT_EQ(menu->pListEffect->nCount, 1);
}

TEST_F(ScreenEffectTest, AnEffectThatDoesNotPlayClosesTheFormInItsFirstFrame) {
    menu->PlayEffect(5000);
    director()->stepFrame();  // the view takes the effect up: nothing to play
    menu->Update();
    EXPECT_FALSE(Eff()->bOpened);
    EXPECT_EQ(menu->pListEffect->nCount, 0);
}

TEST_F(ScreenEffectTest, TheArenaIntroIsFollowedByItsSecondEffect) {
    menu->PlayEffect(219);
    director()->stepFrame();
    const int played = menu->nPlayEffectCnt;
    for (int i = 0; i < 600 && Eff()->bOpened; i++) {
        clock.advanceMs(33);
        Frame();
    }
    EXPECT_FALSE(Eff()->bOpened);
    EXPECT_EQ(menu->nPlayEffectCnt, played + 1);
    EXPECT_EQ(menu->nPlayEffect, 220);
    EXPECT_EQ(menu->pListEffect->nCount, 0);
}

TEST_F(ScreenEffectTest, ArenaOutcomesAskWhetherToLeave) {
    menu->PlayEffect(222);
    for (int i = 0; i < 600 && Eff()->bOpened; i++) {
        clock.advanceMs(33);
        Frame();
    }
    DForm* box = pMainInterface->GetDForm("messagebox");
    ASSERT_TRUE(box->bOpened);
    EXPECT_EQ(menu->pMessageBox->pfnCallback, &MainMenu::fun_cbLeaveWarRank);
    EXPECT_EQ(menu->pMessageBox->pParam, nullptr);  // every answer leaves
    menu->CloseMessageBox();
    nTempPos = 7;
    menu->PlayEffect(221);
    for (int i = 0; i < 600 && Eff()->bOpened; i++) {
        clock.advanceMs(33);
        Frame();
    }
    ASSERT_TRUE(box->bOpened);
    EXPECT_EQ(menu->pMessageBox->pParam, menu);  // only OK leaves
    EXPECT_NE(std::string(pMainInterface->GetComponent("messagebox", "txt")->szCaption).find("7"), std::string::npos);
}

}  // namespace
