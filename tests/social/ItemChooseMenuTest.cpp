/*
 * Checks how the item picker lays bag items out in pages of slots, narrows them by a filter, and
 * hands a touched item to the chat window as a link. Most items enter as packet bytes that become
 * records and then ItemObj pointers, so a slot can be compared by pointer. Most tests drive a
 * local picker through Open and Update before reading its slots; the chat click test uses the
 * picker owned by the chat window. The player's bag is shared state that the fixture empties after
 * each test.
 */
#include "social/WindowFixture.h"

#include <string>

#include "data/ItemConfig.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/StatePackets.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/ItemGrid.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"

namespace {

// Two item kinds of the client's item table.
constexpr int kKeep = 1001, kOther = 1002;

class ItemChooseMenuTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Both kinds must exist in the item table, since the tests build items on these rows; a
        // missing one stops the test here.
        ASSERT_NE(ItemConfig::GetInstance()->GetItemBase(kKeep), nullptr);
        ASSERT_NE(ItemConfig::GetInstance()->GetItemBase(kOther), nullptr);
    }
    void TearDown() override {
        // Items are built on records, so they are cleared before the records go.
        player->itemCenter->ClearItems();
        player->amzData->ClearData();
        WindowFixture::TearDown();
    }
    // An item record of the bag through group 200 and one pass of the centers.
    ItemObj* Give(int index, int base, int pos) {
        Bytes b;
        // After the repeated index come the record's values in order: value 1 is the index, value
        // 2 the kind that OnlyKeep reads, value 3 the count and value 5 the bag position.
        b.u8(1).i32(index).i32(32).i32(0).i32(index).i32(base).i32(1).i32(0).i32(pos).i32(0).i32(0);
        PacketCopy p(200, 0, b);
        player->amzData->PacketProcess(p.packet);
        // The order matters: the data manager takes in the record first, then the item center is
        // updated, and the lookup by index comes last.
        player->amzData->Update();
        player->itemCenter->Update();
        return player->itemCenter->GetItemByIndex(index);
    }
    static bool OnlyKeep(ItemObj* item, void*) { return item->GetVal(2) == kKeep; }
    // A touch on a bag slot, as the grid reports it.
    void Touch(ItemChooseMenu& picker, int page, const char* slot) {
        // Calls the grid's own callback with its stored parameter, so no screen coordinates are
        // involved. A failed assertion leaves just this helper, not the calling test.
        CCtrlFrame* grid = picker.pGrid ? picker.pGrid->pFrame : nullptr;
        ASSERT_TRUE(grid && grid->pfnEventEx);
        grid->pfnEventEx(page, const_cast<char*>(slot), grid->pParam);
    }
    // Slots count from 1 while pages count from 0, and an empty slot gives null.
    ItemObj* At(ItemChooseMenu& picker, int page, int k) {
        DComponent* slot = picker.GetSlot(page, k);
        return ItemOfDCom(slot);
    }
};

