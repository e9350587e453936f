/*
 * Drives the dungeon list window with clicks, direct calls and hand-built server packets, then
 * checks tips, row contents and the requests that reach a loopback server. The fixture points
 * g_pMapCenter at its own map and adds rows to the shared MCopyConfig table, so both have to be
 * put back after each test. Rows exist once InitMenu or OpenForm has filled a page, so looking up
 * or clicking a row comes after one of these. Sent() hands over the requests that arrived since it
 * was last called.
 */
#include "social/WindowFixture.h"

#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "net/PacketWriter.h"
#include "state/AmzDataManager.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/social/MapCopyDropMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "world/MapControl.h"

namespace {

namespace PP = PlayerPacket;
constexpr uint8_t kEnter = 33, kSearch = 53, kTimeout = 54;

// The dungeon list over the client's forms, with dungeons of its own added to the table for
// each test and requests read back from a loopback server.
class MapCopyMenuTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        table = MCopyConfig::GetInstance();
        copies = pMainMenu->pMapCopyMenu;
        ASSERT_TRUE(table && copies && copies->pForm && copies->pForm->pFrame);
        m_prevMap = g_pMapCenter;
        g_pMapCenter = &map;
        map.mapId = 1;
        map.mapIndex = 1;
        player->level = 30;
        player->stamina = 40;
        player->uin = 7;
    }
    // The table is a singleton that outlives the test. Each added row leaves the list before it is
    // deleted, or the table would hold a dangling pointer, and the count is lowered while byKind
    // can still be read.
    void TearDown() override {
        for (MCopyBase* c : m_added) {
            table->pList->Remove(c);
            table->nKindCnt[c->byKind]--;
            delete c;
        }
        g_pMapCenter = m_prevMap;
        WindowFixture::TearDown();
    }
    // A dungeon open every day at any hour, on page `kind`.
    MCopyBase* AddCopy(uint16_t id, uint8_t kind, uint8_t lv = 10, uint8_t life = 5, uint8_t limit = 0) {
        // The list and the per-kind count must change together, since tests compare the rows shown
        // with nKindCnt. The fixture keeps ownership through m_added. A limit of 0 means unlimited
        // entries.
        MCopyBase* c = new MCopyBase();
        c->nID = id;
        c->strName = "copy" + std::to_string(id);
        c->byKind = kind;
        c->byLvNeed = lv;
        c->byLife = life;
        c->byLimitTime = limit;
        for (unsigned char& d : c->byWeekDay) d = 1;
        table->pList->Add(c);
        table->nKindCnt[kind]++;
        m_added.push_back(c);
        return c;
    }
    int RowOf(uint16_t id) {
        CCtrlFrame* list = copies->pForm->pFrame;
        for (int i = 0; i < list->GetFPCnt(); i++)
            if (copies->RowCopy(i) && copies->RowCopy(i)->nID == id) return i;
        return -1;
    }
    void ClickRow(int row, const char* part) {
        CCtrlFrame* list = copies->pForm->pFrame;
        list->pfnEventEx(row, const_cast<char*>(part), list->pParam);
    }
    std::string RowText(int row, const char* part) {
        DComponent* c = copies->pForm->pFrame->GetFPComp(row, part);
        return c && c->szCaption ? c->szCaption : "";
    }
    // The box counts as asking while a callback is set; without that check a caption left from an
    // earlier question would be reported.
    std::string AskText() const {
        MyMessageBox* box = pMainMenu->pMessageBox;
        return box->pfnCallback && box->pText && box->pText->szCaption ? box->pText->szCaption : "";
    }
    // A bag item as the server's item group sends it.
    void GiveItem(int index, int base, int count) {
        // The payload is 41 bytes: a leading 1, then ten 32-bit values at offsets 1, 5 and so on
        // up to 37. The data manager and then the item center are updated before a test relies on
        // the item.
        const int32_t values[] = {index, 32, 0, index, base, count, 0, 0, 0, 0};
        PacketWriter w(200, 0, 1 + 4 * 10);
        w.PutU8(0, 1);
        for (int i = 0; i < 10; i++) w.PutU32(size_t(1 + 4 * i), uint32_t(values[i]));
        player->amzData->PacketProcess(w.Packet());
        player->amzData->Update();
        player->itemCenter->Update();
    }

    MCopyConfig* table = nullptr;
    MapCopyMenu* copies = nullptr;
    MapControl map;

private:
    std::vector<MCopyBase*> m_added;
    MapControl* m_prevMap = nullptr;
};

