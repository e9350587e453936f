/*
 * Drives AutoMenu through its controls, the player record and a map, then checks the options it
 * stores and the requests that reach the loopback server. A test usually sets state, advances the
 * fixture's clock and calls Update, which compares the controls with the stored options and then
 * acts; the fight tests call RunAuto directly and read g_pMapCommand instead. Options live in
 * UserDefaults, partly under device keys and partly under keys that contain the player's uin, so
 * the fixture clears them around each test. The time limits are tested on both sides of their
 * boundary, which makes the order of rows in a case table matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ItemWindowFixture.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "data/SkillConfig.h"
#include "engine/storage/UserDefaults.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/SlaveCCenter.h"
#include "support/GbkText.h"
#include "support/QuestionBox.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlFrame.h"
#include "ui/CCtrlSlide.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/CastMenu.h"
#include "windows/hud/ChooseAutoDrug.h"
#include "windows/hud/MyMessageBox.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObj.h"
#include "world/MapObjManager.h"
#include "world/MapSprObj.h"

namespace {

// Settings shared by the characters on a device. A key missing from this list would keep its value
// into the next test and spoil the checks of default values.
const char* const kDeviceKeys[] = {"set_hpid",        "set_mpid",    "set_pethpid", "set_hp",         "set_mp",
                                   "set_pethp",       "set_autoteam", "set_autorecover", "set_nowhite", "set_noblue",
                                   "set_nodrug",      "set_nomaterial", "set_autoatk", "set_autoatkb", "set_autoflw"};
// Patterns for the settings kept per character; %u takes the player's uin, so character 7 stores
// its buy option under set_autobuy_7.
const char* const kCharKeys[] = {"set_autobuy_%u", "set_autofix_%u", "set_autoskill_%u", "set_lockplayer_%u"};
// The uins whose keys ClearKeys removes. A test that stores options under another uin has to add
// it here.
constexpr unsigned kUins[] = {0, 7, 8};

// The auto-play object over the client's forms, with potions in the item table, a player on
// a map of its own and a loopback server for the requests.
class AutoMenuTest : public ItemWindowFixture {
protected:
    // The potions have type 6, and usetype tells their kind: 1 health, 2 mana, 5 pet health. The
    // level gaps matter to the replacement test: 30002 needs level 30, 30020 needs 80, and there
    // is no 30019 at all.
    const char* Items() override {
        return "[30001]\nname=Red\ntype=6\nusetype=1\nlv=1\nnum=20\nFlag=111111111111\n"
               "[30002]\nname=BigRed\ntype=6\nusetype=1\nlv=30\nnum=20\nFlag=111111111111\n"
               "[30003]\nname=Pink\ntype=6\nusetype=1\nlv=1\nnum=20\nFlag=111111111111\n"
               "[30004]\nname=Blue\ntype=6\nusetype=2\nlv=1\nnum=20\nFlag=111111111111\n"
               "[30012]\nname=Green\ntype=6\nusetype=5\nlv=1\nnum=20\nFlag=111111111111\n"
               "[30020]\nname=Gold\ntype=6\nusetype=1\nlv=80\nnum=20\nFlag=111111111111\n"
               "[100]\nname=Blade\ntype=2\nslot=0\ndura=100\nFlag=111111111111\n";
    }
    static void ClearKeys() {
        engine::UserDefaults* store = engine::UserDefaults::getInstance();
        for (const char* k : kDeviceKeys) store->removeKey(k);
        for (const char* k : kCharKeys)
            for (unsigned uin : kUins) {
                // The longest pattern has 15 characters before the number and a 32-bit uin has at
                // most 10 digits, so 26 bytes with the terminator would do.
                char key[48];
                snprintf(key, sizeof key, k, uin);
                store->removeKey(key);
            }
        store->flush();
    }
    void SetUp() override {
        // The keys go before the base fixture runs, so an AutoMenu constructed from here on starts
        // with defaults and not with what an earlier run left in the store.
        ClearKeys();
        ItemWindowFixture::SetUp();
        // Shop 0 sells the health potion 30001 for 10 and lists the mana potion 30004 at price 0.
        // The auto-buy test depends on both prices.
        Write("autoshop.txt", "[0]\nitemcount=2\nitemid1=30001\nitemprice1=10\nitemid2=30004\nitemprice2=0\n");
        LoadTable(*shops, tables.path(), "autoshop.txt");
        a = menu->pAutoMenu;
        map.reset(new MapControl());
        g_pMapCenter = map.get();
        own.kind = MAPOBJ_PLAYER;
        own.id = 7;
        own.camp = 1;
        // With a maximum of 1000 here and for mana below, the default threshold of 60 percent
        // falls at exactly 600 points.
        own.maxHp = own.hp = 1000;
        own.x = 2000;
        own.y = 2000;
        map->myObj = &own;
        map->mapId = 60;
        player->uin = 7;
        player->maxMp = player->mp = 1000;
        player->money = 1000;
        // Must follow the uin assignment, because the names of the personal keys are built from
        // it.
        a->LoadPersonalCfg();
    }
    void TearDown() override {
        // Tests point this and map->selected at their own local objects, which no longer exist
        // when TearDown runs. Both pointers are cleared before anything else is torn down.
        player->slaveCenter->pActive = nullptr;
        map->selected = nullptr;
        // The player's object is a member of the fixture, so the map lets go of it before the map
        // itself is destroyed.
        map->myObj = nullptr;
        map.reset();
        g_pMapCenter = nullptr;
        ItemWindowFixture::TearDown();
        ClearKeys();
    }
    std::string Asked() { return QuestionText(); }
    // Dismisses the question without answering it: the callback is cleared first, so closing the
    // box has nothing left to run.
    void Answered() {
        if (menu->pMessageBox) menu->pMessageBox->pfnCallback = nullptr;
        menu->CloseMessageBox();
    }
    // Keeps the packets of one group and command and strips those two bytes, leaving the body.
    // Sent() hands over what has arrived since the previous call, so packets that do not match are
    // dropped too, and a second call right away finds nothing.
    std::vector<std::vector<uint8_t>> SentOf(uint8_t group, uint8_t cmd) {
        std::vector<std::vector<uint8_t>> out;
        for (auto& r : Sent())
            if (r[0] == group && r[1] == cmd) out.push_back(std::vector<uint8_t>(r.begin() + 2, r.end()));
        return out;
    }
    // Builds a packet body of 32-bit values, lowest byte first: 30001 is 0x7531 and becomes 31 75
    // 00 00.
    static std::vector<uint8_t> U32s(std::initializer_list<uint32_t> values) {
        std::vector<uint8_t> out;
        for (uint32_t v : values)
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
        return out;
    }

    AutoMenu* a = nullptr;
    std::unique_ptr<MapControl> map;
    MapAIObj own;
};

}  // namespace

TEST_F(AutoMenuTest, AFirstStartHasTheDefaultOfEveryKey) {
    // A second object beside the one in the menu; its values come from construction alone, with
    // the store emptied in SetUp.
    AutoMenu fresh;
    EXPECT_EQ(fresh.nHpDrug, 30001);
    EXPECT_EQ(fresh.nMpDrug, 30004);
    EXPECT_EQ(fresh.nPetHpDrug, 30012);
    EXPECT_EQ(fresh.nHpPer, 60);
    EXPECT_EQ(fresh.nMpPer, 60);
    EXPECT_EQ(fresh.nPetHpPer, 60);
    EXPECT_TRUE(fresh.bAutoTeam);
    EXPECT_FALSE(fresh.bAutoRecover);
    for (bool option : fresh.bOption) EXPECT_FALSE(option);
    EXPECT_FALSE(fresh.bPetMode[0]);
    EXPECT_TRUE(fresh.bPetMode[1]);
    EXPECT_FALSE(fresh.bPetMode[2]);
    EXPECT_FALSE(fresh.bAutoBuy || fresh.bAutoFix || fresh.bAutoSkill || fresh.bLockPlayer);
    EXPECT_EQ(fresh.pHpSlide->GetSlide(), 60);
    EXPECT_TRUE(fresh.pTeamCheck->GetCheck());
    EXPECT_TRUE(fresh.pPetCheck[1]->GetCheck());
    EXPECT_TRUE(fresh.bPetStateRq);
    EXPECT_FALSE(fresh.bActive);
    // The per-character keys of a character never seen on this device are all off.
    fresh.LoadPersonalCfg();
    EXPECT_FALSE(fresh.bAutoBuy || fresh.bAutoFix || fresh.bAutoSkill || fresh.bLockPlayer);
    // A changed control is stored under its key.
    fresh.pHpSlide->SetSlide(35);
    fresh.pTeamCheck->SetCheck(false);
    // Compares the controls with the values held and writes the differences. Moving the slider or
    // the tick alone is not what the test relies on for saving.
    fresh.CheckSaveCfg();
    // The fallbacks passed here, 0 and true, are the opposite of what is expected, so a key that
    // was never written fails the check.
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey("set_hp", 0), 35);
    EXPECT_FALSE(engine::UserDefaults::getInstance()->getBoolForKey("set_autoteam", true));
}

// The client's own item table holds the potions a first start names: each slot of the window
// shows its potion's picture and bag count, and its picker lists it under its own name.
TEST_F(AutoMenuTest, AFirstStartShowsTheTreesOwnPotionOfEachKind) {
    ItemConfig tree;
    tree.LoadFile("cfg/itemcfg.txt");
    struct Case {
        const char* form;
        const char* icon;
        int id;
        int use;  // the potion kind: 1 health, 2 mana, 5 pet health
        const char* name;
        int count;
    } cases[] = {{"gauji", "icon1", a->nHpDrug, 1, "生命药水", 20},
                 {"gauji", "icon2", a->nMpDrug, 2, "魔法药水", 12},
                 {"guaji3", "icon", a->nPetHpDrug, 5, "宠物药水", 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ItemExBase* b = tree.GetItemBase(uint16_t(k.id));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->type, 6);
        EXPECT_EQ(b->useKind, k.use);
        EXPECT_LE(b->level, 1);
        EXPECT_EQ(b->name, GbkText(k.name));
        // The kind is added to 60 for the item index and also picks the bag cell, giving indexes
        // 61, 62 and 65 that cannot collide.
        Give(60 + k.use, k.id, k.count, 0, k.use);
    }
    Form("gauji")->Open(1);
    Form("guaji3")->Open(1);
    a->Update();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DComponent* icon = Comp(k.form, k.icon);
        EXPECT_STREQ(icon->szSprName, ("item/" + std::to_string(k.id) + ".png").c_str());
        EXPECT_STREQ(icon->szCaption, std::to_string(k.count).c_str());
        Click(k.form, k.icon);
        ASSERT_TRUE(Form("xuanyw")->bOpened);
        // All three potions are in the bag by now, so a count of one shows that the picker filters
        // by the kind of the slot that was clicked.
        ASSERT_EQ(menu->pChooseAutoDrug->pListItems->nCount, 1);
        EXPECT_STREQ(Form("xuanyw")->pFrame->GetFPComp(0, "name")->szCaption, GbkText(k.name).c_str());
        Form("xuanyw")->Close();
    }
    items->ClearItems();  // before the table their bases come from goes
}

TEST_F(AutoMenuTest, TheVipGateTakesAChangeBackWithItsQuestion) {
    const std::string vipAsk = GbkText("Vip等级不足，是否升级Vip等级?");
    player->vipLvl = 0;
    // Only the control changes here. Update notices that it differs from bAutoBuy, finds no right
    // to the option, and restores the tick while asking the question.
    a->pBuyCheck->SetCheck(true);
    a->Update();
    EXPECT_FALSE(a->pBuyCheck->GetCheck());
    EXPECT_FALSE(a->bAutoBuy);
    EXPECT_EQ(Asked(), vipAsk);
    Answered();
    // Unticking a stored tick without the right asks as well; the value becomes false.
    a->bAutoFix = true;
    a->pFixCheck->SetCheck(false);
    a->Update();
    EXPECT_EQ(Asked(), vipAsk);
    EXPECT_FALSE(a->bAutoFix);
    Answered();
    // The server grants the buy option: it is ticked, stays, and the other two change freely.
    PacketCopy grant(50, 112, {});
    // The grant has an empty body; its arrival is the whole message. The following Update shows
    // its effect on both the tick and the stored value.
    player->PacketProcess(grant.packet);
    a->Update();
    EXPECT_TRUE(a->pBuyCheck->GetCheck());
    EXPECT_TRUE(a->bAutoBuy);
    a->pSkillCheck->SetCheck(true);
    a->Update();
    EXPECT_TRUE(a->bAutoSkill);
    // This works because Answered set the callback to null earlier; a new question would have put
    // one back.
    EXPECT_EQ(menu->pMessageBox->pfnCallback, nullptr);  // no question this time
}

TEST_F(AutoMenuTest, TwoCharactersOnOneDeviceKeepTheirOwnOptions) {
    // Sets the grant directly, so the VIP question does not take the ticks back and Update stores
    // them for character 7.
    a->bVipGrant = true;
    a->pBuyCheck->SetCheck(true);
    a->pLockCheck->SetCheck(true);
    a->Update();
    // Changing the uin changes the key names, so the load reads set_autobuy_8 and its siblings,
    // which do not exist and read as off. Going back to 7 then proves that the values came from
    // the store and not from memory.
    player->uin = 8;
    a->LoadPersonalCfg();
    EXPECT_FALSE(a->bAutoBuy);
    EXPECT_FALSE(a->pBuyCheck->GetCheck());
    EXPECT_FALSE(a->bLockPlayer);
    player->uin = 7;
    a->LoadPersonalCfg();
    EXPECT_TRUE(a->bAutoBuy);
    EXPECT_TRUE(a->bLockPlayer);
}

TEST_F(AutoMenuTest, APetModeChangeSendsEveryModeSetThenTheNewOne) {
    Connect();
    SlaveCData pet;
    pet.id = 99;
    // Mode requests concern the active pet, so one is set before the first Update.
    player->slaveCenter->pActive = &pet;
    a->Update();  // the first request after entry: defend
    EXPECT_EQ(SentOf(50, 86), (std::vector<std::vector<uint8_t>>{{1}}));
    a->Update();
    EXPECT_TRUE(SentOf(50, 86).empty());
    a->pPetCheck[2]->SetCheck(true);  // follow while defend is on
    a->Update();
    EXPECT_FALSE(a->pPetCheck[1]->GetCheck());
    EXPECT_TRUE(engine::UserDefaults::getInstance()->getBoolForKey("set_autoflw", false));
    // Ticking follow clears the defend box, but defend's own value is still set during this pass,
    // so both modes go out: 1 for defend, then 3 for follow. The next Update takes in the cleared
    // box and sends 3 alone.
    EXPECT_EQ(SentOf(50, 86), (std::vector<std::vector<uint8_t>>{{1}, {3}}));
    a->Update();
    EXPECT_FALSE(engine::UserDefaults::getInstance()->getBoolForKey("set_autoatkb", true));
    EXPECT_EQ(SentOf(50, 86), (std::vector<std::vector<uint8_t>>{{3}}));
    a->pPetCheck[2]->SetCheck(false);  // no mode left: nothing is sent
    a->Update();
    EXPECT_TRUE(SentOf(50, 86).empty());
    // No request is left pending. The flag starts as true, which is what made the first Update
    // send the mode without any change.
    EXPECT_FALSE(a->bPetStateRq);
}

TEST_F(AutoMenuTest, TheHealthPotionIsDrunkBelowTheThresholdAtMostEveryHalfSecond) {
    Connect();
    Give(21, 30001, 5);
    struct Case {
        int hp;
        uint32_t after;  // ms since the last potion
        bool drinks;
    } cases[] = {{600, 1000, false}, {590, 1000, true}, {590, 499, false}, {590, 1, true}, {1000, 1000, false}};
    // The clock runs on from row to row. 600 of 1000 is exactly 60 percent and does not count as
    // below; 590 does. After the drink in the second row, 499 ms is too soon, and 1 ms more makes
    // the 500 that allows the next one.
    for (const Case& k : cases) {
        clock.advanceMs(k.after);
        own.hp = k.hp;
        a->Update();
        const auto used = SentOf(53, 0);
        EXPECT_EQ(used.size(), k.drinks ? 1u : 0u) << k.hp << " after " << k.after;
        if (k.drinks && !used.empty()) {
            // The request names the item by its index in the bag, 21, not by its table id 30001.
            EXPECT_EQ(used[0], U32s({21}));
        }
    }
    // Dead: nothing.
    own.hp = 0;
    // A full second passes first, so the half-second wait cannot be the reason that nothing is
    // sent.
    clock.advanceMs(1000);
    a->Update();
    EXPECT_TRUE(SentOf(53, 0).empty());
}

TEST_F(AutoMenuTest, APotionAboveTheLevelStepsDownOrIsReplacedFromTheBag) {
    player->level = 25;
    a->nHpDrug = 30002;  // level 30: 30001 below it is a health potion
    // The first argument is the potion kind. Level 30 is above the player's 25, so the id goes
    // down by one to 30001, which is level 1 and of the same kind.
    a->AutoSwitchDrug(1, 30002);
    EXPECT_EQ(a->nHpDrug, 30001);
    // The replacement is saved at once; no Update or CheckSaveCfg runs in between.
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey("set_hpid", 0), 30001);
    // 30020 is level 80 and 30019 no potion: with none of 30020 left the bag's first usable one.
    Give(31, 30002, 1, 0, 1);
    // 30002 lies in an earlier cell but needs level 30, so the search through the bag has to pass
    // over it to reach 30003.
    Give(32, 30003, 1, 0, 2);
    a->nHpDrug = 30020;
    a->AutoSwitchDrug(1, 30020);
    EXPECT_EQ(a->nHpDrug, 30003);
}

TEST_F(AutoMenuTest, TheRotationMovesOnOneSlotPerSkillUsed) {
    const int skill[3] = {101, 102, 201};
    const int slot[3] = {0, 2, 4};  // shown as 1, 3 and 5
    for (int i = 0; i < 3; ++i) player->skillCenter->SetActSkill(uint16_t(skill[i]), 1, uint8_t(slot[i]), 0);
    MapAIObj foe;
    foe.kind = MAPOBJ_MONSTER;
    foe.id = 40;
    foe.camp = 2;
    foe.maxHp = foe.hp = 100;
    foe.x = 2050;
    foe.y = 2000;
    MapSprObj view;
    view.obj = &foe;
    // The target is a local object on the stack, wrapped in a view the way the map holds its
    // selection. It belongs to camp 2 while the player is in camp 1.
    map->selected = &view;
    a->bActive = true;
    std::vector<int> used;
    for (int step = 0; step < 10; ++step) {
        // Lifts the one-second hold after a skill, so each call of the loop may use the next one.
        player->skillTick = 0;
        a->RunAuto();
        used.push_back(g_pMapCommand->skillId);
    }
    // The position advances by one per use, and an empty slot gives the next filled one. The list
    // fits seven positions: 0 gives 101, 1 and 2 give 102, 3 and 4 give 201, 5 and 6 wrap round to
    // 101, then 0, 1 and 2 follow again.
    EXPECT_EQ(used, (std::vector<int>{101, 102, 102, 201, 201, 101, 101, 101, 102, 102}));
    // A skill command under a second old holds the loop.
    player->skillTick = xnGetTickCount();
    // Cleared so that a skill issued during the hold would show up as a nonzero id.
    g_pMapCommand->skillId = 0;
    clock.advanceMs(999);
    a->RunAuto();
    EXPECT_EQ(g_pMapCommand->skillId, 0);
    g_pMapCommand->Reset(false);
    map->selected = nullptr;
}

TEST_F(AutoMenuTest, AutoBuyBuysWhatTheGoldCoversAndSkipsFreeLines) {
    Connect();
    a->bVipGrant = true;
    a->pBuyCheck->SetCheck(true);
    // An id of 0 switches a kind off, leaving the health potion as the only thing to buy.
    a->nMpDrug = 0;
    a->nPetHpDrug = 0;
    a->SwitchActive(true, 0, 0);
    struct Case {
        uint32_t gold;
        std::vector<std::vector<uint8_t>> sent;
    } cases[] = {
        {25, {U32s({0, 30001, 2})}},
        {200, {U32s({0, 30001, 10})}},
        {5, {U32s({0, 30001, 0})}},  // not one potion: the server is asked for none
    };
    // The count is the gold divided by the price of 10, at most 10: 25 gives 2, 200 would give 20
    // and is cut to 10, and 5 gives 0. Advancing 5001 ms makes each row due.
    for (const Case& k : cases) {
        player->money = k.gold;
        clock.advanceMs(5001);
        a->Update();
        EXPECT_EQ(SentOf(50, 77), k.sent) << k.gold;
    }
    // A shop line at price 0 asks for nothing.
    a->nHpDrug = 0;
    a->nMpDrug = 30004;
    clock.advanceMs(5001);
    a->Update();
    EXPECT_TRUE(SentOf(50, 77).empty());
    // One purchase holds the next back for 5 s.
    a->nMpDrug = 0;
    a->nHpDrug = 30001;
    player->money = 25;
    clock.advanceMs(4000);
    // The wait runs from the last pass that was due, even if it sent nothing. The pass over the
    // free line was 4000 ms ago, while the last actual request is already 9001 ms old.
    a->Update();
    EXPECT_TRUE(SentOf(50, 77).empty());
    a->SwitchActive(false, 0, 0);
}

TEST_F(AutoMenuTest, ThePickerKeepsItemIndexesAndTogglesItsChoice) {
    ChooseAutoDrug* picker = menu->pChooseAutoDrug;
    Give(41, 30001, 3, 0, 1);
    Give(42, 30003, 3, 0, 2);
    Give(43, 30004, 3, 0, 3);
    Click("gauji", "icon1");
    ASSERT_TRUE(Form("xuanyw")->bOpened);
    ASSERT_EQ(picker->pListItems->nCount, 2);  // the health potions only, by their indexes
    // The list stores item indexes cast to pointers, not addresses, so they must not be
    // dereferenced. The row of item 42 is looked up because the test does not depend on the list's
    // order.
    const int pink = picker->pListItems->pItems[0] == reinterpret_cast<void*>(intptr_t(42)) ? 0 : 1;
    picker->ChooseRow(pink);
    picker->ChooseRow(pink);  // again: no choice
    EXPECT_EQ(picker->pListChoose->nCount, 0);
    picker->ChooseRow(pink);
    picker->ChooseRow(5);  // no such row
    EXPECT_EQ(picker->pListChoose->nCount, 1);
    Click("xuanyw", "ok");
    EXPECT_FALSE(Form("xuanyw")->bOpened);
    // The list holds the index 42, but the setting takes the item's table id.
    EXPECT_EQ(a->nHpDrug, 30003);
    // With nothing of a kind in the bag the picker offers the walk to the seller instead.
    Click("guaji3", "icon");
    EXPECT_EQ(Asked(), GbkText("包里没有宠物药瓶，是否前往购买？"));
}

TEST_F(AutoMenuTest, TheIdentityPacketTicksTheCharactersOwnOptionsAsTheTargetSearchReadsThem) {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    store->setBoolForKey("set_lockplayer_7", true);
    store->setBoolForKey("set_autoskill_7", true);
    store->setBoolForKey("set_autobuy_8", true);
    // Delivers the identity packet for a uin and runs one Update. The test never calls
    // LoadPersonalCfg, so the options must follow the packet by themselves.
    auto identity = [&](uint32_t uin) {
        Bytes b;
        b.u32(uin).u8(1).u8(0).u8(1).text("Hero", 20);
        PacketCopy p(50, 0, b);
        player->PacketProcess(p.packet);
        a->Update();
    };
    struct Case {
        uint32_t uin;
        bool lock, skill, buy;
    } cases[] = {{7, true, true, false}, {8, false, false, true}, {7, true, true, false}};
    // Character 7 comes twice, to show that loading the options of 8 in between did not overwrite
    // those of 7.
    for (const Case& k : cases) {
        identity(k.uin);
        EXPECT_EQ(a->pLockCheck->GetCheck(), k.lock) << k.uin;
        EXPECT_EQ(a->bLockPlayer, k.lock) << k.uin;
        EXPECT_EQ(a->pSkillCheck->GetCheck(), k.skill) << k.uin;
        EXPECT_EQ(a->pBuyCheck->GetCheck(), k.buy) << k.uin;
    }
    // The box unticked by the player is what the target search reads from the store next.
    a->pLockCheck->SetCheck(false);
    a->Update();
    EXPECT_FALSE(store->getBoolForKey("set_lockplayer_7", true));
    a->pLockCheck->SetCheck(true);
    a->Update();
    EXPECT_TRUE(store->getBoolForKey("set_lockplayer_7", false));
}

TEST_F(AutoMenuTest, ThePetPotionWatchesThePetsOwnMapObjectWhileThePlayerLives) {
    Connect();
    Give(51, 30012, 5);
    SlaveCData pet;
    pet.id = 99;
    pet.mapObjId = 500;
    pet.level = 10;
    player->slaveCenter->pActive = &pet;
    // The record's id names another object at full health: only the pet's own object counts.
    auto* decoy = static_cast<MapAIObj*>(map->pets->AddMapObj(99, MAPOBJ_PET));
    decoy->maxHp = decoy->hp = 1000;
    // Registered under the pet's mapObjId of 500, this is the object whose health decides. If the
    // lookup used the record's id of 99, the decoy at full health would suppress the potion.
    auto* body = static_cast<MapAIObj*>(map->pets->AddMapObj(500, MAPOBJ_PET));
    body->maxHp = 1000;
    a->Update();  // the pet mode goes out first
    // Called only to empty the queue, so that the rows below start without earlier packets.
    SentOf(50, 86);
    struct Case {
        int petHp, ownHp;
        bool uses;
    } cases[] = {{600, 1000, false}, {599, 1000, true}, {599, 0, false}, {1000, 1000, false}};
    // 600 of 1000 is the threshold itself and uses nothing, 599 does. The third row keeps the pet
    // at 599 but the player is dead. A second between rows rules out the potion wait as a cause.
    for (const Case& k : cases) {
        body->hp = k.petHp;
        own.hp = k.ownHp;
        clock.advanceMs(1000);
        a->Update();
        const auto used = SentOf(53, 0);
        EXPECT_EQ(used.size(), k.uses ? 1u : 0u) << k.petHp << " / " << k.ownHp;
        if (k.uses && !used.empty()) {
            EXPECT_EQ(used[0], U32s({51}));
        }
    }
}

TEST_F(AutoMenuTest, TheManaPotionWaitsForThePlayerAliveAsTheHealthPotionDoes) {
    Connect();
    Give(61, 30004, 5);
    own.hp = own.maxHp;
    struct Case {
        int mp, hp;
        bool drinks;
    } cases[] = {{600, 1000, false}, {599, 1000, true}, {599, 0, false}, {599, 1, true}};
    // In the last row health 1 is below the health threshold too, but the bag holds only the mana
    // potion, so a single request is still right.
    for (const Case& k : cases) {
        player->mp = k.mp;
        own.hp = k.hp;
        clock.advanceMs(1000);
        a->Update();
        const auto used = SentOf(53, 0);
        EXPECT_EQ(used.size(), k.drinks ? 1u : 0u) << k.mp << " / " << k.hp;
        if (k.drinks && !used.empty()) {
            EXPECT_EQ(used[0], U32s({61}));
        }
    }
}

TEST_F(AutoMenuTest, AutoBuyTakesThePetPotionFromThePetShopWithItsCurrency) {
    Connect();
    a->bVipGrant = true;
    a->pBuyCheck->SetCheck(true);
    // The pet potion seller (shop 3) sells it for arena score.
    auto* line = new ShopItemCfg;
    line->shopId = 3;
    line->itemId = 30012;
    line->price = 20;
    line->currency = 1;
    ASSERT_NE(shops->GetCfg(3), nullptr);
    shops->GetCfg(3)->pListGoods->Add(line);
    a->nHpDrug = 0;
    a->nMpDrug = 0;
    a->SwitchActive(true, 0, 0);
    player->money = 45;
    clock.advanceMs(5001);
    a->Update();
    // The first value is the currency of the shop line, 1, and not the shop's id, which is 3. The
    // count is 45 / 20 = 2.
    EXPECT_EQ(SentOf(50, 77), (std::vector<std::vector<uint8_t>>{U32s({1, 30012, 2})}));
    // With the potion in the bag nothing is bought, however long ago the last purchase was.
    Give(71, 30012, 1);
    clock.advanceMs(5001);
    a->Update();
    EXPECT_TRUE(SentOf(50, 77).empty());
    a->SwitchActive(false, 0, 0);
}

TEST_F(AutoMenuTest, AutoRepairWaitsForABrokenPieceTheGoldAndItsFiveSeconds) {
    Connect();
    a->bVipGrant = true;
    a->pFixCheck->SetCheck(true);
    a->nHpDrug = a->nMpDrug = a->nPetHpDrug = 0;
    a->SwitchActive(true, 0, 0);
    Give(81, 100, 2, 31);  // worn, durability 2: not broken yet
    player->money = 100000;
    struct Case {
        int durability;
        uint32_t gold, after;
        size_t sent;
    } cases[] = {
        {2, 100000, 5001, 0},  // nothing needs repair
        {1, 7424, 5001, 0},    // 99 points at 75 gold: one short
        {1, 7425, 5001, 1},
        {1, 7425, 5000, 0},    // the last request is 5000 ms old
        {1, 7425, 1, 1},
    };
    // Repairing from 1 to the blade's 100 is 99 points at 75 gold, 7425 in all. Time adds up over
    // the last rows: 5000 ms after the request is still too early, 5001 is enough, so the wait
    // must be exceeded and not just reached.
    for (const Case& k : cases) {
        // Gold and clock are set before the record arrives, since the frame it triggers must
        // already see this row's values.
        player->money = k.gold;
        clock.advanceMs(k.after);
        Give(81, 100, k.durability, 31);  // the frame of the record's arrival runs the driver too
        a->Update();
        EXPECT_EQ(SentOf(50, 73).size(), k.sent) << k.durability << " " << k.gold << " " << k.after;
    }
    a->SwitchActive(false, 0, 0);
}

TEST_F(AutoMenuTest, EachCheckOfTheFightStepHoldsItBackOnItsOwn) {
    MapAIObj foe;
    foe.kind = MAPOBJ_MONSTER;
    foe.id = 41;
    foe.camp = 2;
    foe.maxHp = foe.hp = 100;
    foe.x = 2050;
    foe.y = 2000;
    MapSprObj view;
    view.obj = &foe;
    map->selected = &view;
    a->bActive = true;
    // One gate per reason to hold the attack back. The last two are the two sides of the
    // one-second hold after a skill.
    enum Gate { NONE, CAST, DIALOG, MANUAL_WALK, ATTACK_CD, STRIKE, SKILL_999, SKILL_1000 };
    struct Case {
        Gate gate;
        bool attacks;
    } cases[] = {{NONE, true},     {CAST, false},   {DIALOG, false},    {MANUAL_WALK, false},
                 {ATTACK_CD, false}, {STRIKE, false}, {SKILL_999, false}, {SKILL_1000, true}};
    for (const Case& k : cases) {
        g_pMapCommand->Reset(false);
        // Without this the target of an earlier row would pass for a new attack.
        g_pMapCommand->target = nullptr;
        switch (k.gate) {
        case CAST: menu->StartCast(3000, "", nullptr, nullptr, false); break;
        case DIALOG: Form("renwu")->Open(1); break;
        case MANUAL_WALK:
            // An object in motion without autoWalk counts as steered by the player, and the loop
            // must not take over.
            own.actState = 1;
            g_pMapCommand->autoWalk = 0;
            break;
        case ATTACK_CD: own.attackCdUntil = int32_t(xnGetTickCount() + 500); break;
        case STRIKE: Form("qieshuiguo")->Open(1); break;
        case SKILL_999:
        case SKILL_1000:
            player->skillTick = xnGetTickCount();
            clock.advanceMs(k.gate == SKILL_999 ? 999 : 1000);
            break;
        default: break;
        }
        a->RunAuto();
        EXPECT_EQ(g_pMapCommand->target == &foe, k.attacks) << int(k.gate);
        // Undo the gate for the next case.
        menu->pCastMenu->dwStartTick = 0;
        Form("renwu")->Close();
        Form("qieshuiguo")->Close();
        own.actState = 0;
        own.attackCdUntil = 0;
        player->skillTick = 0;
    }
    // The command may still point at the local target, so it is reset before that goes out of
    // scope.
    g_pMapCommand->Reset(false);
    map->selected = nullptr;
}
