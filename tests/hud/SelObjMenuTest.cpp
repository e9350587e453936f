/*
 * Tests two windows about another player: the action list opened from the target's portrait, and
 * the view of that player's equipment and power. The first fixture puts a living player on the map
 * and selects him, so a clicked row has a target to act on. The second fills a user record by hand
 * and passes it to the view's Open, so no server reply is needed. Both then read the requests back
 * and compare their bytes, with ids sent lowest byte first and names in a zero-filled field of 20
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/ComponentClick.h"
#include "ControlFixture.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjHandleMenu.h"
#include "windows/hud/SelObjInfoMenu.h"
#include "state/RankCenter.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/social/MailMenu.h"

namespace {

const char kDeadTip[] = "       \xb8\xc3\xcd\xe6\xbc\xd2\xd2\xd1\xd5\xf3\xcd\xf6\xa3\xa1";
// The literal is split before the digits because a hex escape takes in every hex digit that
// follows; in one piece, \xbd and 20 would be read as a single, too large escape.
const char kMailLevelTip[] =
    "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd"
    "20\xbc\xb6\xbf\xaa\xc6\xf4\xd3\xca\xbc\xfe\xb9\xa6\xc4\xdc";

class SelObjMenuTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // The four bytes of the id all differ, so a payload with them in the wrong order cannot
        // pass.
        other = Add(MAPOBJ_PLAYER, 0x0A0B0C0D);
        // The hit points must not be zero, since the rows refuse a dead target.
        other->hp = other->maxHp = 100;
        other->camp = 1;
        std::memcpy(other->name, "Rowan", 6);
        Select(other);
        actions = menu->pSelObjHandleMenu;
    }
    // A click on a part of a row of the open list, as the list's buttons report it.
    void ClickRow(int row, const char* part) {
        // The second argument only labels a failure, such as "1k1" for row 1.
        ClickComponent(actions->pList->GetFPComp(row, part), std::to_string(row) + part);
    }
    MapAIObj* other = nullptr;
    SelObjHandleMenu* actions = nullptr;
};

TEST_F(SelObjMenuTest, TheListOpensFromThePortraitOnPlayersOnly) {
    Click("mubiaotx", "tx");
    ASSERT_TRUE(Form("mubiao")->bOpened);
    const char* const rows[] = {"\xcb\xbd\xc1\xc4", "\xb2\xe9\xbf\xb4\xd7\xb0\xb1\xb8", "\xd7\xe9\xb6\xd3\xd1\xfb\xc7\xeb",
                                "\xcc\xed\xbc\xd3\xba\xc3\xd3\xd1", "\xb7\xa2\xcb\xcd\xd3\xca\xbc\xfe", "\xc7\xd0\xb4\xe8"};
    // An assert, so the loop below never asks for a row that is not there.
    ASSERT_EQ(actions->pList->GetFPCnt(), 6);
    for (int i = 0; i < 6; i++) EXPECT_STREQ(actions->pList->GetFPComp(i, "k1")->szCaption, rows[i]) << i;
    Click("mubiaotx", "tx");
    EXPECT_FALSE(Form("mubiao")->bOpened);

    MapAIObj* wolf = Add(MAPOBJ_MONSTER, 3);
    // The wolf is alive, so only its kind can keep the list shut.
    wolf->hp = 10;
    Select(wolf);
    Click("mubiaotx", "tx");
    EXPECT_FALSE(Form("mubiao")->bOpened);
}

TEST_F(SelObjMenuTest, RowsSendTheirRequestsAndClose) {
    std::vector<uint8_t> name20(20, 0);
    std::memcpy(name20.data(), "Rowan", 5);
    // A leading zero byte and the 20 bytes of the name, 21 in all.
    std::vector<uint8_t> friendPayload = {0};
    friendPayload.insert(friendPayload.end(), name20.begin(), name20.end());
    const std::vector<uint8_t> id = {0x0D, 0x0C, 0x0B, 0x0A};
    struct Case {
        int row;
        uint8_t group, cmd;
        // Rows 0 and 4 are left out because they open windows; the chat and mail test covers them.
        std::vector<uint8_t> payload;
    } cases[] = {{1, 50, 64, id}, {2, 50, 31, id}, {3, 52, 9, friendPayload}, {5, 50, 92, id}};
    for (const Case& c : cases) {
        // Each row closes the list, so it is opened anew for the next one.
        actions->Open();
        ClickRow(c.row, "k1");
        EXPECT_FALSE(Form("mubiao")->bOpened) << c.row;
        std::vector<FakeGameServer::Request> sent = Sent();
        // Exactly one in every round, which also relies on Sent handing over only what came since
        // the last read.
        ASSERT_EQ(sent.size(), 1u) << c.row;
        EXPECT_EQ(sent[0].group, c.group) << c.row;
        EXPECT_EQ(sent[0].cmd, c.cmd) << c.row;
        EXPECT_EQ(sent[0].payload, c.payload) << c.row;
    }
}

TEST_F(SelObjMenuTest, OnlyTheRowButtonActsAndNeverOnTheDead) {
    actions->Open();
    ClickRow(1, "x1");
    EXPECT_TRUE(Form("mubiao")->bOpened);
    EXPECT_TRUE(Sent().empty());
    other->hp = 0;
    // The list is still open from the start of the test, so the target's death is noticed at the
    // click and not when the list opens.
    ClickRow(1, "k1");
    EXPECT_EQ(TakeLastTip(), kDeadTip);
    EXPECT_TRUE(Sent().empty());
    map->selected = nullptr;   // the selection is read at the click
    ClickRow(5, "k1");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SelObjMenuTest, ChatAndMailAddressTheSelectedPlayer) {
    actions->Open();
    ClickRow(0, "k1");
    EXPECT_TRUE(Form("liaotian")->bOpened);
    EXPECT_FALSE(Form("mubiao")->bOpened);

    // Level 19 is the last one refused and 20 the first allowed; the refusal still closes the
    // list.
    for (auto [level, opens] : {std::pair<int, bool>{19, false}, {20, true}}) {
        player->level = uint8_t(level);
        // Shut first, so a window left open cannot pass for one this round opened.
        Form("youjian2")->Close();
        actions->Open();
        ClickRow(4, "k1");
        EXPECT_FALSE(Form("mubiao")->bOpened);
        EXPECT_EQ(Form("youjian2")->bOpened, opens) << level;
        EXPECT_EQ(TakeLastTip(), opens ? "" : kMailLevelTip) << level;
    }
    EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), "Rowan");
}


class SelObjInfoMenuTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        view = menu->pSelObjInfoMenu;
        info.dwUin = 0x00C0FFEE;
        std::memcpy(info.szName, "Ilsa", 5);
        info.byModel = 2;
        info.nPower = 0;
        info.nBodySkin = 1003;
        info.nWeaponSkin = 3003;
    }
    SelObjInfoMenu* view = nullptr;
    // Zeroed, so the slots not filled in are null and count as empty.
    ClientUserInfo info{};
};

// Job 2 shows its weapon on "model2", job 1 on "model3". Body skin 1500 still leaves the weapon
// visible and 1501 hides it. Weapon 0 keeps the layer visible but without a sheet.
TEST_F(SelObjInfoMenuTest, TheWeaponGoesByJobAndFullBodySkinsHideIt) {
    struct Case {
        uint8_t job;
        int body, weapon;
        bool second, first;      // "model2", "model3" shown
        const char* drawn;       // the layer that carries the weapon
    } cases[] = {{2, 1003, 3003, true, false, "model2"}, {1, 1001, 3001, false, true, "model3"},
                 {2, 1500, 3003, true, false, "model2"}, {2, 1501, 3003, false, false, nullptr},
                 {1, 1001, 0, false, true, nullptr}};
    for (const Case& c : cases) {
        info.byModel = c.job;
        info.nBodySkin = c.body;
        info.nWeaponSkin = c.weapon;
        // The same view is reopened for every case, so a sheet left from the case before would be
        // caught: 1501 comes right after 1500, which filled "model2".
        view->Open(&info);
        EXPECT_TRUE(Form("chakan")->bOpened);
        EXPECT_EQ(Comp("chakan", "model2")->bVisible, c.second) << int(c.job) << " " << c.body;
        EXPECT_EQ(Comp("chakan", "model3")->bVisible, c.first) << int(c.job) << " " << c.body;
        for (const char* layer : {"model2", "model3"}) {
            const char* sheet = Comp("chakan", layer)->szCartoonPlist;
            // No weapon may be a null name or an empty one.
            const bool hasWeapon = sheet && sheet[0];
            EXPECT_EQ(hasWeapon, c.drawn && std::string(c.drawn) == layer) << layer << " " << int(c.job) << " " << c.body;
        }
        const char* body = Comp("chakan", "model")->szCartoonPlist;
        EXPECT_NE(std::string(body ? body : "").find(std::to_string(c.body)), std::string::npos);
    }
}

TEST_F(SelObjInfoMenuTest, SlotsPowerAndButtons) {
    GiveItem(3, 10001, 1);
    // The record only borrows the piece, which stays with the item centre.
    info.pItems[0] = player->itemCenter->GetItemByIndex(3);
    ASSERT_NE(info.pItems[0], nullptr);
    DComponent* worn = Comp("chakan", "zb4");   // slot 0, the weapon
    DComponent* empty = Comp("chakan", "zb2");
    // The empty slot is given a picture and a tag beforehand, so the checks prove that Open clears
    // both.
    empty->SetViewSpr("item/1002.png");
    empty->SetAddSprByTag("MB_PZ1.png", -3, -3, 1, 100, 0, -1);
    view->Open(&info);
    EXPECT_STREQ(worn->szSprName, "item/10001.png");
    EXPECT_STREQ(empty->szSprName, "");
    EXPECT_EQ(empty->pListTagSpr->nCount, 0);
    // A power of 0 is shown as no text, not as "0".
    EXPECT_STREQ(Comp("chakan", "zd1")->szCaption, "");
    info.nPower = 1234;
    view->Open(&info);
    EXPECT_STREQ(Comp("chakan", "zd1")->szCaption, "1234");

    std::vector<uint8_t> friendPayload(21, 0);
    std::memcpy(friendPayload.data() + 1, "Ilsa", 4);
    Click("chakan", "hy");
    Click("chakan", "zd");
    Click("chakan", "pb");
    EXPECT_EQ(TakeLastTip(), "\xcc\xed\xbc\xd3\xc6\xc1\xb1\xce");
    std::vector<FakeGameServer::Request> sent = Sent();
    // Three buttons but two requests: "pb" only shows a tip.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].group, 52);
    EXPECT_EQ(sent[0].cmd, 9);
    EXPECT_EQ(sent[0].payload, friendPayload);
    EXPECT_EQ(sent[1].cmd, 31);
    // 0x00C0FFEE with its lowest byte first.
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{0xEE, 0xFF, 0xC0, 0x00}));
    EXPECT_TRUE(Form("chakan")->bOpened);   // the view stays open

    Click("chakan", "zb4");
    EXPECT_TRUE(menu->pEquipInfoMenu->pForm->bOpened);
    Click("chakan", "close");
    EXPECT_FALSE(Form("chakan")->bOpened);
    EXPECT_EQ(view->pInfo, nullptr);
    Click("chakan", "hy");   // no record: the buttons do nothing
    EXPECT_TRUE(Sent().empty());
    // Lets go of the borrowed piece before the fixture is torn down.
    info.pItems[0] = nullptr;
}

}  // namespace
