#include <gtest/gtest.h>

#include "hud/ItemWindowFixture.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemGrid.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/trade/BankMenu.h"

namespace {

class BankMenuTest : public ItemWindowFixture {
protected:
    BankMenu* Bank() { return menu->pBankMenu; }
    void ClickCell(ItemGrid* grid, int pos) {
        DComponent* cell = grid->CellAt(pos);
        ASSERT_NE(cell, nullptr);
        grid->pFrame->pfnEventEx(pos / grid->nCells, cell->szName, grid->pFrame->pParam);
    }
};

TEST_F(BankMenuTest, ItemsMoveBetweenBagAndWarehouse) {
    Connect();
    Give(1, 205, 2, 0, 25);  // bag page 1, sixth slot
    Give(2, 100, 1, 1, 17);  // warehouse page 1, second place
    Give(3, 102, 1, 1, 0);   // fashion in the warehouse
    Bank()->Open();
    Frame();
    EXPECT_TRUE(Form("cangku2")->bOpened);
    EXPECT_EQ(Bank()->pGrid->CellAt(25)->GetTag(), nullptr);  // only the current page is drawn
    Bank()->PageStep(1);
    Bank()->pBankEx->PageStep(1);
    EXPECT_STREQ(Bank()->pGrid->Cell(1, 5)->szName, "bag6");
    EXPECT_EQ(ItemOfDCom(Bank()->pGrid->Cell(1, 5)), items->GetItemByIndex(1));
    EXPECT_EQ(ItemOfDCom(Bank()->pBankEx->pGrid->Cell(1, 1)), items->GetItemByIndex(2));
    EXPECT_STREQ(Comp("cangku", "cp2")->szSprName, "MB_DIAN_B.png");
    ClickCell(Bank()->pGrid, 25);
    EXPECT_TRUE(Form("zb2")->bOpened);
    EXPECT_EQ(Comp("zb2", "cz1")->szSprName, std::string("BT_YH_CUNRU.png"));
    Click("zb2", "cz1");
    ClickCell(Bank()->pBankEx->pGrid, 17);
    EXPECT_TRUE(Form("zb1")->bOpened);
    EXPECT_EQ(Comp("zb1", "cz1")->szSprName, std::string("BT_YH_QUCHU.png"));
    Click("zb1", "cz1");
    Bank()->pBankEx->PageStep(0);
    ClickCell(Bank()->pBankEx->pGrid, 0);  // fashion: the item tooltip
    EXPECT_TRUE(Form("zb2")->bOpened);
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(53, 3, Bytes().i32(1)), Req(53, 3, Bytes().i32(2))}));
    // The server's move: the item shows on the warehouse page of its new place.
    Bytes b;
    b.u8(1).i32(1).u8(2).u8(ItemObj::VAL_PLACE).i32(1).u8(ItemObj::VAL_POS).i32(18);
    PacketCopy moved(200, 1, b);
    player->amzData->PacketProcess(moved.packet);
    Bank()->pBankEx->PageStep(1);
    Frame();
    EXPECT_EQ(ItemOfDCom(Bank()->pBankEx->pGrid->Cell(1, 2)), items->GetItemByIndex(1));
    EXPECT_EQ(Bank()->pGrid->Cell(1, 5)->GetTag(), nullptr);
    // Pages survive closing; the bag side's close takes the warehouse side along.
    Form("cangku")->Close();
    Frame();
    EXPECT_FALSE(Form("cangku2")->bOpened);
    Bank()->Open();
    EXPECT_EQ(Bank()->nPage, 1);
}

}  // namespace
