#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "ActivityGroup.h"
#include "ClientWorldFixture.h"
#include "FortGroup.h"
#include "ItemGroup.h"
#include "ChatGroup.h"
#include "MapGroup.h"
#include "PayGroup.h"
#include "PetGroup.h"
#include "PlayerGroup.h"
#include "StoreKeeper.h"
#include "TeamGroup.h"
#include "core/GameScene.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "data/SkillConfig.h"
#include "data/TitleConfig.h"
#include "engine/base/Director.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/ReconnectModel.h"
#include "net/ZPacket.h"
#include "script/LuaEngine.h"
#include "core/xnList.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/ShopMenu.h"
#include "state/ACDegreeCenter.h"
#include "state/AmzDataManager.h"
#include "state/CAchievementCenter.h"
#include "state/FortCenter.h"
#include "windows/activity/WarRankMenu.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/TurntableCenter.h"
#include "state/WorldTestCenter.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "windows/trade/NASaleMenu.h"
#include "state/SlaveCCenter.h"
#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/HorseCCenter.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "support/LuaGlobal.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "data/MapViewConfig.h"
#include "world/MapControl.h"

namespace {

using AP = AccountPacket;

// Keeps the role lists of the test's own logins from the player record; the reconnect
// model answers its own while on.
struct RoleListWatch : PacketListener {
    int PacketProcess(ZPacket* p) override {
        return p->byGroup == AP::kGroup && p->byCmd == AP::CMD_ROLE_LIST && !theReconnectModel.GetModelWorked();
    }
};

} // namespace

// The player record of the shipped tree against the test server's game line: entering with
// a role, the packets a server sends on entry, the drop that the reconnect model repairs.
class PlayerEntryTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        // The map group steps only when a test says so: no packets of its own at odd moments.
        world->AddDefaultGroups(false);
        StartWorld();
        role = AddRole("walker01", "Walker", 3, 2);
        SetLoginAccount("walker01", "secret99");
        // No loader is called here: building the record loads the tables and scripts.
        MakeClient(true);
        runScene();
    }
    void TearDown() override {
        theReconnectModel.SetModelWorked(false);
        ClientWorldFixture::TearDown();
        SetLoginAccount(nullptr, nullptr);
    }
    // One frame of the game scene's order: packets, the record, the reconnect model.
    void Tick() override {
        pChar->Update();
        theReconnectModel.Update();
    }
    void Enter() {
        theReconnectModel.SetServerInfo("127.0.0.1", Port());
        Login("walker01", role.id);
        ASSERT_TRUE(Pump([&] { return pChar->enterTick != 0 && pChar->amzData->pListKind[1]->nCount >= 2; }));
    }

    TestStore::Role role;
    RoleListWatch watch;
};

TEST_F(PlayerEntryTest, EnteringFillsTheRecordFromTheServersEntryPackets) {
    EXPECT_EQ(pChar->tablesLoaded, 1);
    Enter();
    EXPECT_EQ(pChar->uin, role.id);
    EXPECT_STREQ(pChar->name, "Walker");
    EXPECT_EQ(pChar->job, 2);
    EXPECT_EQ(pChar->level, 3);
    EXPECT_EQ(pChar->money, 1000u);
    EXPECT_GT(pChar->GetScore(), 0);
    EXPECT_EQ(pChar->stats[PlayerPacket::kStatBodySkin], DefaultBodySkin(pChar->job, pChar->sex));
    EXPECT_EQ(pChar->flagCenter->GetSLimitF(0), 1);
    for (uint16_t id : {32, 62, 63}) EXPECT_EQ(pChar->flagCenter->mapFlag.count(id), 1u) << id;
    EXPECT_EQ(pChar->flagCenter->mapCoolDown.size(), 1u);
    EXPECT_NE(pChar->srvSec, 0);
    EXPECT_EQ(pChar->loginDays, 1u);
    // The skills are kept because the skill table was loaded with the record.
    ASSERT_NE(SkillConfig::GetInstance()->GetSkillBase(101), nullptr);
    // The mage's own first skills, none of the warrior's.
    EXPECT_NE(pChar->skillCenter->GetSkill(201), nullptr);
    EXPECT_NE(pChar->skillCenter->GetSkill(102), nullptr);
    EXPECT_EQ(pChar->skillCenter->GetSkill(101), nullptr);
    ASSERT_NE(pChar->amzData->GetAmzData(1, 1), nullptr);
    const int base = pChar->amzData->GetAmzData(1, 1)->GetVal(2);
    EXPECT_NE(ItemConfig::GetInstance()->GetItemBase(uint16_t(base)), nullptr);
    // The game scene follows the acceptance.
    ASSERT_NE(director()->getNextScene(), nullptr);
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getNextScene()), nullptr);

    // A hook of each of the three scripts.
    const int frames = LuaGlobal("updateFrames");
    pChar->Update();
    EXPECT_EQ(LuaGlobal("updateFrames"), frames + 1);
    // The world's greeting on entry, then one more script packet.
    EXPECT_TRUE(Pump([] { return LuaGlobal("scriptPackets") == 1; }));
    std::vector<uint8_t> script(PlayerPacket::kScriptValues + 4 * PlayerPacket::kScriptValueCount, 0);
    ASSERT_TRUE(Line()->Server().Send(PlayerPacket::kGroup, PlayerPacket::CMD_SCRIPT, script));
    EXPECT_TRUE(Pump([] { return LuaGlobal("scriptPackets") == 2; }));
    DForm* form = pMainInterface->GetDForm("npcchat");
    ASSERT_NE(form, nullptr);
    const int opens = LuaGlobal("formOpens");
    form->Open(1);
    EXPECT_EQ(LuaGlobal("formOpens"), opens + 1);
}

