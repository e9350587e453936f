/*
 * Drives the bag window through the shared item fixture. A test puts item records or player values
 * in place, opens the bag from its tab, lets a frame run and reads captions, sprites and tags back
 * from the form's components. Slots go by one position across the whole bag, twenty to a page with
 * pages counted from zero, so position 45 lies on page 2. Changed values reach the form during
 * Frame, while PageStep and AskBuySlot act at once when called directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ItemWindowFixture.h"
#include "core/xnTime.h"
#include "state/ClientFlagCenter.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MyMessageBox.h"

namespace {

class BagMenuTest : public ItemWindowFixture {
protected:
    BagMenu* Bag() { return menu->pBagMenu; }
    // The frame after opening fills the components, so it must run before a test reads them.
    void OpenBag() {
        menu->pBagTab->Open(1, 0);
        Frame();
    }
    DComponent* Slot(int pos) { return Bag()->GetSlot(pos); }
    // Calls the grid's own event callback with the page and the slot's name. A failed assertion
    // here leaves only this helper; the calling test goes on.
    void ClickSlot(int pos) {
        DComponent* slot = Slot(pos);
        ASSERT_NE(slot, nullptr);
        Bag()->pFrame->pfnEventEx(pos / 20, slot->szName, Bag()->pFrame->pParam);
    }
    bool Asked() { return Form("messagebox")->bOpened; }
};

// Gold and diamonds are the server's unsigned amounts: above the signed range they show as
// sent, never as a negative amount.
TEST_F(BagMenuTest, UnsignedAmountsAboveTheSignedRangeShowAsSent) {
    const struct {
        uint32_t value;
        const char* shown;
    } cases[] = {{0x7fffffffu, "2147483647"}, {0x80000000u, "2147483648"}, {UINT32_MAX, "4294967295"}, {0, "0"}};
    OpenBag();
    for (const auto& c : cases) {
        player->rmb = player->money = player->bindRmb = c.value;
        Frame();
        for (const char* name : {"zuan", "jinbi", "money"}) EXPECT_EQ(Caption("bag", name), c.shown) << name << " " << c.value;
    }
}

TEST_F(BagMenuTest, SlotsShowItemsLocksAndWornEquipment) {
    player->rmb = 7;
    player->money = 8;
    player->bindRmb = 9;
    // Place 0 with a position puts a record in the bag. Place 31 makes the item worn, and it turns
    // up as equipment slot 0.
    Give(1, 205, 4, 0, 0);
    Give(2, 300, 1, 0, 39);
    Give(3, 100, 1, 31);
    OpenBag();
    ASSERT_NE(Bag()->pFrame, nullptr);
    // Five pages of twenty slots cover positions 0 to 99, the locked ones included.
    EXPECT_EQ(Bag()->pFrame->GetFPCnt(), 5);
    EXPECT_FALSE(Comp("bag", "di3")->bVisible);  // the template stays hidden
    EXPECT_EQ(Caption("bag", "zuan"), "7");
    EXPECT_EQ(Caption("bag", "jinbi"), "8");
    EXPECT_EQ(Caption("bag", "money"), "9");
    EXPECT_STREQ(Slot(0)->szSprName, "item/2001.png");
    EXPECT_STREQ(Slot(0)->szCaption, "4");
    // Position 39 is the last open slot and 40 the first locked one; 38 is open but empty, so it
    // shows neither an icon nor a lock.
    EXPECT_NE(Slot(39)->GetTag(), nullptr);
    EXPECT_STREQ(Slot(38)->szSprName, "");
    for (int pos : {40, 41, 99}) EXPECT_STREQ(Slot(pos)->szSprName, "MB_SUO.png") << pos;
    EXPECT_EQ(ItemOfDCom(Comp("bag", "zb4")), items->GetEquipBySlot(0));
    // An item leaving the bag empties its slot on the next frame.
    Remove(1);
    EXPECT_EQ(Slot(0)->GetTag(), nullptr);
}

TEST_F(BagMenuTest, ClicksOpenTheTooltipOfTheItemKind) {
    Give(1, 100, 1, 0, 0);   // equipment: the equipment tooltip
    Give(2, 102, 1, 0, 1);   // fashion: the item tooltip
    Give(3, 300, 2, 0, 2);
    Give(4, 102, 1, 40);     // worn fashion
    OpenBag();
    ClickSlot(0);
    EXPECT_TRUE(Form("zb1")->bOpened);
    EXPECT_EQ(menu->pEquipInfoMenu->nMode, 0);
    // Closed before the next click, so that the checks after it see only what that click opened.
    menu->pEquipInfoMenu->Close();
    ClickSlot(1);
    EXPECT_TRUE(Form("zb2")->bOpened);
    EXPECT_FALSE(Form("zb1")->bOpened);
    menu->pItemInfoMenu->Close();
    ClickSlot(5);  // an empty open slot: nothing
    EXPECT_FALSE(Form("zb1")->bOpened);
    EXPECT_FALSE(Form("zb2")->bOpened);
    EXPECT_FALSE(Asked());
    Click("bag", "zb5");
    EXPECT_TRUE(Form("zb2")->bOpened);
    EXPECT_EQ(menu->pItemInfoMenu->pItem, items->GetItemByIndex(4));
}

// The number in the question is the bag size less 39, held at 20: size 40 costs 1, 57 costs 18, 59
// costs 20, and 99 still costs 20.
TEST_F(BagMenuTest, LockedSlotsAreBoughtAtTheirPrice) {
    Connect();
    OpenBag();
    struct Case {
        int size;
        const char* question;
    } cases[] = {
        {40, "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1" "1\xd7\xea\xca\xaf\xc0\xb4\xbf\xaa\xc6\xf4\xd2\xbb\xb8\xf6\xb0\xfc\xb9\xfc\xb8\xf1\xd7\xd3?"},
        {57, "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1" "18\xd7\xea\xca\xaf\xc0\xb4\xbf\xaa\xc6\xf4\xd2\xbb\xb8\xf6\xb0\xfc\xb9\xfc\xb8\xf1\xd7\xd3?"},
        {58, "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1" "19\xd7\xea\xca\xaf\xc0\xb4\xbf\xaa\xc6\xf4\xd2\xbb\xb8\xf6\xb0\xfc\xb9\xfc\xb8\xf1\xd7\xd3?"},
        {59, "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1" "20\xd7\xea\xca\xaf\xc0\xb4\xbf\xaa\xc6\xf4\xd2\xbb\xb8\xf6\xb0\xfc\xb9\xfc\xb8\xf1\xd7\xd3?"},
        {99, "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1" "20\xd7\xea\xca\xaf\xc0\xb4\xbf\xaa\xc6\xf4\xd2\xbb\xb8\xf6\xb0\xfc\xb9\xfc\xb8\xf1\xd7\xd3?"},
    };
    for (const Case& c : cases) {
        // The size is written straight into the item state, so the bag is marked dirty for the
        // next frame to redraw its locks.
        items->nBagSize = c.size;
        Bag()->byDirty = 1;
        Frame();
        // Positions count from zero, so the position equal to the size is the first locked slot.
        ClickSlot(c.size);
        ASSERT_TRUE(Asked()) << c.size;
        EXPECT_EQ(Caption("messagebox", "txt"), c.question);
        // Refusing closes the question, so the next case's check cannot pass on a box left open.
        menu->pMessageBox->ClickAnswer(false);
    }
    // With all 100 slots open there is nothing left to sell, so a tip comes instead of the
    // question.
    items->nBagSize = 100;
    Bag()->AskBuySlot();
    EXPECT_FALSE(Asked());
    EXPECT_EQ(TakeLastTip(), "\xb0\xfc\xb9\xfc\xd2\xd1\xbe\xad\xc0\xa9\xb3\xe4\xb5\xbd\xd7\xee\xb4\xf3");
    // Exactly the price may buy; one diamond less tips and sends nothing.
    items->nBagSize = 58;
    // Size 58 costs 19, so 18 is one short. The question is still asked; the amount is checked
    // when it is answered.
    player->rmb = 18;
    Bag()->AskBuySlot();
    menu->pMessageBox->ClickAnswer(true);
    EXPECT_EQ(TakeLastTip(), "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3");
    player->rmb = 19;
    Bag()->AskBuySlot();
    menu->pMessageBox->ClickAnswer(true);
    // The price is taken again when answered: a grown bag costs its new price.
    player->rmb = 19;
    Bag()->AskBuySlot();
    // The question was asked at a price of 19, but at size 59 the price is 20, so the same 19
    // diamonds no longer suffice.
    items->nBagSize = 59;
    menu->pMessageBox->ClickAnswer(true);
    EXPECT_EQ(TakeLastTip(), "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3");
    Click("bag", "zhengli");
    // The log holds just one purchase and the click on zhengli: the refused questions and the two
    // answers without enough diamonds sent nothing.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Bare(53, 22), Req(53, 17, {})}));
}

TEST_F(BagMenuTest, PagesRedrawTheirNeighboursAndDots) {
    Give(1, 205, 1, 0, 25);  // page 1
    Give(2, 205, 1, 0, 45);  // page 2
    Give(3, 205, 1, 0, 61);  // page 3
    OpenBag();
    // Empties the three watched slots by hand. No frame runs between this and the checks, so a tag
    // found afterwards was put there by PageStep.
    auto clear = [&] {
        for (int pos : {25, 45, 61}) SetItemToDCom(Slot(pos), 0);
    };
    auto drawn = [&](int pos) { return Slot(pos)->GetTag() != nullptr; };
    clear();
    Bag()->PageStep(2);  // a new page draws itself and both neighbours
    EXPECT_TRUE(drawn(25) && drawn(45) && drawn(61));
    EXPECT_STREQ(Comp("bag", "p3")->szSprName, "MB_DIAN_B.png");
    EXPECT_STREQ(Comp("bag", "p1")->szSprName, "MB_DIAN_S.png");
    clear();
    Bag()->PageStep(2);  // the same page again: only itself
    EXPECT_TRUE(drawn(45));
    EXPECT_FALSE(drawn(25) || drawn(61));
    // A page below zero is ignored and the current page stays.
    Bag()->PageStep(-1);
    EXPECT_EQ(Bag()->nPage, 2);
    clear();
    // Page 4 is the last, so only page 3, which holds position 61, is drawn beside it.
    Bag()->PageStep(4);  // the last page has one neighbour
    EXPECT_TRUE(drawn(61));
    EXPECT_FALSE(drawn(25) || drawn(45));
    Bag()->PageStep(0);
    EXPECT_TRUE(drawn(25));
    EXPECT_STREQ(Comp("bag", "p1")->szSprName, "MB_DIAN_B.png");
}

// The two model components swap roles with the job: job 1 has its weapon on model and its body on
// model2, job 2 the reverse. Fashion 171 hides the weapon layer while 170 leaves it shown.
TEST_F(BagMenuTest, ModelLayersFollowJobAndSkin) {
    struct Case {
        int job;
        int fashion;  // worn fashion item, 0 none
        const char* weapon;
        bool weaponShown;
    } cases[] = {{1, 0, "model", true}, {2, 0, "model2", true}, {1, 170, "model", true}, {1, 171, "model", false}};
    for (const Case& c : cases) {
        player->job = uint8_t(c.job);
        if (c.fashion) Give(1, c.fashion, 1, 40);
        Bag()->byDirty = 1;
        OpenBag();
        DComponent* weapon = Comp("bag", c.weapon);
        EXPECT_EQ(weapon->bVisible, c.weaponShown) << c.job << " " << c.fashion;
        // The action may be null, and building a std::string from null is undefined.
        const std::string anim = weapon->szCartoonAction ? weapon->szCartoonAction : "";
        if (c.weaponShown) EXPECT_EQ(anim, "skin/" + std::to_string(items->GetWeaponSkin()) + "/stand/5");
        DComponent* body = Comp("bag", c.job == 2 ? "model" : "model2");
        EXPECT_STREQ(body->szCartoonAction, ("skin/" + std::to_string(items->GetClothSkin()) + "/stand/5").c_str());
        // Both the item state and the data behind it are emptied, so one case's fashion is not
        // still worn in the next.
        items->ClearItems();
        player->amzData->ClearData();
    }
}

TEST_F(BagMenuTest, RunningCooldownShadesTheSlot) {
    Give(1, 300, 3, 0, 0);   // cooldown group 3, 1000 ms
    Give(2, 205, 2, 0, 1);
    OpenBag();
    EXPECT_EQ(Slot(0)->nProgress, 0);
    // The map holds the tick at which the group's cooldown ends. With 600 ms to go the slot shows
    // 600 of 1000: the time left, not the time passed.
    player->flagCenter->mapCoolDown[3] = int32_t(xnGetTickCount() + 600);
    Frame();
    EXPECT_EQ(Slot(0)->nProgress, 600);
    EXPECT_EQ(Slot(0)->nProgressMax, 1000);
    EXPECT_STREQ(Slot(0)->szCaption, "3");
    // 700 ms carries the clock 100 ms past the end; the progress must stop at 0 and not go
    // negative.
    clock.advanceMs(700);
    Frame();
    EXPECT_EQ(Slot(0)->nProgress, 0);
    EXPECT_EQ(Slot(1)->nProgress, 0);
}

}  // namespace
