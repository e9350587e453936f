#include "social/WindowFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "state/StatePackets.h"
#include "windows/social/DropShowMenu.h"
#include "windows/social/TeamDropMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

constexpr unsigned kMe = 10;
constexpr uint8_t kGroupPlayer = 50, kCmdTeamState = 29, kCmdLoot = 57, kCmdView = 64;

class TeamWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        player->uin = kMe;
        team = pMainMenu->pTeamMenu;
        ASSERT_TRUE(team && team->pForm);
    }
    void Set(int slot, unsigned uin, int state, const char* name, int level = 30) {
        _TeamNet& m = player->team.slots[slot];
        m.dwUin = uin;
        m.byState = uint8_t(state);
        m.nLv = level;
        m.nHp = 50;
        m.nMaxHp = 100;
        m.byJob = 2;
        std::memset(m.szName, 0, sizeof m.szName);
        std::memcpy(m.szName, name, std::strlen(name));
    }
    void Redraw() {
        player->team.byDirty = 1;
        team->Update();
    }
    bool Shown(const char* name) {
        DComponent* c = Comp("zudui", name);
        return c && c->bVisible;
    }
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    TeamMenu* team = nullptr;
};

TEST_F(TeamWindowTest, RowsShowTheOtherJoinedMembersInSlotOrderAndTheLeaderButtonsOnlyToTheLeader) {
    team->Open(3);
    Set(0, kMe, 2, "me");
    Set(2, 30, 1, "Cato");
    Set(4, 40, 1, "Dido", 41);
    Redraw();
    EXPECT_EQ(Caption("zudui", "name1"), "Cato");
    EXPECT_EQ(Caption("zudui", "name2"), "Dido");
    EXPECT_EQ(Caption("zudui", "lv2"), "41");
    EXPECT_TRUE(Shown("name2") && Shown("hp2") && Shown("xuan12"));
    EXPECT_FALSE(Shown("name3"));
    EXPECT_FALSE(Shown("q1") || Shown("q2"));
    EXPECT_TRUE(Shown("tj") && Shown("ti"));
    // Another member leads: his row carries the mark and the leader's buttons go.
    Set(0, kMe, 1, "me");
    Set(4, 40, 2, "Dido");
    Redraw();
    EXPECT_FALSE(Shown("q1"));
    EXPECT_TRUE(Shown("q2"));
    EXPECT_FALSE(Shown("tj") || Shown("ti"));
    // No redraw without the dirty flag, nor while closed.
    Set(2, 0, 0, "");
    team->Update();
    EXPECT_TRUE(Shown("name2"));
    team->Close();
    Redraw();
    EXPECT_TRUE(Shown("name2"));
}

TEST_F(TeamWindowTest, ButtonsActOnTheMemberOfTheSelectedRow) {
    Connect();
    team->Open(3);
    Set(0, kMe, 2, "me");
    Set(1, 20, 0, "Bero");  // invited, not shown
    Set(2, 30, 1, "Cato");
    Redraw();
    EXPECT_EQ(Caption("zudui", "name1"), "Cato");
    // Nothing is selected: the member buttons send nothing; leaving always goes.
    Click("zudui", "tj");
    Click("zudui", "cha");
    Click("zudui", "tui");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, kGroupPlayer);
    EXPECT_EQ(sent[0].cmd, kCmdTeamState);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{3, 0, 0}));
    Click("zudui", "xuan11");
    EXPECT_TRUE(Shown("xuan1"));
    Click("zudui", "tj");
    Click("zudui", "ti");
    Click("zudui", "cha");
    sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{4, 2, 2}));  // the slot, not the row
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{5, 2, 2}));
    EXPECT_EQ(sent[2].cmd, kCmdView);
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{30, 0, 0, 0}));
    // A second press clears the selection and "cha" goes quiet again.
    Click("zudui", "xuan11");
    EXPECT_FALSE(Shown("xuan1"));
    Click("zudui", "cha");
    EXPECT_TRUE(Sent().empty());
}