// Entry reports the honour the store keeps for the role, keeping the start for a role that
// had none, and the record derives the title held and the next one from it.
TEST_F(PlayerEntryTest, EntryReportsTheKeptHonourAndTheRecordTakesItsTitles) {
    TitleConfig* titles = TitleConfig::GetInstance();
    ASSERT_NE(titles->GetNextObj(0), nullptr);
    uint32_t kept = 0;
    EXPECT_FALSE(world->Store().FindHonour(role.id, &kept));
    Enter();
    ASSERT_TRUE(Frames([&] { return pChar->nextTitle != nullptr && pChar->noReconnect == 0; }));
    EXPECT_EQ(pChar->honor, PlayerGroup::kStartHonour);
    EXPECT_EQ(pChar->title, titles->GetObj(0));
    EXPECT_EQ(pChar->nextTitle, titles->GetNextObj(0));
    ASSERT_TRUE(world->Store().FindHonour(role.id, &kept));
    EXPECT_EQ(kept, PlayerGroup::kStartHonour);

    // A kept honour of a later title comes back at the next entry.
    const uint32_t honour = 3500;
    ASSERT_NE(titles->GetObj(int(honour)), titles->GetObj(0));
    ASSERT_TRUE(world->Store().SaveHonour(role.id, honour));
    pChar->enterTick = 0;
    Line()->Server().DropClient();
    ASSERT_TRUE(Frames([&] { return pChar->enterTick != 0 && pChar->honor == honour; }));
    EXPECT_EQ(pChar->title, titles->GetObj(int(honour)));
    EXPECT_EQ(pChar->nextTitle, titles->GetNextObj(int(honour)));
}

TEST_F(PlayerEntryTest, ADropInTheWorldIsRepairedAndAKickStopsIt) {
    Enter();
    // The server's map entry lets a drop be answered.
    ASSERT_TRUE(Pump([&] { return pChar->noReconnect == 0; }));
    EXPECT_EQ(g_pMapCenter->mapIndex, 1);
    const int connections = Line()->Server().Connections();
    pChar->enterTick = 0;
    Line()->Server().DropClient();
    ASSERT_TRUE(Frames([&] { return theReconnectModel.GetModelWorked(); }));
    EXPECT_EQ(pChar->money, 0u);  // emptied for the new login
    ASSERT_TRUE(Frames([&] { return pChar->enterTick != 0 && pChar->money == 1000u && pChar->noReconnect == 0; }));
    EXPECT_FALSE(theReconnectModel.GetModelWorked());  // the map entry ends the repair
    EXPECT_EQ(Line()->Server().Connections(), connections + 1);
    EXPECT_EQ(Line()->Server().CountOf(AP::kGroup, AP::CMD_ENTER_GAME), 2u);
    EXPECT_EQ(pChar->uin, role.id);

    // After a kick the drop that follows is left alone.
    ASSERT_TRUE(Line()->Server().Send(AP::kGroup, AP::CMD_KICK_ELSEWHERE));
    ASSERT_TRUE(Frames([&] { return pChar->noReconnect == 1; }));
    Line()->Server().DropClient();
    ASSERT_TRUE(Frames([&] { return g_packetCenter.byLink == 0; }));
    for (int i = 0; i < 5; ++i) {
        clock.advanceMs(11000);
        pChar->Update();
        theReconnectModel.Update();
        g_packetCenter.Update();
    }
    EXPECT_FALSE(theReconnectModel.GetModelWorked());
    EXPECT_EQ(Line()->Server().Connections(), connections + 1);
}

TEST_F(PlayerEntryTest, ChatOfTheWorldArrivesAndTheClientsLinesComeBack) {
    Enter();
    ChatCenter* chat = pChar->chatCenter;
    // The world line is the last of the entry's lines: wait for it too.
    ASSERT_TRUE(Pump([&] {
        return chat->pListPage[3]->nCount == 2 && chat->pListBanner->nCount == 1 && chat->pListPage[1]->nCount >= 1;
    }));
    EXPECT_EQ(static_cast<ChatInfo*>(chat->pListPage[3]->pItems[0])->dwUin, ChatGroup::kVillagerA);
    EXPECT_EQ(chat->pListPage[1]->nCount, 1);
    EXPECT_EQ(chat->pListPage[0]->nCount, 1);  // the banner as a plain line
    const int items[] = {42};
    chat->SendMsg(ChatCenter::TypeOfChannel(5), "hello team /#!WP$", items, 1);
    ASSERT_TRUE(Pump([&] { return chat->pListPage[5]->nCount == 1; }));
    const ChatInfo* echo = static_cast<ChatInfo*>(chat->pListPage[5]->pItems[0]);
    EXPECT_STREQ(echo->szName, "Walker");
    EXPECT_EQ(echo->dwUin, role.id);
    EXPECT_STREQ(echo->szText, "hello team /#!WP$");
    EXPECT_EQ(echo->nLinkCnt, 1);
    EXPECT_EQ(echo->xLinks[0].dwShowID, 42u);
}

TEST_F(PlayerEntryTest, APrivateLineComesBackAddressedAndALinkedItemIsShownOnRequest) {
    Enter();
    ChatCenter* chat = pChar->chatCenter;
    ASSERT_TRUE(Pump([&] { return chat->pListPage[1]->nCount >= 1; }));
    // Item 1 of the entry bag is linked; the line names its base and the item is shown.
    const int items[] = {1, 77};
    const std::string text = std::string("//") + "\xb0\xd7\xd1\xa9" + "//:/#!WP$ and /#!WP$";
    chat->SendMsg(ChatCenter::TypeOfChannel(6), text.c_str(), items, 2);
    ASSERT_TRUE(Pump([&] { return chat->pListPage[6]->nCount == 1; }));
    const ChatInfo* echo = static_cast<ChatInfo*>(chat->pListPage[6]->pItems[0]);
    EXPECT_EQ(echo->byType, 3);
    EXPECT_STREQ(echo->szTargetName, "\xb0\xd7\xd1\xa9");
    EXPECT_EQ(echo->dwTargetUin, ChatGroup::kVillagerB);
    EXPECT_STREQ(echo->szText, "/#!WP$ and /#!WP$");
    ASSERT_EQ(echo->nLinkCnt, 2);
    EXPECT_EQ(echo->xLinks[0].dwItemID, uint32_t(ItemGroup::kGiftBase));
    EXPECT_EQ(echo->xLinks[1].dwItemID, 0u);  // not in the bag
    chat->RequestForItemInfo(1);
    ASSERT_TRUE(Pump([&] { return chat->GetShowInfo(1) != nullptr; }));
    ASSERT_NE(chat->GetShowInfo(1)->pItem, nullptr);
    EXPECT_EQ(chat->GetShowInfo(1)->pItem->GetVal(ItemObj::VAL_BASE), ItemGroup::kGiftBase);
    chat->RequestForItemInfo(77);  // never shown: the server has nothing
    chat->RequestForItemInfo(1);
    ASSERT_TRUE(Pump([&] { return chat->pListShowItem->nCount == 2; }));
    EXPECT_EQ(chat->GetShowInfo(77), nullptr);
}

