#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "ClientWorldFixture.h"
#include "ItemGroup.h"
#include "MapGroup.h"
#include "PanelGroup.h"
#include "core/xnList.h"
#include "data/EnemyBaseCfg.h"
#include "data/TransPointCfg.h"
#include "net/PacketCenter.h"
#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"
#include "state/StateCenter.h"
#include "state/UserData.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"
#include "world/MapPacket.h"

namespace {

namespace MP = MapPacket;

} // namespace

// The client of the shipped tree in the test server's village: entry, objects in view,
// walks, fights with fight-back, deaths and returns, the attribute and fishing requests.
class MapWorldTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        mapGroup = AddGroup<MapGroup>(false);  // stepped by hand
        AddGroup<MapGateGroup>(*mapGroup);
        itemGroup = AddGroup<ItemGroup>(world->Purse(), world->Store());
        itemGroup->SetHealer([this](Session& session, int amount) { return mapGroup->Heal(session, amount); });
        AddGroup<PanelGroup>(*mapGroup, *itemGroup);
        StartWorld();
        role = AddRole("walker01", "Walker");
        MakeClient(true);
        // The client's tables, as its loading scene reads them: the server heals by the
        // potions' worth from the item table.
        pChar->MuliThreadInitCfg();
        Enter();
    }
    // Connects, logs in and asks to enter with the role.
    void Login() { ClientWorldFixture::Login("walker01", role.id); }
    void Enter() {
        ClientWorldFixture::Enter("walker01", role.id, [] {
            return g_pMapCenter->myObj != nullptr && g_pMapCenter->monsters->objList->nCount == 4;
        });
    }
    void Tick() override { g_pMapCenter->Update(); }
    void Send(uint8_t cmd, const std::vector<uint8_t>& payload) { ClientWorldFixture::Send(MP::kGroup, cmd, payload); }
    MapAIObj* FirstWolf() { return static_cast<MapAIObj*>(g_pMapCenter->monsters->objList->pItems[0]); }

    MapGroup* mapGroup = nullptr;
    ItemGroup* itemGroup = nullptr;
    TestStore::Role role;
};

TEST_F(MapWorldTest, EntryBringsTheVillageIntoView) {
    MapControl* map = g_pMapCenter;
    EXPECT_EQ(map->mapId, MapGroup::kVillageMap);
    EXPECT_EQ(map->mapIndex, MapGroup::kVillageMap);
    EXPECT_NE(map->tileData, nullptr);
    EXPECT_EQ(map->myObj->id, role.id);
    EXPECT_EQ(map->myObj->x, MapGroup::kSpawnX);
    EXPECT_STREQ(map->myObj->name, "Walker");
    EXPECT_STREQ(pChar->name, "Walker");
    EXPECT_EQ(pChar->maxMp, 100);
    EXPECT_EQ(map->players->objList->nCount, 4);
    // The village's NPCs come from the client's own table.
    xnList* npcs = xnList::Create();
    NpcPathLeadCfg::GetInstance()->GetNpcListByMIndex(MapGroup::kVillageMap, npcs);
    EXPECT_GT(npcs->nCount, 0);
    EXPECT_EQ(map->npcs->objList->nCount, npcs->nCount);
    npcs->Free();
    MapAIObj* wolf = FirstWolf();
    const EnemyBase* type = EnemyBaseCfg::GetInstance()->GetEnemyBase(MapGroup::kWolfType);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(std::string(wolf->name), type->strName.substr(0, 19));
    EXPECT_EQ(wolf->hp, type->nHp);
    EXPECT_EQ(wolf->skins[MSKIN_BODY], type->wSkin);
}

TEST_F(MapWorldTest, WalksAreAnsweredWithTheServersMove) {
    MapAIObj* me = g_pMapCenter->myObj;
    pChar->_sendMoveTarget(1100, 780);
    ASSERT_TRUE(Frames([&] { return me->aiModel.cmd == MObjAIModel::CMD_WALK; }));
    EXPECT_EQ(me->aiModel.param, MapGroup::Point(1100, 780));
    Send(MP::CMD_MOVE, {1});  // malformed: dropped
    MapGroup::Creature self;
    ASSERT_TRUE(Frames([&] { return mapGroup->Snapshot(1, &self, nullptr) && self.x == 1100; }));
    EXPECT_EQ(self.y, 780);
}

