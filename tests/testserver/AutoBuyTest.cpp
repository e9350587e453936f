/*
 * Exercises potion purchases from both ends: one test lets the auto-play window send the request
 * itself, the other sends hand-built payloads to reach the bounds. Both compare the server's purse
 * and stored bag with what the client ends up holding. The fixture saves a bag without health
 * potions before the role enters, so the first purchase starts from zero.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ClientWorldFixture.h"
#include "ItemGroup.h"
#include "MapGroup.h"
#include "PanelGroup.h"
#include "engine/storage/UserDefaults.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "support/TestClock.h"
#include "ui/CCtrlCheck.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/MapControl.h"

namespace {

constexpr uint8_t kPlayerGroup = 50, kAutoBuy = 77;

// Lays out each value as four bytes, lowest first: 30001 (0x7531) becomes 31 75 00 00 in hex.
// Three values make the 12-byte purchase request.
std::vector<uint8_t> u32s(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

// The auto-play window's potion purchases in the test world: a role without health potions
// in its bag, the village around it and the shops of the shipped tree.
class AutoBuyTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        pMainToopTip = new DToopTipCenter();
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        mapGroup = AddGroup<MapGroup>(false);  // stepped by hand
        AddGroup<MapGateGroup>(*mapGroup);
        // Kept in a member because PanelGroup takes both the map group and the item group by
        // reference; they have to exist before it is added.
        items = AddGroup<ItemGroup>(world->Purse(), world->Store());
        AddGroup<PanelGroup>(*mapGroup, *items);
        StartWorld();
        role = AddRole("buyer01", "Buyer", 20);
        std::map<int32_t, ItemGroup::Item> bag = ItemGroup::StartingBag();
        bag.erase(ItemGroup::kDrugIndex);  // the health potions
        // Must be saved before Enter, so that the role comes in with this bag.
        ASSERT_TRUE(world->Store().SaveBag(role.id, ItemGroup::Stored(bag)));
        MakeClient(true);
        pChar->MuliThreadInitCfg();
        // The mana potions show that the bag has reached the client; a missing health potion could
        // not, as it is also missing before the bag arrives.
        Enter("buyer01", role.id, [] {
            return g_pMapCenter->myObj != nullptr && pChar->itemCenter->GetItemCountByID(ItemGroup::kManaDrug, 1) > 0;
        });
        pMainMenu = new MainMenu();
    }
    void TearDown() override {
        // The menu goes while the client world still stands, the tip centre only after it: the
        // reverse of the order in SetUp.
        delete pMainMenu;
        pMainMenu = nullptr;
        ClientWorldFixture::TearDown();
        delete pMainToopTip;
        pMainToopTip = nullptr;
        engine::UserDefaults* keys = engine::UserDefaults::getInstance();
        // These settings are stored under the role's id and would outlive the test, so a later
        // role with the same id could pick them up.
        for (const char* k : {"set_autobuy_%u", "set_autofix_%u", "set_autoskill_%u", "set_lockplayer_%u"}) {
            char key[48];
            snprintf(key, sizeof key, k, unsigned(role.id));
            keys->removeKey(key);
        }
        keys->flush();
    }
    void Tick() override {
        pChar->Update();
        g_pMapCenter->Update();
    }
    // How many of an item the role's bag holds, as the store keeps it.
    int Stored(int32_t base) {
        // Sums over entries, since one item may lie in several places in the bag.
        std::vector<TestStore::BagItem> bag;
        EXPECT_TRUE(world->Store().FindBag(role.id, &bag));
        int n = 0;
        for (const TestStore::BagItem& it : bag)
            if (it.base == base) n += it.count;
        return n;
    }
    void SetGold(uint32_t gold) {
        // The purse is moved by the difference: from 1000 to 20 pays 980, from 0 to 19 adds 19,
        // and an equal amount changes nothing.
        RolePurse& purse = world->Purse();
        const uint32_t held = purse.Gold(role.id);
        if (held > gold) ASSERT_TRUE(purse.PayGold(role.id, held - gold));
        if (held < gold) purse.AddGold(role.id, gold - held);
    }

    TestClock clock;
    MapGroup* mapGroup = nullptr;
    ItemGroup* items = nullptr;
    TestStore::Role role;
};

TEST_F(AutoBuyTest, TheRunningWindowBuysTheMissingHealthPotionsWithTheGold) {
    AutoMenu* a = pMainMenu->pAutoMenu;
    a->LoadPersonalCfg();
    a->bVipGrant = true;
    a->pBuyCheck->SetCheck(true);
    a->nHpDrug = ItemGroup::kHealthDrug;
    ASSERT_EQ(pChar->money, 1000u);
    ASSERT_EQ(pChar->itemCenter->GetItemCountByID(ItemGroup::kHealthDrug, 1), 0);
    a->SwitchActive(true, 0, 0);
    // One millisecond past the buying interval, so the single Update below finds it elapsed.
    clock.advanceMs(AutoMenu::kBuyMs + 1);
    a->Update();
    // Switched off before the answer is awaited, so that the window asks for no second purchase.
    a->SwitchActive(false, 0, 0);
    // Ten at most, at shop 0's price of 10 gold.
    ASSERT_TRUE(Frames([] { return pChar->itemCenter->GetItemCountByID(ItemGroup::kHealthDrug, 1) == 10; }));
    // Ten potions at 10 gold take 100 of the 1000.
    ASSERT_TRUE(Frames([] { return pChar->money == 900u; }));
    EXPECT_EQ(Stored(ItemGroup::kHealthDrug), 10);
    EXPECT_EQ(world->Purse().Gold(role.id), 900u);
}

// At 10 gold each, 20 gold buys two and leaves 0, while 19 buys none rather than one. A count of
// 11 is cut to 10 and costs 100, and three pet potions at 20 leave 940. The short request is 11
// bytes, one less than the three values need.
TEST_F(AutoBuyTest, APurchaseIsPaidAtTheShopsPriceOrNotAtAll) {
    struct Case {
        const char* what;
        uint32_t gold;
        std::vector<uint8_t> payload;
        int32_t base;
        int bought;
        uint32_t left;
    } cases[] = {
        {"the gold at the price", 20, u32s({0, 30001, 2}), 30001, 2, 0},
        {"one below the price", 19, u32s({0, 30001, 2}), 30001, 0, 19},
        {"one above the price", 21, u32s({0, 30004, 2}), 30004, 2, 1},
        {"a count of 0", 1000, u32s({0, 30001, 0}), 30001, 0, 1000},
        {"the client's cap", 1000, u32s({0, 30001, 10}), 30001, 10, 900},
        {"one above the cap", 1000, u32s({0, 30001, 11}), 30001, 10, 900},
        {"the pet potion of shop 3", 1000, u32s({0, 30012, 3}), 30012, 3, 940},
        {"a currency the line does not take", 1000, u32s({1, 30001, 2}), 30001, 0, 1000},
        {"an item no auto-play shop sells", 1000, u32s({0, 10001, 1}), 10001, 0, 1000},
        {"a short request", 1000, std::vector<uint8_t>(11, 0), 30001, 0, 1000},
    };
    // The cases share one role and its bag grows from case to case, so gold is set anew each time
    // and the bag is compared with its count just before the request.
    for (const Case& k : cases) {
        SetGold(k.gold);
        const int before = Stored(k.base);
        Send(kPlayerGroup, kAutoBuy, k.payload);
        // A refused purchase changes nothing that could be waited for, so the request has to be
        // dealt with before the purse and the bag are read.
        Answered();
        EXPECT_EQ(world->Purse().Gold(role.id), k.left) << k.what;
        EXPECT_EQ(Stored(k.base), before + k.bought) << k.what;
        // The client hears of the purchase as bag records.
        EXPECT_TRUE(Frames([&] { return pChar->itemCenter->GetItemCountByID(k.base, 1) == before + k.bought; })) << k.what;
    }
}

}  // namespace