TEST_F(PlayerEntryTest, ItemsAreUsedSoldAndBoughtAndTheFirstQuestArrives) {
    Enter();
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(1) && items->GetItemByIndex(2); }));
    ASSERT_TRUE(Frames([&] { return pChar->questCenter->GetCurQuest(1) != nullptr; }));
    ASSERT_EQ(items->UseItem(items->GetItemByIndex(1), false), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(ItemGroup::kGiftBase, 1) == 4; }));
    ASSERT_EQ(items->SellItem(items->GetItemByIndex(2)), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(2) == nullptr; }));
    ASSERT_EQ(items->BuyShopItem(1, ItemGroup::kGiftBase, 2), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(ItemGroup::kGiftBase, 1) == 6; }));
}

// Equipment used from the bag is worn in its slot (what the slot wore takes its cell) and a
// worn piece used is taken off into a free cell, none of them used up; each change sends the
// combat values again, which follow the worn pieces' attributes from entry on.
TEST_F(PlayerEntryTest, WearingAndTakingOffPiecesMovesThemAndTheCombatValuesFollow) {
    StoreKeeper::Order order;
    std::string said;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", order));
    ASSERT_TRUE(StoreKeeper::ParseLevel("20", order));
    ASSERT_TRUE(StoreKeeper::ParseJob("1", order));
    ASSERT_TRUE(StoreKeeper::ParseItem("10002:100", order));  // a second robe, in the bag
    ASSERT_TRUE(StoreKeeper::Apply(world->Store(), order, said)) << said;
    Enter();
    ItemCenter* items = pChar->itemCenter;
    // The bag's records come in several packets: wait for the spare robe too, not just the first ones.
    const auto findSpare = [&]() -> ItemObj* {
        ItemObj* worn = items->GetEquipBySlot(ItemGroup::kWornSlot);
        for (int i = 0; worn && i < items->pListItems->nCount; ++i) {
            ItemObj* it = static_cast<ItemObj*>(items->pListItems->pItems[i]);
            if (it != worn && it->GetVal(ItemObj::VAL_BASE) == ItemGroup::kWornBase) return it;
        }
        return nullptr;
    };
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(2) && findSpare(); }));
    ItemObj* sword = items->GetItemByIndex(2);
    ItemObj* worn = items->GetEquipBySlot(ItemGroup::kWornSlot);
    ItemObj* spare = findSpare();
    const int wornDurability = worn->GetVal(ItemObj::VAL_COUNT), spareCell = spare->GetVal(ItemObj::VAL_POS);
    std::vector<int32_t> dressed(pChar->stats, pChar->stats + ATTR_COUNT);
    const auto statsAre = [&](const std::vector<int32_t>& start, const ItemExBase* piece, int sign) {
        for (int k = 0; k < ATTR_COUNT; ++k)
            if (pChar->stats[k] != start[k] + sign * piece->attributes[k]) return false;
        return true;
    };
    const auto bagCellsDiffer = [&] {
        std::set<int> cells;
        size_t inBag = 0;
        for (int i = 0; i < items->pListItems->nCount; ++i) {
            const ItemObj* it = static_cast<ItemObj*>(items->pListItems->pItems[i]);
            if (it->GetVal(ItemObj::VAL_PLACE) != ItemObj::PLACE_BAG) continue;
            cells.insert(it->GetVal(ItemObj::VAL_POS));
            ++inBag;
        }
        return cells.size() == inBag;
    };

    // Off with the robe: into a free cell, kept whole, the values fall by its attributes.
    items->UseItem(worn, false);
    ASSERT_TRUE(Frames([&] { return items->GetEquipBySlot(ItemGroup::kWornSlot) == nullptr && statsAre(dressed, worn->pBase, -1); }));
    EXPECT_EQ(worn->GetVal(ItemObj::VAL_PLACE), ItemObj::PLACE_BAG);
    EXPECT_EQ(worn->GetVal(ItemObj::VAL_COUNT), wornDurability);
    EXPECT_TRUE(bagCellsDiffer());
    const std::vector<int32_t> bare(pChar->stats, pChar->stats + ATTR_COUNT);

    // On with the sword: its slot, its attributes.
    items->UseItem(sword, false);
    ASSERT_TRUE(Frames([&] { return items->GetEquipBySlot(0) == sword && statsAre(bare, sword->pBase, 1); }));

    // The spare robe, then the first one over it: the spare goes back to the first one's cell.
    items->UseItem(spare, false);
    ASSERT_TRUE(Frames([&] { return items->GetEquipBySlot(ItemGroup::kWornSlot) == spare; }));
    const int firstCell = worn->GetVal(ItemObj::VAL_POS);
    EXPECT_NE(firstCell, spareCell);
    items->UseItem(worn, false);
    ASSERT_TRUE(Frames([&] { return items->GetEquipBySlot(ItemGroup::kWornSlot) == worn; }));
    EXPECT_EQ(spare->GetVal(ItemObj::VAL_PLACE), ItemObj::PLACE_BAG);
    EXPECT_EQ(spare->GetVal(ItemObj::VAL_POS), firstCell);
    EXPECT_TRUE(bagCellsDiffer());
    std::vector<int32_t> both = bare;
    for (int k = 0; k < ATTR_COUNT; ++k) both[k] += sword->pBase->attributes[k];
    EXPECT_TRUE(statsAre(both, worn->pBase, 1));
    int robes = 0;  // none used up
    for (int i = 0; i < items->pListItems->nCount; ++i)
        robes += static_cast<ItemObj*>(items->pListItems->pItems[i])->GetVal(ItemObj::VAL_BASE) == ItemGroup::kWornBase;
    EXPECT_EQ(robes, 2);
}

