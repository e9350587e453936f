#include <gtest/gtest.h>

#include <memory>

#include "ClientWorldFixture.h"
#include "MapGroup.h"
#include "RankGroup.h"
#include "RelationGroup.h"
#include "RolePurse.h"
#include "TeamGroup.h"
#include "core/xnList.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/ItemObj.h"
#include "state/MarryClient.h"
#include "state/RankCenter.h"
#include "state/UserData.h"

namespace {

using MA = MarryClient;
using RC = RankCenter;

// The client of the shipped tree against the test server's leaderboard and marriage answers.
class SocialGroupTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        TeamGroup* team = new TeamGroup();
        AddGroup<RelationGroup>(team, &world->Purse());
        AddGroup<RankGroup>();
        world->AddGroup(std::unique_ptr<ProtocolGroup>(team));
        StartWorld();
        role = AddRole("walker01", "Walker", 60, 1, 1, 0);
        MakeClient(false);
        // The role's level comes in its own packet after entry; the proposal checks it.
        Enter("walker01", role.id, [this] { return pChar->enterTick != 0 && pChar->uin != 0 && pChar->level == role.level; });
        Answered();
    }
    // Every request sent so far has been answered and its answer taken.
    void Answered() {
        ClientWorldFixture::Answered();
        Frames([] { return true; });
    }
    void Send(uint8_t cmd, std::initializer_list<uint8_t> payload) {
        PacketWriter w(MA::kGroup, cmd, uint16_t(payload.size()));
        size_t at = 0;
        for (uint8_t b : payload) w.PutU8(at++, b);
        pChar->SendPacket(w.Packet());
    }
    const ClientMarryData* Bond() { return pChar->marryClient->GetRelation(); }

    TestStore::Role role;
};

TEST_F(SocialGroupTest, BoardsComeOnceWithTheRolesPlaceAndTheirRankersViews) {
    RankCenter* ranks = pChar->rankCenter;
    ranks->RequestRankInfo();
    ASSERT_TRUE(Frames([&] { return ranks->boards[RC::kBoards - 1].nStamp == RankGroup::kVersion; }));
    for (int b = 0; b < RC::kBoards; b++) EXPECT_EQ(ranks->boards[b].pListRows->nCount, RankGroup::kRankers) << b;
    // Level 60 ties the sixth ranker and comes after: place 6, the last ranker dropped.
    ASSERT_NE(ranks->boards[0].pMine, nullptr);
    EXPECT_EQ(ranks->boards[0].pMine->nPos, 6);
    EXPECT_EQ(static_cast<Rank_Data*>(ranks->boards[0].pListRows->pItems[6])->dwUin, role.id);
    // No pet yet: off the board; the damage board's own row is the damage row.
    ASSERT_NE(ranks->boards[3].pMine, nullptr);
    EXPECT_EQ(ranks->boards[3].pMine->nPos, RC::kOffBoard);
    ASSERT_NE(ranks->pDamage, nullptr);
    EXPECT_EQ(ranks->pDamage->nVal[0], 60 * 500);
    // Held boards are not sent again.
    for (uint8_t& changed : ranks->byChanged) changed = 0;
    ranks->RequestRankInfo();
    Answered();
    for (int b = 0; b < RC::kBoards; b++) EXPECT_EQ(ranks->byChanged[b], 0) << b;
    // A ranker's character view and a piece of the equipment board.
    EXPECT_EQ(ranks->GetUserInfo(int(RankGroup::kRankerBase + 1)), nullptr);
    const Rank_Data* piece = static_cast<Rank_Data*>(ranks->boards[4].pListRows->pItems[0]);
    EXPECT_EQ(ranks->GetUserEquip(int(piece->dwUin), piece->nKey), nullptr);
    ASSERT_TRUE(Frames([&] { return ranks->pListUser->nCount == 1 && ranks->pListEquip->nCount == 1; }));
    const ClientUserInfo* view = static_cast<ClientUserInfo*>(ranks->pListUser->pItems[0]);
    EXPECT_EQ(view->dwUin, RankGroup::kRankerBase + 1);
    ASSERT_NE(view->pItems[0], nullptr);
    EXPECT_EQ(view->pItems[0]->GetVal(ItemObj::VAL_BASE), RankGroup::kEquipBase);
    const RankEquipView* equip = static_cast<RankEquipView*>(ranks->pListEquip->pItems[0]);
    ASSERT_NE(equip->pItem, nullptr);
    EXPECT_EQ(equip->pItem->GetVal(ItemObj::VAL_INDEX), piece->nKey);
}