// The server replaces and removes member records while a row is selected: each touch names
// the member the selected row shows now, or nothing once the row is empty.
TEST_F(TeamWindowTest, ASelectedRowWhoseMemberIsReplacedOrLeavesNamesTheMemberShownOrNothing) {
    Connect();
    const auto member = [&](uint8_t slot, uint32_t uin, uint8_t state, const char* name) {
        Bytes b;
        b.u8(slot).u32(uin).u8(0).u8(state).i32(50).i32(100).u8(2).i32(30).text(name, 20).u8(0);
        PacketCopy p(kGroupPlayer, 30, b);
        EXPECT_EQ(player->PacketProcess(p.packet), 1);
        team->Update();
    };
    const auto left = [&](uint8_t slot) {
        PacketCopy p(kGroupPlayer, kCmdTeamState, Bytes().u8(3).u8(0).u8(slot));
        EXPECT_EQ(player->PacketProcess(p.packet), 1);
        team->Update();
    };
    team->Open(3);
    member(0, kMe, 2, "me");
    member(2, 30, 1, "Cato");
    member(4, 40, 1, "Dido");
    Click("zudui", "xuan12");  // Dido
    // Slot 4 now holds another player: the row shows and names him.
    member(4, 50, 1, "Eris");
    EXPECT_EQ(Caption("zudui", "name2"), "Eris");
    Click("zudui", "cha");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{50, 0, 0, 0}));
    // Cato leaves: the selection goes to the first row, Eris now.
    left(2);
    EXPECT_EQ(Caption("zudui", "name1"), "Eris");
    Click("zudui", "ti");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{5, 4, 4}));
    // Eris leaves too: no row, no member to name.
    left(4);
    Click("zudui", "cha");
    Click("zudui", "ti");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TeamWindowTest, PageButtonsHandTheSidePanelBack) {
    struct Case {
        const char* button;
        DForm* panel;
        uint8_t left;
    } cases[] = {{"page1", pMainMenu->pFormMain7, 1}, {"page3", pMainMenu->pFormTrack, 0}};
    for (const Case& c : cases) {
        ASSERT_NE(c.panel, nullptr) << c.button;
        c.panel->Close();
        team->Open(3);
        Click("zudui", c.button);
        EXPECT_FALSE(team->pForm->bOpened) << c.button;
        EXPECT_TRUE(c.panel->bOpened) << c.button;
        EXPECT_EQ(pMainMenu->byLeftPanel, c.left) << c.button;
    }
}

TEST_F(TeamWindowTest, LootPassesByItselfJustAfterTwentySecondsAndAnswersCarryTheWholeValue) {
    Connect();
    TeamDropMenu& loot = *pMainMenu->pTeamDropMenu;
    loot.AddItem((2u << 16) | 1001);  // base item 1001 with upper bits the server keeps
    loot.AddItem(1002);
    loot.Updata();
    ASSERT_TRUE(loot.pForm && loot.pForm->bOpened);
    EXPECT_EQ(Caption("zuduidiaoluo", "time"), "20");
    EXPECT_FALSE(Caption("zuduidiaoluo", "name").empty());
    clock.advanceMs(19999);
    loot.Updata();
    EXPECT_EQ(Caption("zuduidiaoluo", "time"), "0");
    clock.advanceMs(1);
    loot.Updata();  // 20000 ms: still waiting
    EXPECT_TRUE(loot.pForm->bOpened);
    clock.advanceMs(1);
    loot.Updata();  // 20001 ms: passed
    EXPECT_FALSE(loot.pForm->bOpened);
    EXPECT_EQ(loot.pListItem->nCount, 1);
    // The next item shows from the next frame with a fresh countdown; "need" rolls for it.
    clock.advanceMs(5000);
    loot.Updata();
    EXPECT_TRUE(loot.pForm->bOpened);
    EXPECT_EQ(Caption("zuduidiaoluo", "time"), "20");
    Click("zuduidiaoluo", "need");
    EXPECT_EQ(loot.pListItem->nCount, 0);
    EXPECT_FALSE(loot.pForm->bOpened);
    loot.Updata();  // an empty queue does nothing
    EXPECT_FALSE(loot.pForm->bOpened);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, kCmdLoot);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, kMe, 0, 0, 0, 0xE9, 0x03, 0x02, 0x00}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{1, kMe, 0, 0, 0, 0xEA, 0x03, 0, 0}));
}