// One purse for the role: shop purchases, sales and repairs all move the gold the entry
// announced, and a refused repair charges nothing.
TEST_F(PlayerEntryTest, ShopsQuickSellAndRepairsShareTheRolesPurse) {
    Enter();
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetEquipBySlot(ItemGroup::kWornSlot) && pChar->money == PlayerGroup::kStartMoney; }));
    ItemObj* armour = items->GetEquipBySlot(ItemGroup::kWornSlot);
    EXPECT_EQ(armour->GetVal(ItemObj::VAL_COUNT), ItemGroup::kWornDurability);
    const uint32_t cost = uint32_t(armour->pBase->durability - ItemGroup::kWornDurability) * ItemCenter::kFixGoldPerPoint;
    ASSERT_GT(cost, PlayerGroup::kStartMoney);  // 1500 gold: more than the role holds

    // Refused for gold (nothing charged), then done for ten diamonds; requests answer in order.
    pChar->SendCmd(ItemCenter::kGroup, ItemCenter::CMD_FIX_GOLD);
    pChar->SendCmd(ItemCenter::kGroup, ItemCenter::CMD_FIX_DIAMOND);
    ASSERT_TRUE(Frames([&] { return armour->GetVal(ItemObj::VAL_COUNT) == armour->pBase->durability; }));
    ASSERT_TRUE(Frames([&] { return pChar->GetRmb() == PlayerGroup::kStartRmb - ItemCenter::kFixDiamonds; }));
    EXPECT_EQ(pChar->money, PlayerGroup::kStartMoney);
    EXPECT_EQ(GetFixNeedGold(), 0);

    // A second green sword from the village shop (300). Twenty gift boxes (1000) are more than
    // the 700 left: past the client's own check the server refuses them and keeps the gold,
    // which the sale of the first sword (100) then announces.
    ASSERT_EQ(items->BuyShopItem(1, 10001, 1), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(10001, 1) == 2 && pChar->money == PlayerGroup::kStartMoney - 300; }));
    pChar->money = 1000000;
    ASSERT_EQ(items->BuyShopItem(1, ItemGroup::kGiftBase, 20), 1);
    ASSERT_EQ(items->SellItem(items->GetItemByIndex(2)), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(2) == nullptr && pChar->money == 800u; }));
    EXPECT_EQ(items->GetItemCountByID(ItemGroup::kGiftBase, 1), 5);

    // Quick sell of green equipment sells the other sword and leaves the gift boxes and the
    // worn armour; five boxes at 50 then cost 250.
    ASSERT_EQ(items->FastSell(1 << 1), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(10001, 1) == 0 && pChar->money == 900u; }));
    EXPECT_EQ(items->GetItemCountByID(ItemGroup::kGiftBase, 1), 5);
    EXPECT_EQ(items->GetEquipBySlot(ItemGroup::kWornSlot), armour);
    ASSERT_EQ(items->BuyShopItem(1, ItemGroup::kGiftBase, 5), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(ItemGroup::kGiftBase, 1) == 10 && pChar->money == 650u; }));
}

// Team, duel, mail, views, the first pet and mount: what the test server's team and pet
// groups send on entry and answer.
TEST_F(PlayerEntryTest, EntryBringsMailInvitationDuelPetAndMount) {
    Enter();
    ASSERT_TRUE(PumpUntil([&] {
        return pChar->mails.count(int(TeamGroup::kWelcomeMail)) && pChar->teamPending && pChar->duelPending &&
               pChar->slaveCenter->pList->nCount == 1 && pChar->horseCenter->pEquip != nullptr;
    }));
    const MailObj& mail = pChar->mails[int(TeamGroup::kWelcomeMail)];
    EXPECT_EQ(mail.byState, 1);
    EXPECT_GT(mail.dwGold, 0u);
    EXPECT_NE(mail.dwItemID[0], 0u);
    EXPECT_TRUE(pChar->IsNewMail());
    MapGroup::Creature inviter, challenger;
    ASSERT_TRUE(MapGroup::OtherPlayer(TeamGroup::InviterOf(role.sex), inviter));
    ASSERT_TRUE(MapGroup::OtherPlayer(TeamGroup::kChallenger, challenger));
    EXPECT_EQ(std::string(pChar->teamFrom), inviter.name);
    EXPECT_EQ(std::string(pChar->duelFrom), challenger.name);
    EXPECT_EQ(pChar->horseCenter->pList->nCount, 1);
}

TEST_F(PlayerEntryTest, TeamMailAndViewRequestsAreAnswered) {
    Enter();
    ASSERT_TRUE(PumpUntil([&] { return pChar->teamPending == 1; }));
    // Accepting the invitation joins the inviter's team, with the role as a member.
    UserData::fun_cbTeamInvite(nullptr, 1);
    ASSERT_TRUE(PumpUntil([&] { return pChar->team.GetTeamedCount() == 2; }));
    EXPECT_EQ(pChar->team.GetLeadID(), TeamGroup::InviterOf(role.sex));
    EXPECT_EQ(pChar->team.GetMyTeamState(pChar->uin), 0);
    pChar->SendTeamState(PlayerPacket::TEAM_LEFT, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return pChar->team.GetTeamCount() == 0; }));
    // Inviting a village player: the player joins the role's team.
    pChar->InvitePlayer(MapGroup::kPlayerIdBase + 2);
    ASSERT_TRUE(PumpUntil([&] { return pChar->team.GetTeamedCount() == 2; }));
    EXPECT_EQ(pChar->team.GetLeadID(), pChar->uin);
    EXPECT_TRUE(pChar->team.IsTeamMember(MapGroup::kPlayerIdBase + 2));
    // Attachments taken, then the mail deleted.
    ASSERT_TRUE(PumpUntil([&] { return pChar->mails.count(int(TeamGroup::kWelcomeMail)) == 1; }));
    PacketWriter take(PlayerPacket::kGroup, PlayerPacket::REQ_TAKE_MAIL, 4);
    take.PutU32(0, TeamGroup::kWelcomeMail);
    watch.SendPacket(take.Packet());
    ASSERT_TRUE(PumpUntil([&] { return pChar->mails[int(TeamGroup::kWelcomeMail)].byState == 6; }));
    PacketWriter del(PlayerPacket::kGroup, PlayerPacket::REQ_DELETE_MAIL, 4);
    del.PutU32(0, TeamGroup::kWelcomeMail);
    watch.SendPacket(del.Packet());
    ASSERT_TRUE(PumpUntil([&] { return pChar->mails.empty(); }));
    // Viewing a village player.
    PacketWriter view(PlayerPacket::kGroup, PlayerPacket::REQ_VIEW_PLAYER, 4);
    view.PutU32(0, TeamGroup::kChallenger);
    watch.SendPacket(view.Packet());
    ASSERT_TRUE(PumpUntil([&] { return pChar->viewUser.dwUin == TeamGroup::kChallenger; }));
}