TEST_F(SocialGroupTest, ASeekersProposalEngagesTheVowsWedAndTheCoupleGrowsUntilDivorce) {
    MarryClient* marry = pChar->marryClient;
    ASSERT_EQ(marry->RequestInstruct(), 1);
    ASSERT_TRUE(Frames([&] { return marry->bySeeking == 1; }));
    Send(MA::CMD_PROPOSAL_ANSWER, {1, RelationGroup::kProposalId, 0, 0, 0});
    ASSERT_TRUE(Frames([&] { return Bond() != nullptr && marry->bySeeking == 0; }));
    EXPECT_EQ(Bond()->byStage, 1);
    EXPECT_EQ(Bond()->dwWife, role.id);  // the role is a woman
    EXPECT_EQ(Bond()->dwHusband, RelationGroup::kAsker);
    // The wedding asks for the role's vow.
    marry->SendActionEvent(1);
    Answered();
    Send(MA::CMD_VOW_ANSWER, {1});
    ASSERT_TRUE(Frames([&] { return Bond()->byStage == 2 && pChar->flagCenter->GetFlag(28) == RelationGroup::kCoupleQuest; }));
    // A gold ring the purse cannot pay is refused; a paid one counts for today and raises
    // both intimacies.
    pChar->money = MA::kGoldRingCost;  // the client's own check passes, the server's purse decides
    marry->byMsgWaiting = 0;
    ASSERT_EQ(marry->SendRing(0), 1);
    ASSERT_TRUE(Frames([&] { return marry->byMsgWaiting == 1; }));
    EXPECT_EQ(pChar->flagCenter->GetFlag(30), 0);
    world->Purse().AddGold(role.id, MA::kGoldRingCost);
    ASSERT_EQ(marry->SendRing(0), 1);
    ASSERT_TRUE(Frames([&] { return pChar->flagCenter->GetFlag(30) == 1 && Bond()->nWifeBond == 100; }));
    ASSERT_TRUE(Frames([&] { return pChar->money == RolePurse::kStartGold; }));
    // No couple points yet: the skill is refused; the couple quest pays them.
    marry->byMsgWaiting = 0;
    ASSERT_EQ(marry->RequestUpSkill(0), 1);
    ASSERT_TRUE(Frames([&] { return marry->byMsgWaiting == 1; }));
    pChar->SendCmd(MA::kGroup, MA::CMD_QUEST_TAKE);
    ASSERT_TRUE(Frames([&] { return pChar->questCenter->GetCurQuest(RelationGroup::kCoupleQuest) != nullptr; }));
    pChar->SendCmd(MA::kGroup, MA::CMD_QUEST_DONE);
    ASSERT_TRUE(Frames([&] {
        return Bond()->nWifePoint == RelationGroup::kQuestPoints &&
               pChar->questCenter->GetCurQuest(RelationGroup::kCoupleQuest) == nullptr;
    }));
    ASSERT_EQ(marry->RequestUpSkill(0), 1);
    ASSERT_TRUE(Frames([&] { return Bond()->nWifeSkill[0] == 1; }));
    EXPECT_EQ(Bond()->nWifePoint, RelationGroup::kQuestPoints - 10);
    // The first couple award opens at 100 intimacy; a model couple needs far more.
    marry->SendActionEvent(20);
    ASSERT_TRUE(Frames([&] { return pChar->flagCenter->GetFlag(29) == 1; }));
    marry->SendActionEvent(2);
    Answered();
    EXPECT_EQ(Bond()->byStage, 2);
    // The divorce is paid and ends the marriage and the couple quest.
    marry->byMsgWaiting = 0;
    pChar->SendCmd(MA::kGroup, MA::CMD_BREAK);
    ASSERT_TRUE(Frames([&] { return marry->byMsgWaiting == 1; }));
    EXPECT_EQ(marry->pListMarry->nCount, 1);
    world->Purse().AddGold(role.id, RelationGroup::kDivorceGold);
    pChar->SendCmd(MA::kGroup, MA::CMD_BREAK);
    ASSERT_TRUE(Frames([&] { return marry->pListMarry->nCount == 0 && pChar->flagCenter->GetFlag(28) == 0; }));
}

TEST_F(SocialGroupTest, ProposingAtTheNpcNeedsAVillagePlayerOfTheOtherSexInTheTeam) {
    MarryClient* marry = pChar->marryClient;
    marry->SendActionEvent(0);  // alone: refused with a message
    ASSERT_TRUE(Frames([&] { return marry->byMsgWaiting == 1; }));
    EXPECT_EQ(marry->pListMarry->nCount, 0);
    MapGroup::Creature him;
    ASSERT_TRUE(MapGroup::OtherPlayer(MapGroup::kPlayerIdBase + 1, him));
    ASSERT_EQ(him.sex, 1);
    pChar->InvitePlayer(him.id);
    Answered();
    marry->SendActionEvent(0);
    ASSERT_TRUE(Frames([&] { return Bond() != nullptr; }));
    EXPECT_EQ(Bond()->dwHusband, him.id);
    EXPECT_STREQ(Bond()->szHusband, him.name.c_str());
    marry->SendActionEvent(0);  // bound already: nothing new
    Answered();
    EXPECT_EQ(marry->pListMarry->nCount, 1);
}

} // namespace