TEST_F(TeamWindowTest, LootOffersAndDropNoticesWaitAtMostAHundredAtATime) {
    TeamDropMenu& loot = *pMainMenu->pTeamDropMenu;
    DropShowMenu& drops = *pMainMenu->pDropShowMenu;
    ASSERT_EQ(TeamDropMenu::kMaxQueued, 100);
    ASSERT_EQ(DropShowMenu::kMaxQueued, 100);
    for (int sent : {99, 100, 101}) {
        SCOPED_TRACE(sent);
        loot.pListItem->Clear();
        drops.pListItem->Clear();
        for (int i = 1; i <= sent; ++i) {
            PacketCopy offer(kGroupPlayer, 63, Bytes().u32(uint32_t(i)));
            PacketCopy notice(kGroupPlayer, 88, Bytes().u16(uint16_t(i)));
            player->PacketProcess(offer.packet);
            player->PacketProcess(notice.packet);
        }
        // The ones past the bound are dropped, the first ones kept in their order.
        const int kept = std::min(sent, 100);
        for (xnList* queue : {loot.pListItem, drops.pListItem}) {
            ASSERT_EQ(queue->nCount, kept);
            EXPECT_EQ(xnListGetInt(queue, 0), 1);
            EXPECT_EQ(xnListGetInt(queue, kept - 1), kept);
        }
    }
    // An answered offer and a notice shown out make room again.
    loot.Updata();
    Click("zuduidiaoluo", "close");
    drops.Updata();
    clock.advanceMs(DropShowMenu::kShowMs + 1);
    drops.Updata();
    loot.AddItem(500);
    drops.AddItem(500);
    for (xnList* queue : {loot.pListItem, drops.pListItem}) {
        ASSERT_EQ(queue->nCount, 100);
        EXPECT_EQ(xnListGetInt(queue, 0), 2);
        EXPECT_EQ(xnListGetInt(queue, 99), 500);
    }
}

TEST_F(TeamWindowTest, LootAndDropNamesArriveInTheirItemsQualityColour) {
    // 50/63 offers a loot item, 50/88 announces a drop; the main menu's frame shows both.
    const struct {
        uint32_t item;
        uint8_t rgb[3];
    } cases[] = {{1001, {255, 255, 255}}, {10001, {0, 255, 0}}, {20003, {0, 204, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        PacketCopy loot(kGroupPlayer, 63, Bytes().u32(c.item));
        PacketCopy drop(kGroupPlayer, 88, Bytes().u16(c.item));
        player->PacketProcess(loot.packet);
        player->PacketProcess(drop.packet);
        menu->Update();
        for (const char* form : {"zuduidiaoluo", "wupingdiaoluo"}) {
            DComponent* name = Comp(form, "name");
            ASSERT_TRUE(name && Form(form)->bOpened) << form;
            EXPECT_FALSE(Caption(form, "name").empty()) << form;
            EXPECT_EQ(name->nColorR, c.rgb[0]) << form;
            EXPECT_EQ(name->nColorG, c.rgb[1]) << form;
            EXPECT_EQ(name->nColorB, c.rgb[2]) << form;
        }
        // Passed and shown out, so the next case's pair shows afresh.
        Click("zuduidiaoluo", "close");
        clock.advanceMs(2001);
        menu->Update();
    }
}

TEST_F(TeamWindowTest, DropsShowOneAfterAnotherForJustOverTwoSecondsEach) {
    DropShowMenu& drops = *pMainMenu->pDropShowMenu;
    for (uint16_t id : {1001, 1002, 1001}) drops.AddItem(id);
    int shownFrames = 0, closes = 0;
    bool wasOpen = false;
    for (int frame = 0; frame < 100 && drops.pListItem->nCount > 0; frame++) {
        drops.Updata();
        const bool open = drops.pForm && drops.pForm->bOpened;
        if (open) ++shownFrames;
        if (wasOpen && !open) ++closes;
        wasOpen = open;
        clock.advanceMs(100);
    }
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(drops.pListItem->nCount, 0);
    // Each stays from its first frame until more than 2000 ms have passed: 21 frames of 100 ms.
    EXPECT_EQ(shownFrames, 3 * 21);
}

} // namespace