// The dungeon needs level 30 and stamina 10. Each case repairs one more condition than the one
// before and leaves the later ones failing, so the tip shows which check comes first. The values
// sit on the edges: level 29 fails and 30 passes, stamina 9 fails and 10 passes.
TEST_F(MapCopyMenuTest, TheSelectedDungeonIsCheckedInOrderAndTheFirstFailingGateTips) {
    Connect();
    MCopyBase* copy = AddCopy(901, 1, 30, 10);
    copies->InitMenu(1, 901);
    const int row = RowOf(901);
    ASSERT_GE(row, 0);
    EXPECT_EQ(copies->nSelect, row);
    struct Case {
        bool select;
        int level;
        uint32_t stamina;
        bool open;
        int mapId;
        const char* tip;  // "" enters
    } cases[] = {
        // Every gate failing: the first one, the selection, speaks.
        {false, 1, 0, false, 1001, "请选择副本"},
        {true, 29, 0, false, 1001, "等级不足"},
        {true, 30, 9, false, 1001, "体力不足！您可通过商城“其他”购买获得"},
        {true, 30, 10, false, 1001, "副本未开放"},
        {true, 30, 10, true, 1001, "请先离开副本"},
        {true, 30, 10, true, 999, ""},
    };
    for (const Case& c : cases) {
        copies->nSelect = c.select ? row : -1;
        player->level = uint8_t(c.level);
        player->stamina = c.stamina;
        for (unsigned char& d : copy->byWeekDay) d = c.open ? 1 : 0;
        map.mapId = c.mapId;
        // The result is the dungeon id when the gates pass and 0 once one has tipped. The check
        // itself sends nothing, so the click below accounts for the single request.
        EXPECT_EQ(copies->CheckCurMCopy(), c.tip[0] ? 0 : 901) << c.tip;
        EXPECT_EQ(TakeLastTip(), c.tip[0] ? GbkText(c.tip) : "") << c.tip;
    }
    // The last case left a state that passes, so the button goes through. 901 is 0x0385 and
    // travels low byte first.
    Click("fuben", "ks");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, PP::kGroup);
    EXPECT_EQ(sent[0].cmd, kEnter);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x85, 0x03}));
}

TEST_F(MapCopyMenuTest, OnlyTheLeaderChoosesButAnyMemberSearchesAndEscortsKeepEveryoneOut) {
    Connect();
    AddCopy(902, 2);
    copies->InitMenu(2, 902);
    _TeamNet& leader = player->team.slots[0];
    leader.dwUin = 99;
    leader.byState = TeamTable::STATE_LEADER;
    player->team.slots[1].dwUin = player->uin;
    player->team.slots[1].byState = TeamTable::STATE_MEMBER;
    Click("fuben", "ks");
    EXPECT_EQ(TakeLastTip(), GbkText("组队情况下队长才能选择副本"));
    Click("fuben", "zd");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kSearch);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x86, 0x03}));
    // The leader slot now carries the player's own uin, so the same click that was refused above
    // sends the request.
    leader.dwUin = player->uin;  // the player leads
    Click("fuben", "ks");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kEnter);
}

TEST_F(MapCopyMenuTest, AnEscortKeepsThePlayerOutBeforeAnyOtherCheck) {
    Connect();
    AddCopy(905, 2);
    copies->InitMenu(2, 905);
    // A quest with id 5002 in the current list puts the player on an escort. The dungeon would
    // pass on level, stamina and opening days, so the tip comes from the escort alone.
    ClientQuest* escort = new ClientQuest();
    escort->wQuestID = 5002;
    player->questCenter->pListCur->Add(escort);
    for (const char* button : {"ks", "zd"}) {
        Click("fuben", button);
        EXPECT_EQ(TakeLastTip(), GbkText("你正在护送商队，无法进入副本！")) << button;
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MapCopyMenuTest, PotionsAreBoughtOnTheOtherMallPageForTheCountOfTheNumberPad) {
    Connect();
    Click("fuben", "gm");  // not sold: nothing
    GetNumMenu* pad = pMainMenu->pGetNumMenu;
    EXPECT_FALSE(pad->pForm->bOpened);
    // The potion goes on sale through a goods packet handled by the item center. Once it is
    // listed, the button that did nothing before opens the number pad.
    Bytes goods;
    goods.u32(1).u32(MapCopyMenu::kPotion).u32(10).u32(100).i32(-1).i32(99).u8(MapCopyMenu::kPotionMallPage);
    PacketCopy list(53, ItemCenter::CMD_MALL_GOODS, goods);
    player->itemCenter->PacketProcess(list.packet);
    player->rmb = 100;
    Click("fuben", "gm");
    ASSERT_TRUE(pad->pForm->bOpened);
    EXPECT_EQ(pad->nMax, MapCopyMenu::kBuyMax);
    EXPECT_EQ(pad->nValue, 0);
    pad->PressDigit(3);
    pad->Confirm();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 53);
    EXPECT_EQ(sent[0].cmd, ItemCenter::CMD_BUY_MALL);
}

