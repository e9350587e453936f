#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AccountGroup.h"
#include "LineServer.h"
#include "PlayerGroup.h"
#include "QuestGroup.h"
#include "RoleGroup.h"
#include "ServerWorld.h"
#include "TestStore.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "engine/base/FileUtils.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/UserData.h"
#include "support/EngineTest.h"
#include "support/PacketPump.h"
#include "support/TempDir.h"
#include "ui/DInterface.h"
#include "world/MapControl.h"

namespace {

using AP = AccountPacket;
namespace PP = PlayerPacket;

struct RoleLists : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup == AP::kGroup && p->byCmd == AP::CMD_ROLE_LIST) ++lists;
        return 0;
    }
    int lists = 0;
};

// The client of the shipped tree against the test server's quest and skill answers: a role
// enters on its first quest, kills count, hand-ins pay and open the line's next step; skills
// are learned for points and gold, put on the bar and reset.
class QuestGroupTest : public EngineTest {
protected:
    static constexpr int kWaitMs = 30000;  // a login crosses the password hashing
    static constexpr uint8_t kMarkGroup = 250;  // no group of the server answers it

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
        quests = new QuestGroup(world->Purse());
        world->AddGroup(std::unique_ptr<ProtocolGroup>(quests));
        ASSERT_TRUE(world->Start("", true));
        ASSERT_TRUE(world->Store().CreateAccount("walker01", "secret99"));
        TestStore::Account account;
        ASSERT_TRUE(world->Store().FindAccount("walker01", &account));
        role.accountId = account.id;
        role.line = 101;
        role.name = "Walker";
        role.level = 20;
        role.job = 1;
        ASSERT_TRUE(world->Store().AddRole(role));
        pMainInterface = new DInterface("ui/Interface.IFP");
        pChar = new UserData();
        g_pMapCenter = new MapControl();  // reads the skill bar (101/20)
        LineServer* line = world->FindLine(101);
        g_packetCenter.ConnectServer("127.0.0.1", line->Port());
        ASSERT_TRUE(Frames([] { return g_packetCenter.byLink == 1; }));
        PacketWriter login = AP::GameLogin("walker01", "secret99", 1, "device-0001", 10);
        lists.SendPacket(login.Packet());
        ASSERT_TRUE(Frames([&] { return lists.lists >= 1; }));
        PacketWriter enter = AP::EnterGame(role.id);
        lists.SendPacket(enter.Packet());
        ASSERT_TRUE(Frames([] { return pChar->questCenter->GetCurQuest(1) && pChar->skillPoints == 57; }));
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
    void Request(uint8_t cmd, uint16_t id, int slot = -1) {
        PacketWriter w(PP::kGroup, cmd, slot < 0 ? PP::kQuestReqSize : PP::kSkillSlotReqSize);
        w.PutU16(0, id);
        if (slot >= 0) w.PutU8(PP::kSkillSlotReqSlot, uint8_t(slot));
        pChar->SendPacket(w.Packet());
    }
    uint8_t LineStep(uint16_t line) { return pChar->flagCenter->GetQLineStep(line); }
    // The line answers requests one after the other: once a later one has come in, every
    // request before it has been answered.
    void Answered() {
        pChar->SendCmd(kMarkGroup, 0);
        ASSERT_TRUE(world->FindLine(101)->Server().WaitForRequest(kMarkGroup, 0, ++m_marks, kWaitMs));
    }

    TempDir data;
    std::unique_ptr<ServerWorld> world;
    QuestGroup* quests = nullptr;
    TestStore::Role role;
    Session session;
    RoleLists lists;

private:
    std::string m_root;
    size_t m_marks = 0;
};

TEST_F(QuestGroupTest, KillsCountAndTheHandInPaysAndOpensTheNextStep) {
    ClientQuestCenter* qc = pChar->questCenter;
    LineServer* line = world->FindLine(101);
    Request(PP::REQ_QUEST_COMPLETE, 1);  // five wolves to go: refused with a tip, kept
    Request(PP::REQ_QUEST_ACCEPT, 2);    // the line's next step is not open yet
    Answered();
    for (int i = 0; i < 4; i++) quests->OnKill(*line, session, 101);
    quests->OnKill(*line, session, 102);  // another monster counts for nothing
    ASSERT_TRUE(Frames([&] { return qc->GetCurQuest(1)->pwProgress[0] == 4; }));
    EXPECT_EQ(qc->GetCurQuest(2), nullptr);
    for (int i = 0; i < 3; i++) quests->OnKill(*line, session, 101);  // stops at its count
    ASSERT_TRUE(Frames([&] { return qc->GetCurQuest(1)->pwProgress[0] == 5; }));
    Request(PP::REQ_QUEST_COMPLETE, 1);
    ASSERT_TRUE(Frames([&] { return qc->GetCurQuest(1) == nullptr && pChar->money == PlayerGroup::kStartMoney + 100; }));
    EXPECT_EQ(LineStep(1), 1);
    // The second step of the line comes from the hunter now.
    qc->ReCheckCanAccept();
    bool offered = false;
    for (int i = 0; i < qc->pListCanAcc->nCount; i++) offered = offered || static_cast<QuestObj*>(qc->pListCanAcc->pItems[i])->id == 2;
    EXPECT_TRUE(offered);
    Request(PP::REQ_QUEST_ACCEPT, 2);
    ASSERT_TRUE(Frames([&] { return qc->GetCurQuest(2) != nullptr; }));
    Request(PP::REQ_QUEST_GIVEUP, 2);
    ASSERT_TRUE(Frames([&] { return qc->GetCurQuest(2) == nullptr; }));
}

TEST_F(QuestGroupTest, SkillsAreLearnedForPointsAndGoldPutOnTheBarAndReset) {
    SkillCenter* sc = pChar->skillCenter;
    ASSERT_NE(sc->GetSkill(101), nullptr);
    ASSERT_NE(sc->GetSkill(401), nullptr);  // rage skills come with level 18
    Request(PP::REQ_SKILL_LVUP, 101);
    ASSERT_TRUE(Frames([&] { return sc->GetSkill(101)->byLv == 2 && pChar->skillPoints == 56; }));
    Request(PP::REQ_SKILL_LVUP, 201);  // not of this job: nothing changes
    Request(PP::REQ_SKILL_SLOT, 401, PP::kRageWireSlot);
    ASSERT_TRUE(Frames([&] { return sc->pActSkill[4] && sc->pActSkill[4]->pBase->id == 401; }));
    EXPECT_EQ(sc->GetSkill(201), nullptr);
    Request(PP::REQ_SKILL_SLOT, 101, 0);  // off the bar
    ASSERT_TRUE(Frames([&] { return sc->CheckSkillSetting(101) == 0; }));
    pChar->SendCmd(PP::kGroup, PP::REQ_SKILL_RESET);  // free below level 35
    ASSERT_TRUE(Frames([&] { return sc->GetSkill(101)->byLv == 1 && pChar->skillPoints == 57; }));
    Request(PP::REQ_RAGE_REMOVE, 401);
    ASSERT_TRUE(Frames([&] { return sc->GetSkill(401) == nullptr && sc->pActSkill[4] == nullptr; }));
}

} // namespace
