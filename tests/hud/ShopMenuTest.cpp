/*
 * Drives the shop window, its goods and buy-back pages, repair-all and quick sell through their
 * named controls, then reads back captions, sprites, tips and sent packets. SetUp puts a shop and
 * three equipment pieces into the shared tables, and each test gives the player items before
 * acting. Several window changes are read only after Frame(), which lets the menu update. Tests
 * that look at packets call Connect() first, and the repair cost comes from the worn pieces in the
 * player's shared item data.
 */
#include <gtest/gtest.h>

#include <string>

#include "ItemWindowFixture.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/FastSellMenu.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/ItemGrid.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/hud/ShopMenu.h"

namespace {

class ShopMenuTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Shop 4 sells twenty potions; pieces for three slots with 100 durability points.
        std::string shop = "[4]\nitemcount=20\n";
        // Each price equals its position in the list, so a price seen in a window tells which
        // goods cell it came from.
        for (int i = 1; i <= 20; i++) shop += "itemid" + std::to_string(i) + "=300\nitemprice" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        Write("shop4.txt", shop.c_str());
        Write("pieces.txt", "[110]\nname=Helm\ntype=2\nslot=3\ndura=100\n[111]\nname=Boots\ntype=2\nslot=4\ndura=100\n"
                           "[112]\nname=Robe\ntype=2\nslot=9\ndura=100\n");
        LoadTable(*shops, tables.path(), "shop4.txt");
        LoadTable(*itemTable, tables.path(), "pieces.txt");
    }
    ShopMenu* Shop() { return menu->pShopMenu; }
    ShopMenuEx* Goods() { return menu->pShopMenu->pGoods; }
    // Calls the frame's handler directly with the cell's own name, so no touch position is needed.
    // The ASSERT leaves only this helper, not the calling test.
    void ClickCell(ItemGrid* grid, int page, int k) {
        DComponent* cell = grid->Cell(page, k);
        ASSERT_NE(cell, nullptr);
        grid->pFrame->pfnEventEx(page, cell->szName, grid->pFrame->pParam);
    }
};

TEST_F(ShopMenuTest, GoodsFillTheirPagesAndBuyBackShowsOnePage) {
    Give(1, 205, 1, 2);  // sold to the shop
    Give(2, 300, 3, 2);
    items->nBagSize = 58;
    Shop()->Open(4);
    Frame();
    EXPECT_TRUE(Form("shop2")->bOpened);
    ItemGrid* grid = Goods()->pGrid;
    // Twenty goods need only two pages of 16 cells (16 + 4), yet the goods side keeps five; the
    // cells after the twentieth must stay without a tag.
    EXPECT_EQ(grid->pFrame->GetFPCnt(), 5);
    for (int k = 0; k < 16; k++) EXPECT_NE(grid->Cell(0, k)->GetTag(), nullptr) << k;
    Goods()->PageStep(1);
    for (int k = 0; k < 4; k++) EXPECT_NE(grid->Cell(1, k)->GetTag(), nullptr) << k;
    EXPECT_EQ(grid->Cell(1, 4)->GetTag(), nullptr);
    EXPECT_EQ(grid->Cell(2, 0)->GetTag(), nullptr);
    EXPECT_STREQ(Comp("shop", "cp2")->szSprName, "MB_DIAN_B.png");
    // The bag side: capacity 58 locks the positions from 58.
    Shop()->PageStep(2);
    // Positions count from 0 across the pages, so a size of 58 leaves 57 as the last usable one.
    EXPECT_STREQ(Shop()->pGrid->CellAt(57)->szSprName, "");
    EXPECT_STREQ(Shop()->pGrid->CellAt(58)->szSprName, "MB_SUO.png");
    EXPECT_STREQ(Shop()->pGrid->CellAt(79)->szSprName, "MB_SUO.png");
    // A goods cell opens the item tooltip with the goods price.
    ClickCell(grid, 1, 2);
    EXPECT_TRUE(Form("zb2")->bOpened);
    // Page 1, cell 2 is position 16 + 2 = 18, the nineteenth item, priced 19.
    EXPECT_EQ(Caption("zb2", "money"), "19");
    EXPECT_EQ(Comp("zb2", "cz1")->szSprName, std::string("BT_GM_CZ.png"));
    menu->pItemInfoMenu->Close();
    Click("shop", "page2");  // buy-back: one page of the sold items
    Frame();
    EXPECT_EQ(grid->pFrame->GetFPCnt(), 1);
    EXPECT_EQ(ItemOfDCom(grid->Cell(0, 0)), items->GetItemByIndex(1));
    EXPECT_EQ(ItemOfDCom(grid->Cell(0, 1)), items->GetItemByIndex(2));
    EXPECT_EQ(grid->Cell(0, 2)->GetTag(), nullptr);
    ClickCell(grid, 0, 0);
    // The tooltip's cz1 button depends on the page it was opened from: the goods page gave it
    // another picture.
    EXPECT_EQ(Comp("zb2", "cz1")->szSprName, std::string("BT_HUIGOU.png"));
    Click("shop", "page1");
    Frame();
    EXPECT_EQ(Goods()->dwPage, 0u);
    EXPECT_EQ(grid->pFrame->GetFPCnt(), 5);
    // Closing the bag side takes the goods side along.
    Form("shop")->Close();
    Frame();
    EXPECT_FALSE(Form("shop2")->bOpened);
}

