#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AccountGroup.h"
#include "ActivityGroup.h"
#include "CopyGroup.h"
#include "LineServer.h"
#include "MapGroup.h"
#include "PlayerGroup.h"
#include "RoleGroup.h"
#include "ServerWorld.h"
#include "TestStore.h"
#include "engine/base/FileUtils.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/GameActivityCenter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "support/EngineTest.h"
#include "support/PacketPump.h"
#include "support/TempDir.h"
#include "ui/DInterface.h"
#include "world/MapControl.h"

namespace {

using AP = AccountPacket;
namespace PP = PlayerPacket;
using GA = GameActivityCenter;

// Every packet of the player and activity groups the client receives, before the player
// record takes it.
struct Spy : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup == PP::kGroup || p->byGroup == GA::kGroup)
            got.push_back({uint16_t(p->byGroup << 8 | p->byCmd), std::vector<uint8_t>(p->data, p->data + p->wSize)});
        if (p->byGroup == AP::kGroup && p->byCmd == AP::CMD_ROLE_LIST) ++lists;
        return 0;
    }
    // The payload of the last packet of that group and command; false when none came.
    bool Last(uint8_t group, uint8_t cmd, std::vector<uint8_t>* out = nullptr) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == uint16_t(group << 8 | cmd)) {
                if (out) *out = it->second;
                return true;
            }
        return false;
    }
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> got;
    int lists = 0;
};

// The client of the shipped tree entering, finishing and leaving a dungeon of its own table
// on the test server, flipping its cards, and asking for the activity list.
class CopyGroupTest : public EngineTest {
protected:
    static constexpr int kWaitMs = 30000;  // a login crosses the password hashing

    void SetUp() override {
        EngineTest::SetUp();
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        fu->setResourceRoot(DUSKMERE_ASSETS);
        g_packetCenter.Start();
        world.reset(new ServerWorld());
        world->SetQuiet(true);
        ASSERT_TRUE(world->Store().Open(data.path()));
        world->AddLine({0, "gate", 0});
        world->AddLine({101, "one", 0});
        world->AddGroup(std::unique_ptr<ProtocolGroup>(new AccountGroup()));
        world->AddGroup(std::unique_ptr<ProtocolGroup>(new RoleGroup()));
        world->AddGroup(std::unique_ptr<ProtocolGroup>(new PlayerGroup(world->Purse())));
        MapGroup* map = new MapGroup(false);
        world->AddGroup(std::unique_ptr<ProtocolGroup>(map));
        copies = new CopyGroup(*map, world->Purse());
        world->AddGroup(std::unique_ptr<ProtocolGroup>(copies));
        world->AddGroup(std::unique_ptr<ProtocolGroup>(new ActivityGroup()));
        ASSERT_TRUE(world->Start("", true));
        ASSERT_TRUE(world->Store().CreateAccount("diver001", "secret99"));
        TestStore::Account account;
        ASSERT_TRUE(world->Store().FindAccount("diver001", &account));
        role.accountId = account.id;
        role.line = 101;
        role.name = "Diver";
        role.level = 20;
        ASSERT_TRUE(world->Store().AddRole(role));
        pMainInterface = new DInterface("ui/Interface.IFP");
        spy.reset(new Spy());
        pChar = new UserData();
        g_pMapCenter = new MapControl();
        g_packetCenter.ConnectServer("127.0.0.1", world->FindLine(101)->Port());
        ASSERT_TRUE(Frames([] { return g_packetCenter.byLink == 1; }));
        PacketWriter login = AP::GameLogin("diver001", "secret99", 1, "device-0001", 10);
        spy->SendPacket(login.Packet());
        ASSERT_TRUE(Frames([&] { return spy->lists >= 1; }));
        PacketWriter enter = AP::EnterGame(role.id);
        spy->SendPacket(enter.Packet());
        ASSERT_TRUE(Frames([] { return pChar->stamina == CopyGroup::kStartStamina && g_pMapCenter->mapId == 1; }));
        session.connection = 1;
        session.roleId = role.id;
    }
    void TearDown() override {
        g_packetCenter.DisConnectServer();
        g_packetCenter.Stop();
        world.reset();
        delete g_pMapCenter;
        g_pMapCenter = nullptr;
        delete pChar;
        pChar = nullptr;
        spy.reset();
        delete pMainInterface;
        pMainInterface = nullptr;
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
        EngineTest::TearDown();
    }
    static bool Frames(const std::function<bool()>& done) {
        return PumpUntil([&] {
            if (pChar) pChar->Update();
            return done();
        }, kWaitMs);
    }
    void Send(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketWriter w(group, cmd, uint16_t(payload.size()));
        if (!payload.empty()) w.PutBytes(0, payload.data(), payload.size());
        pChar->SendPacket(w.Packet());
    }

