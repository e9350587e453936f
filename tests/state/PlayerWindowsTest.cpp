/*
 * Server packets are fed into the player record and its pet and mount centers, and the tests read
 * what the windows of the main menu do in answer: marks, captions, scroll positions, opened forms.
 * Each test starts from the fixture, which builds the client state and then points the shared
 * user-default store at a temporary file. Most tests share one shape: put a field into a known
 * state, feed a packet or make a request, compare. The windows, the store and the reconnect model
 * live outside the single test, so whatever a test changes there must be put back by the fixture
 * or by the test itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CenterFixture.h"
#include "data/SlaveBaseCfg.h"
#include "engine/base/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "net/ReconnectModel.h"
#include "state/HorseCCenter.h"
#include "state/PlayerPacket.h"
#include "state/SlaveCCenter.h"
#include "state/SlavePacket.h"
#include "support/GbkText.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/CCtrlFrame.h"
#include "ui/DForm.h"
#include "windows/activity/LoginAwardMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/ShopMenu.h"
#include "windows/trade/MakeSkillMenu.h"
#include "windows/trade/MallMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"

using namespace PlayerPacket;

namespace {

// The player record and the main menu's windows over the client's forms, the user-default
// store in a file of its own.
class PlayerWindowsTest : public CenterFixture {
protected:
    // The base fixture comes first because the tests need its player and windows. The old path is
    // kept before the new one is set, and the reload makes the store work from the temporary file
    // instead of values it already held.
    void SetUp() override {
        CenterFixture::SetUp();
        store = engine::UserDefaults::getInstance();
        prevStore = store->getFilePath();
        store->setFilePath(dir.path() + "/UserDefault.xml");
        store->reload();
    }
    // Runs against the order of SetUp. The reconnect model is global and one test ends with it
    // working, so it is switched off here; without that the next test would start in the middle of
    // a reconnect.
    void TearDown() override {
        theReconnectModel.SetModelWorked(false);
        store->setFilePath(prevStore);
        store->reload();
        CenterFixture::TearDown();
    }
    // Goes to the player record under the group number of PlayerPacket. The return value is the
    // handler's own, and the tests expect 1 for a packet it took.
    int Send(uint8_t cmd, const std::vector<uint8_t>& payload) { return Feed(player, kGroup, cmd, payload); }
    // Only the leading uin matters to the test that uses it, since the option keys end in that
    // number; the remaining fields are the same for every role.
    static Bytes Identity(uint32_t uin) { return Bytes().u32(uin).u8(3).u8(1).u8(2).text("hero", 20); }

    TempDir dir;
    engine::UserDefaults* store = nullptr;
    std::string prevStore;
};

TEST_F(PlayerWindowsTest, TheIdentityLoadsTheRolesOwnAutoPlayOptionsAndMarksTheMainMenu) {
    // Each option has its key ending in the role's uin. Just these three keys are written, so a
    // missing key must read as false.
    store->setBoolForKey("set_autobuy_4242", true);
    store->setBoolForKey("set_autoskill_4242", true);
    store->setBoolForKey("set_autofix_77", true);
    AutoMenu* autoPlay = pMainMenu->pAutoMenu;
    struct Case {
        uint32_t uin;
        // The order of the roles matters. After 4242 has turned buying and skills on, 77 must turn
        // them off again and turn fixing on, and 5, which has no keys, must clear that as well. A
        // load that only set options and never cleared them would fail at the second role.
        bool buy, fix, skill;
    } cases[] = {{4242, true, false, true}, {77, false, true, false}, {5, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uin);
        EXPECT_EQ(Send(CMD_IDENTITY, Identity(c.uin)), 1);
        EXPECT_EQ(autoPlay->bAutoBuy, c.buy);
        EXPECT_EQ(autoPlay->bAutoFix, c.fix);
        EXPECT_EQ(autoPlay->bAutoSkill, c.skill);
        // The packet raises the mark and a single Update consumes it, so the next role in the loop
        // has to raise it anew.
        EXPECT_EQ(pMainMenu->byIdentityMark, 1);
        pMainMenu->Update();
        EXPECT_EQ(pMainMenu->byIdentityMark, 0);
    }
}

TEST_F(PlayerWindowsTest, FlagsAndCurrenciesMarkTheWindowsThatShowThem) {
    WarRankMenu* ranks = pMainMenu->pWarRankMenu;
    MallMenu* mall = pMainMenu->pMallMenu;
    ShopMenu* shop = pMainMenu->pShopMenu;
    ASSERT_TRUE(ranks && mall && shop);
    // The last three columns say which windows the packet must mark. Flags 19 and 31 are tested
    // with their neighbours on both sides, so a range check or an index off by one would show. In
    // a value packet the first byte picks the currency: 0 marks mall and shop, 1 the shop alone, 3
    // and 11 neither.
    struct Case {
        const char* what;
        uint8_t cmd;
        std::vector<uint8_t> payload;
        bool ranks, mall, shop;
    } cases[] = {
        {"flag 18", CMD_ONE_FLAG, Bytes().u16(18).i32(1), false, false, false},
        {"flag 19", CMD_ONE_FLAG, Bytes().u16(19).i32(1), true, false, false},
        {"flag 20", CMD_ONE_FLAG, Bytes().u16(20).i32(1), false, false, false},
        {"flag 30", CMD_ONE_FLAG, Bytes().u16(30).i32(1), false, false, false},
        {"flag 31", CMD_ONE_FLAG, Bytes().u16(31).i32(1), true, false, false},
        {"flag 32", CMD_ONE_FLAG, Bytes().u16(32).i32(1), false, false, false},
        {"diamonds", CMD_VALUE, Bytes().u8(0).u32(300), false, true, true},
        {"gold", CMD_VALUE, Bytes().u8(1).u32(9000), false, false, true},
        {"experience", CMD_VALUE, Bytes().u8(3).u32(5), false, false, false},
        {"bound diamonds", CMD_VALUE, Bytes().u8(11).u32(5), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing in the loop consumes the marks, so one left from the case before would look like
        // a result of this one.
        ranks->byDirty = mall->byDirty = shop->byDirty = 0;
        EXPECT_EQ(Send(c.cmd, c.payload), 1);
        EXPECT_EQ(ranks->byDirty, c.ranks ? 1 : 0);
        EXPECT_EQ(mall->byDirty, c.mall ? 1 : 0);
        EXPECT_EQ(shop->byDirty, c.shop ? 1 : 0);
    }
    // Read after the whole table: the experience and bound diamond packets came later, each with a
    // 5, and must not have landed in either currency.
    EXPECT_EQ(player->rmb, 300u);
    EXPECT_EQ(player->money, 9000u);
}

TEST_F(PlayerWindowsTest, TheLifeSkillShowsItsVigorOnTheCraftingWindow) {
    MakeSkillMenu* craft = pMainMenu->pMakeSkillMenu;
    DComponent* vigor = pMainInterface->GetComponent("zhizuo1", "sx");
    ASSERT_TRUE(craft && vigor);
    EXPECT_EQ(Send(CMD_LIFE_SKILL, Bytes().u8(5).u32(37)), 1);
    EXPECT_EQ(player->lifeSkill, 5);
    // The part before the slash is the 37 from the packet; the maximum is asked from the window,
    // so the test does not depend on its value.
    EXPECT_STREQ(vigor->szCaption, ("37/" + std::to_string(craft->GetPowerMax())).c_str());
}

TEST_F(PlayerWindowsTest, ACountryChangeClosesTheBagAndWaitsForTheReturn) {
    BagMenu* bag = pMainMenu->pBagMenu;
    ASSERT_TRUE(bag && bag->pForm);
    // The closed bag goes first, to show that the packet is handled the same when there is nothing
    // to close.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) bag->Open(1);
        EXPECT_EQ(Send(CMD_COUNTRY_CHANGE, {}), 1);
        EXPECT_FALSE(bag->pForm->bOpened);
        EXPECT_NE(player->backLoginTick, 0u);
        // Cleared so that the second round proves its own packet set the tick.
        player->backLoginTick = 0;
    }
}

TEST_F(PlayerWindowsTest, EmptyingTheRecordResetsThePetModeReportAndTheListsScroll) {
    AutoMenu* autoPlay = pMainMenu->pAutoMenu;
    CCtrlFrame* bagList = pMainMenu->pBagMenu->pFrame;
    LoginAwardMenu* logins = pMainMenu->pLoginAwardMenu;
    // Ends as null if the window or its form is absent, so the assertion below stops the test
    // before the pointer is used.
    CCtrlFrame* loginList = logins && logins->pForm ? logins->pForm->pFrame : nullptr;
    ASSERT_TRUE(bagList && loginList);
    // All of these are moved off their reset values first; otherwise the checks after the call
    // would hold without any reset.
    autoPlay->bPetStateRq = false;
    bagList->nScrollPos = 480;
    loginList->nScrollPos = 212;
    loginList->nMoveY = 90;
    player->starLv = 12;
    // The link question answered with "stay": the record empties and the reconnect model
    // takes over.
    player->noReconnect = 0;
    // The callback is called directly with the answer 0. With noReconnect at 0 it empties the
    // record and starts the model, and it leaves noReconnect at 1.
    UserData::fun_cbBackLogin(player, 0);
    ASSERT_TRUE(theReconnectModel.GetModelWorked());
    EXPECT_TRUE(autoPlay->bPetStateRq);
    EXPECT_EQ(bagList->nScrollPos, 0);
    EXPECT_EQ(loginList->nScrollPos, 0);
    EXPECT_EQ(loginList->nMoveY, 0);
    EXPECT_EQ(player->starLv, 0);
    EXPECT_EQ(player->noReconnect, 1);
}

TEST_F(PlayerWindowsTest, PetAndMountQuestionsLeadToTheMallAndToTheRecharge) {
    DForm* mall = pMainMenu->pMallMenu->pForm;
    DForm* recharge = pMainMenu->pRechargeMenu->pForm;
    ASSERT_TRUE(mall && recharge);
    // A healthy pet first (the higher level sorts first), then one whose life is used up, and
    // a mount with potential points to cultivate.
    Bytes pets;
    pets.u32(2);
    // The number paired with each id is the life left, and it also picks the level: 32 gets level
    // 2 and 31 gets level 1. On the wire 31 comes first, but sorting puts 32 ahead. The requests
    // below name pets by 1 and 2 rather than by id, so they rely on that order.
    for (const auto& pet : {std::make_pair(31u, 0), std::make_pair(32u, 100)}) {
        pets.u32(7).u32(pet.first).text("pet", 20).i32(100).u8(0).u8(pet.second ? 2 : 1).u8(0).i32(0).i32(50);
        pets.i32(pet.second);
        for (int i = 0; i < 6; ++i) pets.i32(0);
        for (int i = 0; i < 6; ++i) pets.u16(0);
        for (int i = 0; i < 6; ++i) pets.u8(0);
    }
    Feed(player->slaveCenter, SlavePacket::kGroup, SlavePacket::CMD_LIST, pets);
    Bytes horses;
    horses.u32(1).u32(7).u32(41).text("horse", 20).i32(900).u8(0).u8(1).i32(0).i32(0);
    for (int i = 0; i < 6; ++i) horses.i32(0);
    horses.i32(50);
    Feed(player->horseCenter, SlavePacket::kGroup, SlavePacket::CMD_HORSE_LIST, horses);
    player->slaveCenter->Update();
    player->horseCenter->Update();
    player->money = 20000;
    // With no diamonds, the requests that cost diamonds run into the recharge question.
    player->rmb = 0;
    struct Case {
        const char* what;
        // The requests are stored as callables so that each runs inside the loop, after the
        // windows are closed, and not while the table is being built.
        std::function<int()> request;
        // Answer 1 follows the offer to the mall or the recharge; answer 0 must open neither of
        // them.
        int answer;
        bool mall, recharge;
    } cases[] = {
        {"summon for diamonds, recharge", [&] { return player->slaveCenter->RequestGetPet(2); }, 1, false, true},
        {"summon for diamonds, back", [&] { return player->slaveCenter->RequestGetPet(2); }, 0, false, false},
        {"pet life, mall", [&] { return player->slaveCenter->RequestActiveSlave(2); }, 1, true, false},
        {"skill book, mall", [&] { return player->slaveCenter->RequestLearnSkill(1, 999); }, 1, true, false},
        {"skill book, activities", [&] { return player->slaveCenter->RequestLearnSkill(1, 999); }, 0, false, false},
        {"cultivation for diamonds, recharge", [&] { return player->horseCenter->RequestCultivateHorse(1, 1); }, 1,
         false, true},
        {"cultivation for diamonds, back", [&] { return player->horseCenter->RequestCultivateHorse(1, 1); }, 0, false,
         false},
        {"cultivation stones, mall", [&] { return player->horseCenter->RequestCultivateHorse(1, 0); }, 1, true, false},
        {"feed, mall", [&] { return player->horseCenter->RequestFeedHorse(1, false, 1); }, 1, true, false},
        {"feed, activities", [&] { return player->horseCenter->RequestFeedHorse(1, false, 1); }, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A window opened by an earlier case would still be open and count for this one.
        mall->Close();
        recharge->Close();
        // A return of 0 goes with a question left waiting; Answer then has to find it, or the test
        // stops.
        EXPECT_EQ(c.request(), 0);
        ASSERT_TRUE(Answer(c.answer));
        EXPECT_EQ(mall->bOpened, c.mall);
        EXPECT_EQ(recharge->bOpened, c.recharge);
    }
    EXPECT_TRUE(Sent(SlavePacket::kGroup).empty()) << "every request waited for its question";
}

TEST_F(PlayerWindowsTest, SummonResultsFillTheResultWindow) {
    // A pet table of its own with kinds 1001 to 1004.
    std::ofstream(dir.path() + "/SlaveBase.txt") << "[1001]\nquality=1\n[1002]\nquality=2\n[1003]\n[1004]\n";
    SlaveBaseCfg kinds;
    LoadTable(kinds, dir.path(), "SlaveBase.txt");
    DForm* result = pMainInterface->GetDForm("cwhuode");
    ASSERT_NE(result, nullptr);
    // A name the form lacks counts as not visible.
    const auto visible = [&](const char* name) {
        DComponent* c = result->GetComponent(name);
        return c && c->bVisible;
    };
    // Kind 0 is the failed summon: the packet is still handled, but it gives a tip and no window.
    EXPECT_EQ(Feed(player->slaveCenter, SlavePacket::kGroup, SlavePacket::CMD_GET_ONE, Bytes().i32(0)), 1);
    EXPECT_EQ(LastTip(), GbkText("获得宠物失败～"));
    EXPECT_FALSE(result->bOpened);
    Feed(player->slaveCenter, SlavePacket::kGroup, SlavePacket::CMD_GET_ONE, Bytes().i32(1001));
    EXPECT_TRUE(result->bOpened);
    // A single summon has a cell of its own, gezi11, while ten summons use gezi1 to gezi10; each
    // layout hides the other's cells.
    EXPECT_TRUE(visible("gezi11"));
    EXPECT_FALSE(visible("gezi1"));
    result->Close();
    // Ten summons: the kinds the pet table lacks are left out.
    Bytes ten;
    // Odd places carry 999, which the table lacks. Even places give 1001, 1002, 1003, 1004 and, at
    // i = 8, 1001 again because 4 % 4 is 0. That makes five known kinds, one of them twice.
    for (int i = 0; i < 10; ++i) ten.i32(i % 2 ? 999 : 1001 + i / 2 % 4);
    // Ten kinds take 40 bytes, so 39 is one short. The cut is made on a copy, as the full packet
    // is needed next.
    Feed(player->slaveCenter, SlavePacket::kGroup, SlavePacket::CMD_GET_TEN, Bytes(ten).cut(39));
    EXPECT_FALSE(result->bOpened) << "a short packet shows nothing";
    Feed(player->slaveCenter, SlavePacket::kGroup, SlavePacket::CMD_GET_TEN, ten);
    EXPECT_TRUE(result->bOpened);
    EXPECT_FALSE(visible("gezi11"));
    char cell[16];
    for (int k = 1; k <= 10; ++k) {
        std::snprintf(cell, sizeof cell, "gezi%d", k);
        // The known kinds alternate with unknown ones in the packet but must fill cells 1 to 5
        // without gaps.
        EXPECT_EQ(visible(cell), k <= 5) << cell;
    }
}

TEST_F(PlayerWindowsTest, TheSkillPointButtonShowsAfterARiseFromLevel8WithAMapObject) {
    DComponent* up = pMainInterface->GetComponent("map", "up");
    ASSERT_NE(up, nullptr);
    MapControl* prevMap = g_pMapCenter;
    MapControl map;
    MapAIObj me;
    // The global now points at a local object, so it has to be put back before the test returns.
    g_pMapCenter = &map;
    struct Case {
        const char* what;
        uint8_t from, to;
        bool object;
        // The button's visibility before the packet and the one expected after it. From 7 to 8 a
        // visible button is hidden, and from 8 to 9 a hidden one appears, but only with a map
        // object. An equal or lower level leaves the button as it was, which is why those rows
        // start with the value they expect.
        bool before, after;
    } cases[] = {
        {"7 to 8", 7, 8, true, true, false},
        {"8 to 9", 8, 9, true, false, true},
        {"8 to 9 on a loading screen", 8, 9, false, false, false},
        {"9 again", 9, 9, true, false, false},
        {"down from 12", 12, 11, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map.myObj = c.object ? &me : nullptr;
        player->level = c.from;
        up->SetVisible(c.before);
        EXPECT_EQ(Send(CMD_VALUE, Bytes().u8(VAL_LEVEL).u32(c.to)), 1);
        EXPECT_EQ(player->level, c.to);
        EXPECT_EQ(up->bVisible, c.after);
    }
    // Locals are destroyed in reverse order, so me goes before map; clearing the pointer keeps map
    // from holding a dead object.
    map.myObj = nullptr;
    g_pMapCenter = prevMap;
}

} // namespace