TEST_F(MapWorldTest, FightsEndInDeathAndTheDeadComeBack) {
    MapAIObj* wolf = FirstWolf();
    const uint32_t id = wolf->id;
    pChar->_sendMoveTarget(wolf->x, wolf->y);
    const int full = wolf->hp;
    pChar->_sendAtkTarget(0, MAPOBJ_MONSTER, id);
    ASSERT_TRUE(Frames([&] { return wolf->hp < full; }));
    // The wolf fights back.
    mapGroup->Step(MapGroup::NowMs() + 700);
    MapAIObj* me = g_pMapCenter->myObj;
    ASSERT_TRUE(Frames([&] { return me->hp < MapGroup::kPlayerHp; }));
    for (int i = 0; i < 40 && !wolf->IsDead(); ++i) {
        pChar->_sendAtkTarget(0, MAPOBJ_MONSTER, id);
        const int before = wolf->hp;
        ASSERT_TRUE(Frames([&] { return wolf->hp < before; }));
    }
    ASSERT_TRUE(wolf->IsDead());
    mapGroup->Step(MapGroup::NowMs() + MapGroup::kCorpseMs + 100);
    ASSERT_TRUE(Frames([&] { return g_pMapCenter->GetMapObj(MAPOBJ_MONSTER, id) == nullptr; }));
    mapGroup->Step(MapGroup::NowMs() + MapGroup::kRespawnMs + 100);
    ASSERT_TRUE(Frames([&] { return g_pMapCenter->GetMapObj(MAPOBJ_MONSTER, id) != nullptr; }));
    EXPECT_EQ(g_pMapCenter->GetMapObj(MAPOBJ_MONSTER, id)->hp, full);
}

TEST_F(MapWorldTest, PacedFightBackStrikesOnceForEachAttackTheWolfSurvives) {
    mapGroup->SetPacedFightBack(true);
    MapAIObj* wolf = FirstWolf();
    const uint32_t id = wolf->id;
    pChar->_sendMoveTarget(wolf->x, wolf->y);
    MapGroup::Creature self;
    ASSERT_TRUE(Frames([&] { return mapGroup->Snapshot(1, &self, nullptr) && self.x == wolf->x; }));
    uint32_t now = MapGroup::NowMs();
    // However long the server's clock runs between attacks, each attack the wolf survives
    // earns exactly one blow back, the killing one none, and the role outlives the fight.
    int attacks = 0, life = MapGroup::kPlayerHp;
    for (;;) {
        ASSERT_LT(attacks, 40);
        const int before = wolf->hp;
        pChar->_sendAtkTarget(0, MAPOBJ_MONSTER, id);
        ++attacks;
        ASSERT_TRUE(Frames([&] { return wolf->hp < before; }));
        if (wolf->IsDead()) break;
        for (int step = 0; step < 3; ++step) mapGroup->Step(now += 60000);
        ASSERT_TRUE(mapGroup->Snapshot(1, &self, nullptr));
        EXPECT_LT(self.hp, life) << "attack " << attacks;
        life = self.hp;
        mapGroup->Step(now += 60000);
        ASSERT_TRUE(mapGroup->Snapshot(1, &self, nullptr));
        EXPECT_EQ(self.hp, life) << "a second blow after attack " << attacks;
    }
    mapGroup->Step(now += 1000);
    ASSERT_TRUE(mapGroup->Snapshot(1, &self, nullptr));
    EXPECT_EQ(self.hp, life);
    EXPECT_GT(self.hp, 0);
    EXPECT_EQ(self.deadAt, 0u);
}

TEST_F(MapWorldTest, DeadlyMonstersKillAtOnceAndTheDeadWaitToBeRevived) {
    mapGroup->SetDeadlyMonsters(true);
    MapAIObj* wolf = FirstWolf();
    pChar->_sendMoveTarget(wolf->x, wolf->y);
    MapGroup::Creature self;
    ASSERT_TRUE(Frames([&] { return mapGroup->Snapshot(1, &self, nullptr) && self.x == wolf->x; }));
    pChar->_sendAtkTarget(0, MAPOBJ_MONSTER, wolf->id);
    const int full = wolf->hp;
    ASSERT_TRUE(Frames([&] { return wolf->hp < full; }));
    // The wolf may close in first; its first blow kills.
    uint32_t now = MapGroup::NowMs();
    for (int i = 0; i < 3 && self.hp == MapGroup::kPlayerHp; ++i) {
        mapGroup->Step(now += 2000);
        ASSERT_TRUE(mapGroup->Snapshot(1, &self, nullptr));
    }
    EXPECT_EQ(self.hp, 0);
    EXPECT_NE(self.deadAt, 0u);
    MapAIObj* me = g_pMapCenter->myObj;
    ASSERT_TRUE(Frames([&] { return me->hp == 0; }));
    // Long after the corpse time the role still lies there.
    mapGroup->Step(now += MapGroup::kCorpseMs * 10);
    ASSERT_TRUE(mapGroup->Snapshot(1, &self, nullptr));
    EXPECT_NE(self.deadAt, 0u);
    EXPECT_EQ(self.hp, 0);
    ClientWorldFixture::Send(PlayerPacket::kGroup, PlayerPacket::REQ_REVIVE, {0});
    ASSERT_TRUE(Frames([&] { return me->hp == MapGroup::kPlayerHp; }));
    ASSERT_TRUE(mapGroup->Snapshot(1, &self, nullptr));
    EXPECT_EQ(self.deadAt, 0u);
}