    TempDir data;
    std::unique_ptr<ServerWorld> world;
    CopyGroup* copies = nullptr;
    TestStore::Role role;
    Session session;
    std::unique_ptr<Spy> spy;

private:
    std::string m_root;
};

TEST_F(CopyGroupTest, ADungeonIsEnteredFinishedFlippedAndLeft) {
    Send(PP::kGroup, PP::REQ_TEAM_COPY, {1, 0});  // dungeon 1: level 20, stamina 10
    ASSERT_TRUE(Frames([] { return g_pMapCenter->mapId == 1012 && pChar->stamina == 90; }));
    EXPECT_EQ(g_pMapCenter->mapIndex, 12);
    copies->OnKill(*world->FindLine(101), session, 101);  // not the goal
    copies->OnKill(*world->FindLine(101), session, 301);
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_COPY_CARDS); }));
    std::vector<uint8_t> result;
    spy->Last(PP::kGroup, PP::CMD_COPY_CARDS, &result);
    EXPECT_EQ(result, (std::vector<uint8_t>{1, 0, CopyGroup::kRating}));
    pChar->SendCmd(PP::kGroup, 51);
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_ONE_CARD); }));
    std::vector<uint8_t> card;
    spy->Last(PP::kGroup, PP::CMD_ONE_CARD, &card);
    EXPECT_EQ(card, (std::vector<uint8_t>{0x12, 0x27, 0, 0}));  // the first drop, 10002
    Send(PP::kGroup, 89, {15, 0, 2, 0});  // cards priced 5 and 10
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_ALL_CARDS) && pChar->rmb == PlayerGroup::kStartRmb - 15; }));
    std::vector<uint8_t> cards;
    spy->Last(PP::kGroup, PP::CMD_ALL_CARDS, &cards);
    EXPECT_EQ(cards, CopyGroup::Cards({10001, 10002}));
    pChar->SendCmd(PP::kGroup, PP::REQ_LEAVE_COPY);
    ASSERT_TRUE(Frames([] { return g_pMapCenter->mapId == 1; }));
}

TEST_F(CopyGroupTest, TheStaminaPotionGivesStaminaAndOtherItemsDoNot) {
    LineServer& line = *world->FindLine(101);
    copies->OnUse(line, session, 30001);
    copies->OnUse(line, session, CopyGroup::kPotion);
    ASSERT_TRUE(Frames([] { return pChar->stamina == CopyGroup::kStartStamina + CopyGroup::kPotionStamina; }));
    // A dungeon then takes its stamina from what the potion gave.
    Send(PP::kGroup, PP::REQ_TEAM_COPY, {1, 0});
    ASSERT_TRUE(Frames([] { return pChar->stamina == CopyGroup::kStartStamina + CopyGroup::kPotionStamina - 10; }));
}

TEST_F(CopyGroupTest, TheTeamSearchStartsAndTimesOutWithATip) {
    Send(PP::kGroup, 53, {1, 0});
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_TEAM_SEARCH); }));
    pChar->SendCmd(PP::kGroup, 54);
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_TIP); }));
}

TEST_F(CopyGroupTest, TheActivityListComesOnceAndJoiningAnswersWithATip) {
    ASSERT_TRUE(Frames([&] { return spy->Last(GA::kGroup, GA::CMD_STARTED); }));
    pChar->activityCenter->RequestForInfo();
    ASSERT_TRUE(Frames([] { return pChar->activityCenter->pListOpen->nCount > 0; }));
    EXPECT_EQ(pChar->activityCenter->dwListStamp, 1u);
    pChar->activityCenter->RequestEnter(0);
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_TIP); }));
}

}  // namespace
