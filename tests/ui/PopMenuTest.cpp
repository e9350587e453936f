/*
 * Opens a popup menu and a combo box built on one, then checks their placement, the index they
 * report and their behaviour at the ends of the range. Menu items are text runs inside a tip, and
 * PopMenu brings that tip into the interface layer's tip list. Tapping an item runs its click
 * function, which passes the index to the menu's callback. The list is read after a frame step,
 * because tips come and go with the frames.
 */
#include <gtest/gtest.h>

#include "UiLayerFixture.h"
#include "ui/CCtrlComb.h"
#include "ui/CPopMenuCtrl.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ToopTip9Spr.h"

namespace {

class PopMenuTest : public UiLayerTest {
protected:
    void SetUp() override {
        UiLayerTest::SetUp();
        AddInterfaceLayer();
    }
    STextObj* Item(CPopMenuCtrl* m, int i) { return m->pTip->pSText->GetSText(i); }
    // Calls the run's click function directly, without the touch dispatcher. A failed ASSERT
    // leaves just this helper, so the calling test goes on.
    void TapItem(CPopMenuCtrl* m, int i) {
        STextObj* run = Item(m, i);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run->pfnClick, nullptr);
        run->pfnClick(run->pParam);
    }
    void Click(DComponent* c) {
        // Being static, the event stays valid after the call returns, but the next Click
        // overwrites it.
        static InterfaceEvent e;
        e = InterfaceEvent{0, 0, INTERFACE_EVENT_CLICK, c};
        c->pfnEvent(&e, c->pEventParam);
    }
    int TipLayers() { return g_pLayerIF->pListTipLayer->nCount; }
};

int g_chosen = -1;
void* g_user = nullptr;
void OnChoose(void* user, int index) {
    g_user = user;
    g_chosen = index;
}

}  // namespace

TEST_F(PopMenuTest, MenuItemsPopUpAsATipAndReportTheirIndex) {
    g_nDFScreenPix = 2;
    int user = 0;
    CPopMenuCtrl menu(100, 50, 160, 200, OnChoose, &user);
    EXPECT_TRUE(menu.pTip->bClosed);
    menu.AddMenuItem("one");
    menu.AddMenuItem("two");
    EXPECT_EQ(Item(&menu, 0)->nOffsetY, 0);
    EXPECT_EQ(Item(&menu, 1)->nOffsetY, 10);  // 20 interface pixels lower
    EXPECT_EQ(Item(&menu, 1)->byG, 233);
    // The scale matters when items are added, as the offset of 10 shows; it returns to 1 here so
    // the popup position below is in unscaled pixels.
    g_nDFScreenPix = 1;
    menu.PopMenu(true);
    menu.PopMenu(true);  // already shown: once
    stepFrames(1);
    ASSERT_EQ(TipLayers(), 1);
    engine::Node* node = static_cast<engine::Node*>(g_pLayerIF->pListTipLayer->pItems[0]);
    EXPECT_EQ(node->getZOrder(), 99);
    // The menu's y of 50 counts down from the top of a 640 high screen, which gives 640 - 50 =
    // 590.
    EXPECT_EQ(node->getPosition(), engine::Vec2(100, 590));
    TapItem(&menu, 1);
    EXPECT_EQ(g_chosen, 1);
    EXPECT_EQ(g_user, &user);
    stepFrames(1);
    EXPECT_EQ(TipLayers(), 0);
    menu.ClearMItem();
    // The counter must restart with the list, since item ids double as the reported indices.
    EXPECT_EQ(menu.nNextID, 0);
    EXPECT_EQ(menu.pTip->pSText->pListSText->nCount, 0);
    menu.AddMenuItem("again");
    menu.PopMenu(true);
    stepFrames(1);
    EXPECT_EQ(TipLayers(), 1);
}

TEST_F(PopMenuTest, ComboBoxChoosesFromItsEntriesWithinRange) {
    DForm* form = Form("opts", 200, 100, 400, 300);
    DComponent* caption = Comp(form, "txt", COMPONENT_BUTTON, 10, 20, 120, 30);
    DComponent* button = Comp(form, "down", COMPONENT_BUTTON, 130, 20, 30, 30);
    CCtrlComb comb(caption, button);
    EXPECT_EQ(comb.pMenu->pTip->nX, 210);
    EXPECT_EQ(comb.pMenu->pTip->nY, 140);
    EXPECT_EQ(comb.pMenu->pTip->nW, 180);
    Click(button);  // no entries: nothing pops up
    stepFrames(1);
    EXPECT_EQ(TipLayers(), 0);

    comb.AddString("low", 10);
    comb.AddString("high", 30);
    EXPECT_EQ(comb.GetSelParam(), -1);
    EXPECT_EQ(comb.GetSelTxt(), nullptr);
    Click(button);
    stepFrames(1);
    ASSERT_EQ(TipLayers(), 1);
    TapItem(comb.pMenu, 1);
    EXPECT_EQ(comb.GetSelParam(), 30);
    EXPECT_STREQ(comb.GetSelTxt(), "high");
    EXPECT_STREQ(caption->szCaption, "high");
    EXPECT_EQ(caption->nCaptionAlign, 1);

    // With two entries the valid choices are 0 and 1, so both calls are ignored and the earlier
    // choice of 1 stays.
    comb.SetCurSel(-1);
    comb.SetCurSel(2);  // the entry count itself
    EXPECT_EQ(comb.nSel, 1);
    comb.nSel = 2;      // a choice at the entry count answers as none
    EXPECT_EQ(comb.GetSelParam(), -1);
    EXPECT_EQ(comb.GetSelTxt(), nullptr);
    comb.nSel = 1;
    comb.ClearString();
    EXPECT_EQ(comb.GetSelParam(), -1);  // the kept index points past the entries
    EXPECT_EQ(comb.GetSelTxt(), nullptr);
}