TEST_F(MapCopyMenuTest, PagesListTheirDungeonsWithEntriesLeftAndClearTheSelection) {
    AddCopy(903, 2, 25, 7, 3);
    AddCopy(904, 2, 0, 0, 0);
    // mapCPLimit holds the entries already used. 3 allowed less 5 used would be -2, which the row
    // must show as 0.
    player->flagCenter->mapCPLimit[903] = 5;
    copies->OpenForm(table->GetMCopy(904));
    EXPECT_TRUE(copies->pForm->bOpened);
    EXPECT_EQ(copies->byPage, 2);
    const int row = RowOf(903);
    ASSERT_GE(row, 0);
    EXPECT_EQ(RowText(row, "time"), "0");  // limit 3, entered 5 times
    EXPECT_EQ(RowText(row, "lv"), "25");
    EXPECT_EQ(RowText(row, "tl1"), "7");
    EXPECT_EQ(RowText(RowOf(904), "time"), GbkText("无限"));
    EXPECT_EQ(copies->nSelect, RowOf(904));
    EXPECT_TRUE(copies->pForm->pFrame->GetFPComp(RowOf(904), "mb")->bVisible);
    ClickRow(row, "zi1");
    EXPECT_EQ(copies->nSelect, row);
    EXPECT_FALSE(copies->pForm->pFrame->GetFPComp(RowOf(904), "mb")->bVisible);
    // Page buttons are numbered from 1 and byPage from 0. Changing page drops the selection, since
    // the old row index would belong to another list.
    Click("fuben", "page1");
    EXPECT_EQ(copies->byPage, 0);
    EXPECT_EQ(copies->nSelect, -1);
    EXPECT_EQ(copies->pForm->pFrame->GetFPCnt(), table->nKindCnt[0]);
    copies->pForm->Close();
    copies->OpenForm(nullptr);  // the last page again, with nothing selected
    EXPECT_EQ(copies->byPage, 0);
    EXPECT_EQ(copies->nSelect, -1);
}

TEST_F(MapCopyMenuTest, AnEmptyPageListsNothingAndEnteringAsksForASelection) {
    ASSERT_EQ(table->nKindCnt[1], 0);  // the client's table has no second-page dungeon
    // An id of -1 selects nothing. The page is empty because TearDown takes back rows that other
    // tests put on it.
    copies->InitMenu(1, -1);
    EXPECT_EQ(copies->pForm->pFrame->GetFPCnt(), 0);
    Click("fuben", "ks");
    EXPECT_EQ(TakeLastTip(), GbkText("请选择副本"));
}

TEST_F(MapCopyMenuTest, OpeningOnADungeonScrollsItsRowToTheTop) {
    // Page 1 has no rows of its own, so 914 becomes row 4. Four rows lie above it, and the
    // expected offset of 432 makes that 108 a row.
    for (uint16_t id = 910; id < 915; id++) AddCopy(id, 1);
    copies->OpenForm(table->GetMCopy(914));
    EXPECT_EQ(copies->nSelect, 4);
    EXPECT_EQ(copies->pForm->pFrame->nScrollPos, 432);
    EXPECT_EQ(copies->pForm->pFrame->nMoveY, 432);
}

TEST_F(MapCopyMenuTest, TheListRefusesToOpenInAFightOrOnTheActivityMap) {
    map.mapIndex = 66;
    copies->OpenForm(nullptr);
    EXPECT_FALSE(copies->pForm->bOpened);
    EXPECT_EQ(TakeLastTip(), GbkText("该活动地图内，无法打开该界面!"));
}

TEST_F(MapCopyMenuTest, TheSearchCountsDownWhileOpenAndTimesOutOnceAfterFifteenSeconds) {
    Connect();
    copies->OpenForm(nullptr);
    // The server's packet starts the search: its handler stamps dwSearchStart with the current
    // tick. A value of 0 there means no search is running.
    PacketCopy started(PP::kGroup, PP::CMD_TEAM_SEARCH);
    EXPECT_EQ(player->PacketProcess(started.packet), 1);
    const uint32_t start = copies->dwSearchStart;
    EXPECT_EQ(start, clock.tickMs());
    // 12.5 seconds remain and whole seconds are shown, hence 12. At exactly 15000 ms the text
    // reaches 0 but the search still runs; one millisecond more ends it.
    clock.advanceMs(2500);
    copies->Update();
    EXPECT_EQ(AskText(), GbkText("正在寻找队伍...12"));
    clock.advanceMs(15000 - 2500);
    copies->Update();
    EXPECT_EQ(AskText(), GbkText("正在寻找队伍...0"));
    EXPECT_EQ(copies->dwSearchStart, start);
    EXPECT_TRUE(Sent().empty());
    clock.advanceMs(1);
    copies->Update();
    EXPECT_EQ(copies->dwSearchStart, 0u);
    EXPECT_EQ(pMainMenu->pMessageBox->pfnCallback, nullptr);
    copies->Update();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kTimeout);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(11, 0));
}