TEST_F(ItemChooseMenuTest, ItemsSitAtTheirBagPositionOrPackedInFilterOrder) {
    ItemChooseMenu picker;
    ItemObj* a = Give(1, kKeep, 0);
    ItemObj* b = Give(2, kOther, 5);
    ItemObj* c = Give(3, kKeep, 25);
    ASSERT_TRUE(a && b && c);

    picker.Open();
    picker.Update();
    EXPECT_EQ(At(picker, 0, 1), a);
    EXPECT_EQ(At(picker, 0, 6), b);
    // With 20 slots to a page, position 25 is 1 * 20 + 5, which is page 1, slot 6.
    EXPECT_EQ(At(picker, 1, 6), c);  // page 1 is filled with page 0, ready for the swipe
    EXPECT_EQ(picker.GetTipMode(), 7);

    // Filtered and packed: only the kept kind, from the first slot on, in the list's order.
    picker.Close();
    // Close resets the type, filter and flags, so the configuration has to be set after it and
    // before Open.
    picker.SetType(9);
    picker.SetFilter(OnlyKeep, nullptr);
    picker.bCompact = true;
    picker.SetLockEquip(true);
    picker.Open();
    picker.Update();
    ItemObj* first = At(picker, 0, 1);
    ItemObj* second = At(picker, 0, 2);
    EXPECT_TRUE((first == a && second == c) || (first == c && second == a));
    // Two kept items fill slots 1 and 2, so the places that positions 5 and 25 had before are
    // empty.
    EXPECT_EQ(At(picker, 0, 6), nullptr);
    EXPECT_EQ(At(picker, 1, 6), nullptr);
    EXPECT_EQ(picker.GetTipMode(), 9);
    EXPECT_FALSE(picker.pEquip[0]->bEnable);

    // Filtered but not packed: the kept items stay at their own positions.
    picker.bCompact = false;
    // There is no Close in between, so the filter set above still applies.
    picker.Open();
    picker.Update();
    EXPECT_EQ(At(picker, 0, 1), a);
    EXPECT_EQ(At(picker, 0, 6), nullptr);
    EXPECT_EQ(At(picker, 1, 6), c);
}

TEST_F(ItemChooseMenuTest, CloseReturnsToTheChatDefault) {
    ItemChooseMenu picker;
    picker.SetType(8);
    // A context that is not null makes its reset by Close visible.
    picker.SetFilter(OnlyKeep, this);
    picker.SetChooseCallback([](void*, unsigned char) {});
    picker.SetButtonSpr("BT_JISHOU1.png", nullptr);
    picker.SetLockEquip(true);
    picker.bCompact = true;
    picker.Open();
    EXPECT_EQ(picker.nType, 8);  // Open keeps the configuration
    picker.Close();
    EXPECT_EQ(picker.nType, -1);
    EXPECT_EQ(picker.pfnFilter, nullptr);
    EXPECT_EQ(picker.pFilterContext, nullptr);
    EXPECT_EQ(picker.pfnChoose, nullptr);
    EXPECT_FALSE(picker.bLockEquip);
    EXPECT_FALSE(picker.bCompact);
    EXPECT_FALSE(picker.pForm->bOpened);
}

TEST_F(ItemChooseMenuTest, PositionsBeyondTheBagShowTheLock) {
    ItemChooseMenu picker;
    // Page 2 starts at position 40, so slot 18 is position 57, the last one in a bag of 58, and
    // slot 19 is the first locked one.
    player->itemCenter->nBagSize = 58;
    picker.UpdatePage(2, false);
    EXPECT_STRNE(picker.GetSlot(2, 18)->szSprName ? picker.GetSlot(2, 18)->szSprName : "", "MB_SUO.png");
    EXPECT_STREQ(picker.GetSlot(2, 19)->szSprName, "MB_SUO.png");
    picker.UpdatePage(3, false);
    EXPECT_STREQ(picker.GetSlot(3, 1)->szSprName, "MB_SUO.png");
}

TEST_F(ItemChooseMenuTest, ChatLinksAtMostFiveItems) {
    ChatMenu chat;
    AmzDataBase record(8, 1, 77);
    record.SetVal(1, 77);
    ItemObj item(&record, ItemConfig::GetInstance()->GetItemBase(kKeep), false);
    // The sixth link is refused by the item count, not the length: 30 bytes plus 6 would still be
    // under the limit tested below.
    for (int i = 0; i < 6; i++) chat.InsertItem(&item);
    EXPECT_EQ(chat.nItemCnt, ChatMenu::kMaxItems);
    EXPECT_EQ(chat.dwItemIdx[4], 77u);
    EXPECT_EQ(chat.strMsg.size(), 30u);  // five markers of six bytes
    EXPECT_EQ(std::string(chat.pEdit->GetEdit()).size(), chat.strMsg.size());
    // A message of 35 bytes takes no further link, one of 34 does.
    chat.Clear();
    // A marker takes 6 bytes, so 34 grows to exactly 40 and fits, while 35 would reach 41.
    chat.strMsg = std::string(35, 'a');
    chat.InsertItem(&item);
    EXPECT_EQ(chat.nItemCnt, 0);
    chat.strMsg = std::string(34, 'a');
    chat.InsertItem(&item);
    EXPECT_EQ(chat.nItemCnt, 1);
    // The record is a local variable, so the item is detached from it before its destructor runs.
    item.pAmzData = nullptr;
}

