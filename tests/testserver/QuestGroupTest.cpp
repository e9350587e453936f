#include <gtest/gtest.h>

#include <vector>

#include "ClientWorldFixture.h"
#include "PlayerGroup.h"
#include "QuestGroup.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/UserData.h"
#include "world/MapControl.h"

namespace {

namespace PP = PlayerPacket;

// The client of the shipped tree against the test server's quest and skill answers: a role
// enters on its first quest, kills count, hand-ins pay and open the line's next step; skills
// are learned for points and gold, put on the bar and reset.
class QuestGroupTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        quests = AddGroup<QuestGroup>(world->Purse());
        StartWorld();
        role = AddRole("walker01", "Walker", 20, 1);
        MakeClient(true);  // the map control reads the skill bar (101/20)
        Enter("walker01", role.id, [] { return pChar->questCenter->GetCurQuest(1) && pChar->skillPoints == 57; });
        session.connection = 1;
        session.roleId = role.id;
    }
    void Request(uint8_t cmd, uint16_t id, int slot = -1) {
        PacketWriter w(PP::kGroup, cmd, slot < 0 ? PP::kQuestReqSize : PP::kSkillSlotReqSize);
        w.PutU16(0, id);
        if (slot >= 0) w.PutU8(PP::kSkillSlotReqSlot, uint8_t(slot));
        pChar->SendPacket(w.Packet());
    }
    uint8_t LineStep(uint16_t line) { return pChar->flagCenter->GetQLineStep(line); }

    QuestGroup* quests = nullptr;
    TestStore::Role role;
    Session session;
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