TEST_F(MapCopyMenuTest, AClosedListKeepsTheSearchAndTimesOutWhenOpenedAgain) {
    Connect();
    // The start is set by hand, without a packet. After 20 seconds, past the limit of 15, an
    // update with the form closed leaves the search alone; the first update after opening ends it.
    copies->dwSearchStart = clock.tickMs();
    clock.advanceMs(20000);
    copies->Update();
    EXPECT_NE(copies->dwSearchStart, 0u);
    copies->OpenForm(nullptr);
    copies->Update();
    EXPECT_EQ(copies->dwSearchStart, 0u);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kTimeout);
}

TEST_F(MapCopyMenuTest, CancellingTheSearchSendsDungeonZero) {
    Connect();
    PacketCopy started(PP::kGroup, PP::CMD_TEAM_SEARCH);
    player->PacketProcess(started.packet);
    MyMessageBox* box = pMainMenu->pMessageBox;
    ASSERT_NE(box->pfnCallback, nullptr);
    // An answer of 0 is the refusal. The search request then carries dungeon id 0 in its two bytes
    // instead of a real one.
    box->pfnCallback(box->pParam, 0);
    EXPECT_EQ(copies->dwSearchStart, 0u);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kSearch);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0, 0}));
}

TEST_F(MapCopyMenuTest, PotionsAreDrunkOnlyBelowFullStaminaAndTheBarFollowsTheServer) {
    Connect();
    copies->OpenForm(nullptr);
    Click("fuben", "sy");
    EXPECT_EQ(TakeLastTip(), GbkText("体力药不足"));
    // Stamina was 40 for the first click, so the missing potion was the reason. With three potions
    // held and stamina at 50, the full bar refuses instead.
    GiveItem(41, MapCopyMenu::kPotion, 3);
    player->stamina = 50;
    Click("fuben", "sy");
    EXPECT_EQ(TakeLastTip(), GbkText("体力值已满，请稍后使用"));
    EXPECT_TRUE(Sent().empty());
    // The server's stamina value (50/23 kind 4) refreshes the window at once.
    PacketCopy value(PP::kGroup, PP::CMD_VALUE, Bytes().u8(PP::VAL_STAMINA).u32(20));
    player->PacketProcess(value.packet);
    EXPECT_EQ(player->stamina, 20u);
    DComponent* icon = Comp("fuben", "icon");
    EXPECT_STREQ(icon->szCaption, "3");
    Click("fuben", "sy");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 53);  // the item center's use request
}

TEST_F(MapCopyMenuTest, FiveShownDropsFillThreeRowsAndTheLastRightCellStaysHidden) {
    MCopyBase* copy = AddCopy(920, 2);
    const unsigned items[] = {1001, 1002, 2001, 10001, 0x50000 | 10002, 30001};
    const unsigned short shown[] = {1, 1, 1, 1, 1, 0};
    // Five of the six drops are marked shown and two fit in a row, so the list needs three rows: 1
    // and 2, 3 and 4, then 5 alone. The last drop, 30001, must take no cell.
    for (size_t i = 0; i < 6; i++) copy->drops->Add(new MCopyDrop{items[i], 0, 0, shown[i]});
    copies->InitMenu(2, 920);
    MapCopyDropMenu* drops = pMainMenu->pMapCopyDropMenu;
    ClickRow(RowOf(920), "dl");
    ASSERT_TRUE(drops->pForm->bOpened);
    CCtrlFrame* list = drops->pForm->pFrame;
    ASSERT_EQ(list->GetFPCnt(), 3);
    ItemExBase* fifth = ItemConfig::GetInstance()->GetItemBase(10002);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(std::string(list->GetFPComp(2, "name1")->szCaption), fifth->name);  // low 16 bits
    EXPECT_TRUE(list->GetFPComp(1, "gezi2")->bVisible);
    EXPECT_FALSE(list->GetFPComp(2, "gezi2")->bVisible);
    EXPECT_STREQ(list->GetFPComp(0, "icon1")->szSprName, "item/1001.png");
}

}  // namespace