TEST_F(MapWorldTest, AttributesFishingAndTheMapLink) {
    Send(MP::CMD_ASK_ATTRS, {});
    ASSERT_TRUE(Frames([&] { return pChar->attrs[0] == MapGroup::kPlayerHp; }));
    Send(MP::CMD_FISH, {});
    MapAIObj* me = g_pMapCenter->myObj;
    ASSERT_TRUE(Frames([&] { return me->states->CheckState(MapGroup::kFishState) == 1; }));
    Send(MP::CMD_FISH, {});
    ASSERT_TRUE(Frames([&] { return me->states->CheckState(MapGroup::kFishState) == 0; }));
    Send(MP::CMD_MAP_LINK, {});
    Send(MP::CMD_MAP_LINK2, {});
    LineServer* line = world->FindLine(101);
    ASSERT_TRUE(line->Server().WaitForRequest(MP::kGroup, MP::CMD_MAP_LINK2, 1, kWaitMs));
    EXPECT_EQ(line->LiveClients(), 1);
}

TEST_F(MapWorldTest, OthersStrollLeaveAndReturn) {
    uint32_t now = MapGroup::NowMs();
    bool walked = false, left = false, back = false;
    for (int i = 0; i < 80 && !(walked && left && back); ++i) {
        now += 8000;
        mapGroup->Step(now);
        std::vector<MapGroup::Creature> others;
        ASSERT_TRUE(mapGroup->Snapshot(1, nullptr, &others));
        int inView = 1;
        for (const MapGroup::Creature& c : others) inView += c.kind == MP::KIND_PLAYER && c.inView;
        // The client follows the server: as many players in view as it says.
        ASSERT_TRUE(Frames([&] { return g_pMapCenter->players->objList->nCount == inView; }));
        if (inView < 4) left = true;
        if (left && inView == 4) back = true;
        for (int j = 0; j < g_pMapCenter->monsters->objList->nCount; ++j)
            if (static_cast<MapAIObj*>(g_pMapCenter->monsters->objList->pItems[j])->aiModel.cmd == MObjAIModel::CMD_WALK)
                walked = true;
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(left);
    EXPECT_TRUE(back);
}

// Across two maps the client's way: the route walks to the village's east gate, the gate
// request is answered with the valley's entry, the goal there is walked to, and a later
// login enters the valley where the server kept the role.
TEST_F(MapWorldTest, AWalkAcrossTwoMapsGoesThroughTheGateAndALaterLoginEntersThere) {
    constexpr int kValley = 2;
    ASSERT_EQ(g_pMapCommand->CmdMapPoint(kValley, 400, 1000, nullptr), 1);
    ASSERT_EQ(g_pMapCommand->route->nCount, 1);
    // Once the gate's request is out the client's clock holds until the valley comes: a server
    // slow to answer on a busy machine would otherwise see the request again after 2 s.
    auto walk = [&](const std::function<bool()>& done) {
        return Frames([&] {
            if (!pChar->gateTick || g_pMapCenter->mapId == kValley) clock.advanceMs(33);
            pChar->Update();
            return done();
        });
    };
    ASSERT_TRUE(walk([&] { return g_pMapCenter->mapId == kValley && g_pMapCenter->myObj != nullptr; }));
    LineServer* line = world->FindLine(101);
    EXPECT_EQ(line->Server().CountOf(50, 16), 1u);
    EXPECT_EQ(g_pMapCenter->mapIndex, kValley);
    EXPECT_EQ(g_pMapCenter->myObj->x, 120);  // the gate's arrival point
    EXPECT_EQ(g_pMapCenter->myObj->y, 1000);
    MapGroup::Creature self;
    int serverMap = 0;
    std::vector<MapGroup::Creature> others;
    ASSERT_TRUE(mapGroup->Snapshot(1, nullptr, &others));
    ASSERT_FALSE(others.empty());
    for (const MapGroup::Creature& c : others) EXPECT_EQ(c.kind, MP::KIND_MONSTER) << "the village's players stay there";
    ASSERT_TRUE(Frames([&] { return g_pMapCenter->monsters->objList->nCount == int(others.size()); }));
    EXPECT_EQ(g_pMapCenter->players->objList->nCount, 1);
    ASSERT_TRUE(walk([&] {
        return mapGroup->Snapshot(1, &self, nullptr, &serverMap) && self.x == 400 && g_pMapCenter->myObj &&
               g_pMapCenter->myObj->x == 400 && g_pMapCenter->myObj->actState == 0;
    }));
    EXPECT_EQ(serverMap, kValley);
    EXPECT_EQ(self.y, 1000);
    TestStore::Place kept;
    ASSERT_TRUE(world->Store().FindPlace(role.id, &kept));
    EXPECT_EQ(kept.map, kValley);
    EXPECT_EQ(kept.x, 400);

    // A gate of another map, or one the role does not stand at, is refused.
    Session session;
    session.connection = 1;
    session.roleId = role.id;
    EXPECT_FALSE(mapGroup->UseGate(*line, session, 1));  // the village's gate
    EXPECT_FALSE(mapGroup->UseGate(*line, session, 2));  // the valley's, 320 pixels away
    EXPECT_FALSE(mapGroup->UseGate(*line, session, 6));  // a dungeon gate

    g_packetCenter.DisConnectServer();
    ASSERT_TRUE(line->Server().WaitForLiveClients(0, kWaitMs));
    Login();
    ASSERT_TRUE(Frames([&] { return g_pMapCenter->mapId == kValley && g_pMapCenter->myObj != nullptr; }));
    EXPECT_EQ(g_pMapCenter->myObj->x, 400);
    EXPECT_EQ(g_pMapCenter->myObj->y, 1000);
}

TEST_F(MapWorldTest, ThePanelsPotionHealsAndItsReviveBringsTheDeadBack) {
    MapAIObj* wolf = FirstWolf();
    MapAIObj* me = g_pMapCenter->myObj;
    pChar->_sendMoveTarget(wolf->x, wolf->y);
    const int full = wolf->hp;
    pChar->_sendAtkTarget(0, MAPOBJ_MONSTER, wolf->id);
    ASSERT_TRUE(Frames([&] { return wolf->hp < full; }));
    mapGroup->Step(MapGroup::NowMs() + 700);
    ASSERT_TRUE(Frames([&] { return me->hp < MapGroup::kPlayerHp; }));
    // The server named the quick potion on entry; the button's request uses one of the bag's.
    ASSERT_EQ(pChar->quickItemId, uint32_t(ItemGroup::kPotionBase));
    pChar->SendCmd(PlayerPacket::kGroup, PlayerPacket::REQ_QUICK_POTION);
    ASSERT_TRUE(Frames([&] { return me->hp == MapGroup::kPlayerHp; }));   // 500 heals it all
    ItemGroup::Item potions;
    ASSERT_TRUE(itemGroup->FindItem(role.id, ItemGroup::kPotionIndex, &potions));
    EXPECT_EQ(potions.count, ItemGroup::kPotionCount - 1);

    // The wolf goes on until the role falls; the revive on the spot comes before the
    // server's own.
    for (int i = 2; i < 200 && !me->IsDead(); ++i) {
        const int before = me->hp;
        mapGroup->Step(MapGroup::NowMs() + 1600 * uint32_t(i));
        ASSERT_TRUE(Frames([&] { return me->hp < before; }));
    }
    ASSERT_TRUE(me->IsDead());
    const int x = me->x;
    PacketWriter revive(PlayerPacket::kGroup, PlayerPacket::REQ_REVIVE, 1);
    revive.PutU8(0, 1);
    // On the spot takes a revive cross: refused while the bag holds none.
    pChar->SendPacket(revive.Packet());
    Answered();
    MapGroup::Creature self;
    ASSERT_TRUE(mapGroup->Snapshot(1, &self, nullptr));
    EXPECT_NE(self.deadAt, 0u);
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> given;
    itemGroup->GiveItem(role.id, ItemGroup::Item{ItemGroup::kReviveBase, 1, 0}, &given);
    pChar->SendPacket(revive.Packet());
    ASSERT_TRUE(Frames([&] { return !me->IsDead(); }));
    EXPECT_EQ(me->hp, MapGroup::kPlayerHp);
    EXPECT_EQ(me->x, x);
    ItemGroup::Item cross;
    for (int32_t index = 1; index < 1000; ++index)
        if (itemGroup->FindItem(role.id, index, &cross)) EXPECT_NE(cross.base, ItemGroup::kReviveBase) << index;
}