// The village's players wear what the item table lets their job, sex and level wear, one
// piece per slot, whole, and their views carry it to the client slot by slot.
TEST_F(PlayerEntryTest, AVillagePlayersViewWearsThePiecesOfTheItemTableItMayWear) {
    // Slot by slot: 0 sword (warriors, level 5), 1 robe (5), 3 helmet and 4 boots (10),
    // 6 necklace (20).
    struct Outfit {
        uint8_t job, sex, level;
        std::map<int32_t, int32_t> bases;
    };
    const Outfit outfits[] = {
        {1, 0, 4, {}},
        {1, 0, 5, {{0, 10001}, {1, 10002}}},
        {2, 1, 9, {{1, 10002}}},
        {2, 1, 10, {{1, 10002}, {3, 10003}, {4, 10004}}},
        {2, 1, 11, {{1, 10002}, {3, 10003}, {4, 10004}}},
        {3, 0, 20, {{1, 10002}, {3, 10003}, {4, 10004}, {6, 10005}}},
    };
    for (const Outfit& o : outfits) {
        std::map<int32_t, int32_t> bases;
        for (const auto& piece : ItemGroup::Outfit(o.job, o.sex, o.level)) {
            bases[piece.first] = piece.second.base;
            EXPECT_EQ(piece.second.place, ItemObj::PLACE_EQUIP + piece.first);
            EXPECT_EQ(piece.second.count, ItemConfig::GetInstance()->GetItemBase(uint16_t(piece.second.base))->durability);
        }
        EXPECT_EQ(bases, o.bases) << int(o.job) << " at level " << int(o.level);
    }

    Enter();
    MapGroup::Creature c;
    for (uint32_t id = MapGroup::kPlayerIdBase; MapGroup::OtherPlayer(id, c); ++id) {
        PacketWriter view(PlayerPacket::kGroup, PlayerPacket::REQ_VIEW_PLAYER, 4);
        view.PutU32(0, id);
        watch.SendPacket(view.Packet());
        ASSERT_TRUE(Frames([&] { return pChar->viewUser.dwUin == id; }));
        const ClientUserInfo& seen = pChar->viewUser;
        EXPECT_EQ(seen.nBodySkin, DefaultBodySkin(c.job, c.sex));
        EXPECT_EQ(seen.nWeaponSkin, DefaultWeaponSkin(c.job, c.sex));
        const std::map<int32_t, ItemGroup::Item> worn = ItemGroup::Outfit(c.job, c.sex, c.level);
        EXPECT_FALSE(worn.empty());
        for (int slot = 0; slot < PlayerPacket::kViewSlots; ++slot) {
            const auto piece = worn.find(slot);
            ItemObj* item = seen.pItems[slot];
            ASSERT_EQ(item != nullptr, piece != worn.end()) << id << " slot " << slot;
            if (!item) continue;
            EXPECT_EQ(item->GetVal(ItemObj::VAL_BASE), piece->second.base);
            EXPECT_EQ(item->GetVal(ItemObj::VAL_COUNT), piece->second.count);
            EXPECT_EQ(item->GetVal(ItemObj::VAL_PLACE), ItemObj::PLACE_EQUIP + slot);
        }
    }
}