TEST_F(ItemChooseMenuTest, FromTheChatWindowATouchedItemIsLinkedByItsTooltip) {
    ItemChooseMenu* picker = menu->pChatMenu->pItemChoose;
    ItemObj* item = Give(9, kKeep, 3);
    ASSERT_NE(item, nullptr);
    Click("liaotian", "wupin");
    ASSERT_TRUE(picker->pForm->bOpened);
    EXPECT_EQ(picker->pForm->byZOrder, FORM_ZORDER_CHAT_TIP);
    picker->Update();
    EXPECT_EQ(At(*picker, 0, 4), item);
    EXPECT_EQ(std::string(picker->GetSlot(0, 4)->szSprName), "item/" + std::to_string(item->pBase->icon) + ".png");

    Touch(*picker, 0, "bag1");  // an empty slot does nothing
    ItemInfoMenu* tip = menu->pItemInfoMenu;
    EXPECT_FALSE(tip->pForm->bOpened);
    Touch(*picker, 0, "di3");  // only slots count
    EXPECT_FALSE(tip->pForm->bOpened);
    Touch(*picker, 0, "bag4");
    ASSERT_TRUE(tip->pForm->bOpened);
    // Mode 7 is the picker's tip mode when no type has been set, as for the chat.
    EXPECT_EQ(tip->nMode, 7);
    // The tooltip's button adds the link and closes both the tooltip and the picker.
    Click("zb2", "cz1");
    EXPECT_FALSE(tip->pForm->bOpened);
    EXPECT_FALSE(picker->pForm->bOpened);
    EXPECT_EQ(menu->pChatMenu->nItemCnt, 1);
    EXPECT_EQ(menu->pChatMenu->dwItemIdx[0], 9u);
    EXPECT_EQ(menu->pChatMenu->strMsg, "/#!WP$");
    // The item button closes an open picker.
    Click("liaotian", "wupin");
    EXPECT_TRUE(picker->pForm->bOpened);
    Click("liaotian", "wupin");
    EXPECT_FALSE(picker->pForm->bOpened);
}

TEST_F(ItemChooseMenuTest, SwipingRefillsTheNeighbourPagesAndMovesTheDot) {
    ItemChooseMenu picker;
    // A bag of 100 unlocks five pages, so position 61 is page 3, slot 2 and position 85 is page 4,
    // slot 6.
    player->itemCenter->nBagSize = 100;
    ItemObj* p3 = Give(1, kKeep, 61);
    ItemObj* p4 = Give(2, kKeep, 85);
    picker.Open();
    picker.Update();
    EXPECT_EQ(At(picker, 3, 2), nullptr);  // not filled yet
    CCtrlFrame* grid = picker.pGrid->pFrame;
    ASSERT_NE(grid->pfnStep, nullptr);
    // Jumping straight to page 4 must fill its neighbour, page 3, as well.
    grid->pfnStep(4);
    EXPECT_EQ(picker.nPage, 4);
    EXPECT_EQ(At(picker, 3, 2), p3);
    EXPECT_EQ(At(picker, 4, 6), p4);
    // Dots are named from 1, so page 4 lights p5.
    EXPECT_STREQ(picker.pForm->GetComponent("p5")->szSprName, "MB_DIAN_B.png");
    EXPECT_STREQ(picker.pForm->GetComponent("p1")->szSprName, "MB_DIAN_S.png");
    grid->pfnStep(0);
    EXPECT_EQ(picker.nPage, 0);
    EXPECT_STREQ(picker.pForm->GetComponent("p1")->szSprName, "MB_DIAN_B.png");
}

}  // namespace