TEST_F(ShopMenuTest, RepairAllCostsSeventyFivePerMissingPoint) {
    Connect();
    Shop()->Open(4);
    Give(1, 100, 80, 31);   // 20 missing
    Give(2, 110, 95, 34);   // 5 missing
    Give(3, 111, 100, 35);  // none
    // (20 + 5 + 0) missing points * 75 = 1875.
    EXPECT_EQ(GetFixNeedGold(), 1875);
    player->money = 1874;
    Click("shop", "xiuli");
    // The literal is split before the digits because a hex escape would otherwise swallow them.
    EXPECT_EQ(Caption("messagebox", "txt"), "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1" "1875\xbd\xf0\xb1\xd2\xd0\xde\xc0\xed\xc9\xed\xc9\xcf\xb5\xc4\xd7\xb0\xb1\xb8\xa3\xbf");
    // The question appears even when the player is one gold short; the refusal comes only after
    // the yes.
    menu->pMessageBox->ClickAnswer(true);
    EXPECT_EQ(TakeLastTip(), "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3");
    player->money = 1875;  // exactly the cost repairs
    Click("shop", "xiuli");
    menu->pMessageBox->ClickAnswer(true);
    // A single packet for two confirmed attempts shows that the refused one sent nothing.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Bare(53, 21)}));
    items->ClearItems();
    player->amzData->ClearData();
    Give(4, 111, 100, 35);
    Click("shop", "xiuli");
    // With nothing to repair the cost is 0, so a tip replaces the question.
    EXPECT_FALSE(Form("messagebox")->bOpened);
    EXPECT_EQ(TakeLastTip(), "\xc4\xe3\xcf\xd6\xd4\xda\xb5\xc4\xd7\xb0\xb1\xb8\xce\xde\xd0\xe8\xd0\xde\xc0\xed");
}

TEST_F(ShopMenuTest, RepairAllCountsTheFirstAndTheLastSlot) {
    // One worn piece at a time, from the weapon (slot 0, place 31) to the fashion (slot 9, place 40).
    struct Case {
        int base, durability, place;
        int cost;
    } cases[] = {{100, 96, 31, 300}, {112, 96, 40, 300}, {112, 100, 40, 0}};
    for (const Case& k : cases) {
        // Both stores are emptied so that each cost comes from one piece: 4 missing points * 75 =
        // 300.
        items->ClearItems();
        player->amzData->ClearData();
        Give(1, k.base, k.durability, k.place);
        EXPECT_EQ(GetFixNeedGold(), k.cost) << k.place;
    }
}

TEST_F(ShopMenuTest, QuickSellSendsTheTickedKinds) {
    Connect();
    Shop()->Open(4);
    Click("shop", "kscs");
    EXPECT_TRUE(Form("KSCS")->bOpened);
    Click("KSCS", "ok");  // nothing ticked: nothing sent, still open
    EXPECT_TRUE(Form("KSCS")->bOpened);
    Click("KSCS", "g1");
    Click("KSCS", "g3");
    Click("KSCS", "ok");
    EXPECT_FALSE(Form("KSCS")->bOpened);
    // Each tick is one bit: g1 gives 1 and g3 gives 4, sent together as the 32-bit value 5.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(53, 14, Bytes().u32(5))}));
    EXPECT_EQ(menu->pFastSellMenu->Selector(), 5);  // the ticks stay for the next time
}

}  // namespace