// The activity, fortress and relation groups: what the server sends on entry and how it
// answers the centers' requests.
TEST_F(PlayerEntryTest, ActivitiesFortressAndRelationsAnswerTheCenters) {
    Enter();
    ASSERT_TRUE(Frames([] {
        return pChar->degreeCenter->pList->nCount == 2 && pChar->achievement->pListCompleted->nCount == 1 &&
               pChar->mentoring->pListRequest->nCount == 1;
    }));
    EXPECT_EQ(pChar->achievement->nPoint, 30);  // 1001 and 1002 completed
    EXPECT_EQ(xnListGetInt(pChar->achievement->pListCompleted, 0), ActivityGroup::kFirstAchievement);
    EXPECT_EQ(pChar->mentoring->CheckGift(), 1);

    // Degree reward, a spin, the quiz to its ranking.
    EXPECT_EQ(pChar->degreeCenter->RequestForAward(), 1);
    ASSERT_TRUE(Frames([] { return pChar->degreeCenter->byLevel == 1; }));
    pChar->turntableCenter->RequestStart();
    ASSERT_TRUE(Frames([] { return pChar->turntableCenter->dwSpinEnd != 0; }));
    EXPECT_EQ(pChar->turntableCenter->byResult, 2);
    ASSERT_TRUE(Frames([] {
        pChar->turntableCenter->RefreshFlag();
        return pChar->turntableCenter->nTotal == 1;
    }));
    EXPECT_EQ(pChar->turntableCenter->nToday, 1);
    // Ten spins at once count as spins, not as the day's free ones.
    pChar->turntableCenter->RequestGetTen();
    ASSERT_TRUE(Frames([] {
        pChar->turntableCenter->RefreshFlag();
        return pChar->turntableCenter->nTotal == 1 + TurntableCenter::kTen;
    }));
    EXPECT_EQ(pChar->turntableCenter->nToday, 1);
    WorldTestCenter* quiz = pChar->testCenter;
    quiz->RequestStart();
    ASSERT_TRUE(Frames([&] { return quiz->byNewQuestion && quiz->pQuestion && quiz->byFinished == 0; }));
    EXPECT_GT(quiz->GetTimeLeft(), 0);
    for (int q = 0; q < ActivityGroup::kQuestions; q++) {
        quiz->byNewQuestion = 0;
        // The right answer's slot: where the order put option 1.
        int slot = 0;
        while (slot < 3 && quiz->byOrder[slot] != 1) slot++;
        ASSERT_EQ(quiz->AnswerQuestion(uint8_t(slot)), 1);
        if (q + 1 < ActivityGroup::kQuestions) ASSERT_TRUE(Frames([&] { return quiz->byNewQuestion == 1; }));
    }
    ASSERT_TRUE(Frames([&] { return quiz->nRankCnt == 4; }));
    EXPECT_STREQ(quiz->szRankName[0], "Walker");
    EXPECT_EQ(quiz->nRankScore[0], 10 * ActivityGroup::kQuestions);
    // The last standing before the ranking: finished, the full score, first place.
    EXPECT_EQ(quiz->byFinished, 1);
    EXPECT_EQ(quiz->nScore, 10 * ActivityGroup::kQuestions);
    EXPECT_EQ(quiz->nRight, ActivityGroup::kQuestions);
    EXPECT_EQ(quiz->nRank, 1);

    // The manor and arena windows' opening requests, a challenge won against the robot just
    // above, the ripe plot harvested, a village player's manor visited and stolen from.
    FortCenter* fort = pChar->fortCenter;
    pChar->SendCmd(50, 119);
    pChar->SendCmd(50, 78);
    ASSERT_TRUE(Frames([&] { return fort->GetManorData(role.id) && fort->pListTopTen->nCount == 10; }));
    EXPECT_EQ(fort->GetManorData(role.id)->dwSeed[0], uint32_t(FortGroup::kFirstSeed));
    EXPECT_EQ(fort->GetWarRankData(role.id)->nRank, FortGroup::kStartRank);
    ASSERT_EQ(fort->pListChallenger->nCount, 6);
    EXPECT_EQ(static_cast<ArenaEntry*>(fort->pListChallenger->pItems[0])->wRank, FortGroup::kStartRank - 1);
    fort->WarRankPos(FortGroup::kStartRank - 1);
    ASSERT_TRUE(Frames([] { return nTempPos == FortGroup::kStartRank; }));
    ASSERT_TRUE(Frames([&] { return fort->GetWarRankData(role.id)->nRank == FortGroup::kStartRank - 1; }));
    EXPECT_EQ(pChar->flagCenter->GetFlag(19), 1);
    fort->GetManorReward(0);
    ASSERT_TRUE(Frames([&] { return fort->GetManorData(role.id)->dwSeed[0] == 0; }));
    fort->GetFriendManorData(FortGroup::kFriend);
    ASSERT_TRUE(Frames([&] { return fort->GetManorData(FortGroup::kFriend) != nullptr; }));
    EXPECT_EQ(fort->dwFriendManorAsked, 0u);
    fort->GetManorReward(FortGroup::kFriend, 0);
    ASSERT_TRUE(Frames([&] { return fort->GetManorData(FortGroup::kFriend)->nRobber[0][0] == int32_t(role.id); }));
    // The points shop takes the arena points: 500 at the start and the won rank's award.
    const int points = fort->GetWarRankScore(role.id);
    ASSERT_EQ(points, 500 + WarRankMenu::GetAwardScore(FortGroup::kStartRank));
    const int before = pChar->itemCenter->GetItemCountByID(2001, 1);
    ASSERT_EQ(pChar->itemCenter->BuyShopItem(999, 2001, 2), 1);
    ASSERT_TRUE(Frames([&] { return fort->GetWarRankScore(role.id) == points - 400; }));
    ASSERT_TRUE(Frames([&] { return pChar->itemCenter->GetItemCountByID(2001, 1) == before + 2; }));
    // The used try bought back for 20 diamonds (the dream realm's stages: DreamStageTest).
    const uint32_t diamonds = pChar->rmb;
    pChar->SendCmd(50, 105);
    ASSERT_TRUE(Frames([&] { return pChar->flagCenter->GetFlag(31) == 1; }));
    EXPECT_EQ(pChar->flagCenter->GetFlag(19), 0);
    ASSERT_TRUE(Frames([&] { return pChar->rmb == diamonds - FortGroup::kTryPrice; }));

    // The teacher's gift is taken; the request to teach is accepted; seeking a partner.
    MentoringClient* mentoring = pChar->mentoring;
    EXPECT_EQ(mentoring->RequestGetItem(0), 1);
    ASSERT_TRUE(Frames([&] { return mentoring->CheckGift() == 0; }));
    EXPECT_EQ(mentoring->RequestDealWith(0, true), 1);
    ASSERT_TRUE(Frames([&] { return mentoring->pListRequest->nCount == 0 && mentoring->pListRelation->nCount == 2; }));
    pChar->level = 30;
    EXPECT_EQ(pChar->marryClient->RequestInstruct(), 1);
    ASSERT_TRUE(Frames([] { return pChar->marryClient->bySeeking == 1; }));
    pChar->marryClient->GetRequestList();
    ASSERT_TRUE(Frames([] { return pChar->marryClient->pListRequest->nCount == 1; }));
}

// The market of the test world: its sellers' page, a listing from the bag, buying one of the
// world's listings and taking one's own back, each answered with the bag's record changes.
TEST_F(PlayerEntryTest, TheMarketListsSellsBuysAndTakesBack) {
    Enter();
    NASaleMenu market;
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(1) != nullptr; }));
    market.SearchSellItems(0, 0, 0, 0);
    ASSERT_TRUE(Frames([&] { return market.pListSale->nCount == 4; }));
    market.SearchSellItems(2, 0, 0, 0);  // equipment only
    ASSERT_TRUE(Frames([&] { return market.pListSale->nCount == 1; }));
    EXPECT_EQ(static_cast<NASaleItem*>(market.pListSale->pItems[0])->wItemId, 10001);

    market.RequestSellItem(items->GetItemByIndex(1), 500, 2);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(ItemGroup::kGiftBase, 1) == 3 && market.pListMine->nCount == 1; }));
    EXPECT_EQ(market.nMyCount, 1);

    pChar->level = 20;
    market.SearchSellItems(6, 0, 0, 0);
    ASSERT_TRUE(Frames([&] { return market.pListSale->nCount == 2; }));
    const NASaleItem* chosen = market.SelectRow(market.pFrameSale, 0);
    ASSERT_NE(chosen, nullptr);
    ASSERT_EQ(chosen, market.pListSale->pItems[0]);
    const int bought = chosen->wItemId, count = chosen->wCount;
    const int had = items->GetItemCountByID(bought, 1);
    market.RequestBuyItem();
    // The first page again, now with the player's own listing among the world's three.
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(bought, 1) == had + count && market.pListSale->nCount == 4; }));

    ASSERT_EQ(market.SelectRow(market.pFrameMine, 0), market.pListMine->pItems[0]);
    market.RequestGetMyItem();
    ASSERT_TRUE(Frames([&] { return market.pListMine->nCount == 0 && items->GetItemCountByID(ItemGroup::kGiftBase, 1) == 5; }));
}

TEST_F(PlayerEntryTest, TheBagGrowsTheMallSellsAndAPaidRechargeCredits) {
    Enter();
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->mallGoods->nCount == 14 && pChar->rmb == 50; }));
    const auto pageGoods = [&](uint8_t page) {
        xnList* goods = xnList::Create();
        items->GetMallItemByType(goods, page);
        std::vector<uint32_t> ids;
        for (int i = 0; i < goods->nCount; ++i) ids.push_back(static_cast<MallGoods*>(goods->pItems[i])->itemId);
        goods->Free();
        return ids;
    };
    // The mounts' page holds the feeds and the pill the mount windows send the player there for;
    // the pets' page the life item, the skill book and the stones the pet windows send it for,
    // and the stamina potion the dungeon list buys there.
    EXPECT_EQ(pageGoods(3), (std::vector<uint32_t>{20002, 20003, 20006}));
    EXPECT_EQ(pageGoods(5), (std::vector<uint32_t>{30017, 40001, 20004, 30008}));
    ASSERT_NE(MallConfig::GetInstance()->GetCfg(30008), nullptr);
    EXPECT_EQ(MallConfig::GetInstance()->GetCfg(30008)->page, 5);
    pChar->SendCmd(53, 22);  // the 41st slot costs one diamond
    ASSERT_TRUE(Frames([&] { return items->nBagSize == 41 && pChar->rmb == 49; }));
    ASSERT_EQ(items->BuyMallItem(1, 10001, 1), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(10001, 1) == 2 && pChar->rmb == 9; }));
    const int feeds = items->GetItemCountByID(20002, 1);
    ASSERT_EQ(items->BuyMallItem(3, 20002, 1), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(20002, 1) == feeds + 1 && pChar->rmb == 4; }));
    // The receipt the desktop host gives for a 60-diamond pack of price 6.
    const std::string receipt = "DESKTOP-IOSAPP200-101-" + std::to_string(role.id) + "-1700000000-6-5a5a";
    PacketWriter w(AP::kGroup, 24, uint16_t(51 + receipt.size()));
    w.PutText(0, 50, "walker01");
    w.PutBytes(50, receipt.c_str(), receipt.size() + 1);
    pChar->SendPacket(w.Packet());
    ASSERT_TRUE(Frames([&] { return pChar->rmb == 64 && pChar->vipPoints == 60; }));
    // The pets' page sells: a life item, then the dungeon list's two stamina potions.
    const int lives = items->GetItemCountByID(30017, 1);
    ASSERT_EQ(items->BuyMallItem(5, 30017, 1), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(30017, 1) == lives + 1 && pChar->rmb == 44; }));
    ASSERT_EQ(items->BuyMallItem(5, 30008, 2), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(30008, 1) == 2 && pChar->rmb == 24; }));
    EXPECT_EQ(PayGroup::ReceiptPrice("DESKTOP-A-1-2-3-648-ff"), 648);
    EXPECT_EQ(PayGroup::ReceiptPrice("DESKTOP-A-1-2-3--ff"), 0);
    EXPECT_EQ(PayGroup::ReceiptPrice("PAID-A-1-2-3-6-ff"), 0);
}

// The pet and mount group: the windows unlocked with their materials in the bag, then the
// summons, fighting, renaming, release, skill books, cultivation and feeding answered.
TEST_F(PlayerEntryTest, PetAndMountRequestsAreAnswered) {
    Enter();
    SlaveCCenter* pets = pChar->slaveCenter;
    HorseCCenter* horses = pChar->horseCenter;
    ASSERT_TRUE(Frames([&] {
        return pets->pList->nCount == 1 && horses->pList->nCount == 1 && pChar->flagCenter->GetFlag(PetGroup::kOpenFlag) == 2 &&
               pChar->itemCenter->GetItemCountByID(20006, 1) == 80;
    }));
    const uint32_t fox = static_cast<SlaveCData*>(pets->pList->pItems[0])->id;
    auto at = [&](uint32_t id) {
        for (int i = 0; i < pets->pList->nCount; ++i)
            if (static_cast<SlaveCData*>(pets->pList->pItems[i])->id == id) return i + 1;
        return 0;
    };
    pChar->rmb = 1000;
    pChar->money = 1000000;
    // The summoned pets join the list (the result window is the pet windows' to show).
    ASSERT_EQ(pets->RequestGetPet(3), 1);
    ASSERT_TRUE(Frames([&] { return pets->pList->nCount == 2; }));
    ASSERT_EQ(pets->RequestQuickGetPet(3), 1);
    ASSERT_TRUE(Frames([&] { return pets->pList->nCount == 12; }));

    ASSERT_EQ(pets->RequestChangeName(at(fox), const_cast<char*>("Foxy")), 1);
    ASSERT_TRUE(Frames([&] { return pets->GetSlave(fox)->name == "Foxy"; }));
    ASSERT_EQ(pets->RequestActiveSlave(at(fox)), 1);
    ASSERT_TRUE(Frames([&] { return pets->pActive && pets->pActive->id == fox; }));
    SlaveCData* other = static_cast<SlaveCData*>(pets->pList->pItems[at(fox) == 1 ? 1 : 0]);
    const uint32_t learner = other->id;
    ASSERT_EQ(pets->RequestLearnSkill(at(learner), 206), 1);  // the skill book's bag index
    ASSERT_TRUE(Frames([&] { return pets->GetSlave(learner)->skillIds[0] == PetGroup::kLearnedSkill; }));
    ASSERT_EQ(pets->RequestRelease(at(learner)), 1);
    ASSERT_TRUE(Frames([&] { return pets->GetSlave(learner) == nullptr; }));
    EXPECT_EQ(pets->pList->nCount, 11);

    HorseCData* horse = static_cast<HorseCData*>(horses->pList->pItems[0]);
    const int potential = horse->cult[6];
    ASSERT_EQ(horses->RequestCultivateHorse(1, 0), 1);
    ASSERT_TRUE(Frames([&] { return horse->pending[6] != 0; }));
    ASSERT_EQ(horses->RequestCultivateRlt(1, true), 1);
    ASSERT_TRUE(Frames([&] { return horse->pending[6] == 0 && horse->cult[6] == potential - 1; }));
    ASSERT_EQ(horses->RequestFeedHorse(1, false, 10), 1);  // 50 experience: level 1 to 2
    ASSERT_TRUE(Frames([&] { return horse->level == 2 && horse->exp == 0; }));
}

// The enhancement requests against the test world's bag: boring two sockets with their
// stones, a gem set and taken out again, two gems composed into one of the next grade.
TEST_F(PlayerEntryTest, TheSwordIsBoredInlaidAndGemsComposed) {
    Enter();
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(2) != nullptr; }));
    ASSERT_EQ(items->BuyShopItem(1, ItemCenter::kBoreStone, 3), 1);
    ASSERT_EQ(items->BuyShopItem(1, 205, 5), 1);
    // The purse's answer to both purchases (3 x 60 and 5 x 120) comes before the gold is set
    // here: the test world does not charge enhancements, only the client checks the gold.
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(205, 1) == 5 && pChar->money == PlayerGroup::kStartMoney - 780; }));
    ASSERT_EQ(items->GetItemCountByID(ItemCenter::kBoreStone, 1), 3);
    ItemObj* sword = items->GetItemByIndex(2);
    pChar->money = 1000000;

    ASSERT_EQ(items->EquipBore(sword), 1);
    // The socket and the stones used up come in separate updates: wait for both.
    ASSERT_TRUE(Frames([&] {
        return sword->GetExData(0, ItemObj::EX_BORED) == 1 && items->GetItemCountByID(ItemCenter::kBoreStone, 1) == 2;
    }));
    ASSERT_EQ(items->EquipBore(sword), 1);  // the second socket takes two stones
    ASSERT_TRUE(Frames([&] {
        return sword->GetExData(0, ItemObj::EX_BORED) == 3 && items->GetItemCountByID(ItemCenter::kBoreStone, 1) == 0;
    }));

    ItemObj* gem = items->GetItemByTypeID(205, 1);
    ASSERT_NE(gem, nullptr);
    ASSERT_EQ(items->EquipInlay(sword, gem), 1);
    ASSERT_TRUE(Frames([&] { return sword->GetStoneId(0) == 205 && items->GetItemCountByID(205, 1) == 4; }));
    EXPECT_EQ(sword->GetStoneId(1), 0);
    ASSERT_EQ(items->EquipRemoveStone(sword, 0), 1);
    ASSERT_TRUE(Frames([&] { return sword->GetStoneId(0) == 0 && items->GetItemCountByID(205, 1) == 5; }));

    ASSERT_EQ(items->ComposeStone(205, 2), 1);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(206, 1) == 2 && items->GetItemCountByID(205, 1) == 1; }));
}

TEST_F(PlayerEntryTest, SortingTheBagAndMovingToTheWarehouseComeBackAsRecordUpdates) {
    Enter();
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(1) && items->GetItemByIndex(2); }));
    ItemObj* gift = items->GetItemByIndex(ItemGroup::kGiftIndex);  // the gift at position 0
    ItemObj* blade = items->GetItemByIndex(2);  // kind 10001 at position 1
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(ItemGroup::kPotionIndex) != nullptr; }));
    ItemObj* potion = items->GetItemByIndex(ItemGroup::kPotionIndex);  // kind 1001, the lowest
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(blade, nullptr);
    ASSERT_EQ(gift->GetVal(ItemObj::VAL_POS), 0);
    ASSERT_EQ(potion->GetVal(ItemObj::VAL_POS), ItemGroup::kPotionPos);
    // Sorting puts the lower kind first: the gift box after the pet foods and stones (20002 to
    // 20006), the health, mana and pet potions (30001, 30004, 30012) and the lifespan item
    // (30017) of the bag.
    const int giftSorted = 10;
    ASSERT_EQ(items->SortBag(), 1);
    ASSERT_TRUE(Frames([&] {
        return potion->GetVal(ItemObj::VAL_POS) == 0 && blade->GetVal(ItemObj::VAL_POS) == 1 &&
               gift->GetVal(ItemObj::VAL_POS) == giftSorted;
    }));
    EXPECT_EQ(gift->GetVal(ItemObj::VAL_PLACE), ItemObj::PLACE_BAG);
    // A move to the warehouse takes its first free place; moving back takes the bag's.
    ASSERT_EQ(items->SetItemBank(blade), 1);
    ASSERT_TRUE(Frames([&] { return blade->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BANK; }));
    EXPECT_EQ(blade->GetVal(ItemObj::VAL_POS), 0);
    xnList* bank = xnList::Create();
    items->GetItemInBankByPos(bank);
    EXPECT_EQ(bank->nCount, 1);
    bank->Free();
    ASSERT_EQ(items->SetItemBank(blade), 1);
    ASSERT_TRUE(Frames([&] { return blade->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG; }));
    EXPECT_EQ(blade->GetVal(ItemObj::VAL_POS), 1);
    EXPECT_EQ(gift->GetVal(ItemObj::VAL_POS), giftSorted);
}

TEST(TeamInviterTest, TheVillageInvitesARoleThroughAPlayerOfTheOtherSex) {
    for (uint8_t sex : {uint8_t(0), uint8_t(1)}) {
        MapGroup::Creature inviter;
        ASSERT_TRUE(MapGroup::OtherPlayer(TeamGroup::InviterOf(sex), inviter)) << int(sex);
        EXPECT_NE(inviter.sex == 1, sex == 1) << int(sex);
    }
}
