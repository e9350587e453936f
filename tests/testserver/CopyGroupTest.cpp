#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ActivityGroup.h"
#include "ClientWorldFixture.h"
#include "CopyGroup.h"
#include "MapGroup.h"
#include "PlayerGroup.h"
#include "core/xnList.h"
#include "net/PacketListener.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/GameActivityCenter.h"
#include "state/PlayerPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "windows/activity/GreenModeMenu.h"
#include "world/MapControl.h"
#include "world/MapPacket.h"

namespace {

namespace PP = PlayerPacket;
using GA = GameActivityCenter;

// Every packet of the player and activity groups the client receives, before the player
// record takes it.
struct Spy : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup == PP::kGroup || p->byGroup == GA::kGroup)
            got.push_back({uint16_t(p->byGroup << 8 | p->byCmd), std::vector<uint8_t>(p->data, p->data + p->wSize)});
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
};

// The client of the shipped tree entering, finishing and leaving a dungeon of its own table
// on the test server, flipping its cards, and asking for the activity list.
class CopyGroupTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        MapGroup* map = AddGroup<MapGroup>(false);
        copies = AddGroup<CopyGroup>(*map, world->Purse());
        AddGroup<ActivityGroup>();
        StartWorld();
        role = AddRole("diver001", "Diver", 20);
        spy.reset(new Spy());
        MakeClient(true);
        Enter("diver001", role.id, [] { return pChar->stamina == CopyGroup::kStartStamina && g_pMapCenter->mapId == 1; });
        // The entry's last groups may still be at work when the map shows: the tests call the
        // dungeon group's observers directly, so they wait for the whole entry.
        Answered();
        session.connection = 1;
        session.roleId = role.id;
    }
    void TearDown() override {
        ClientWorldFixture::TearDown();
        spy.reset();
    }

    CopyGroup* copies = nullptr;
    TestStore::Role role;
    Session session;
    std::unique_ptr<Spy> spy;
};

TEST_F(CopyGroupTest, ADungeonIsEnteredFinishedFlippedAndLeft) {
    Send(PP::kGroup, PP::REQ_TEAM_COPY, {1, 0});  // dungeon 1: level 20, stamina 10
    ASSERT_TRUE(Frames([] { return g_pMapCenter->mapId == 1012 && pChar->stamina == CopyGroup::kStartStamina - 10; }));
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
    // The patrol, last of the table, runs all day.
    pChar->activityCenter->RequestEnter(pChar->activityCenter->pListOpen->nCount - 1);
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_TIP); }));
}

// The dream realm's stages on the whole test world: a stage is fought alone in its dungeon's
// instance, its goal's fall ends the run with the result and one card to flip, and only then
// is it cleared and paid; a cleared stage is swept at once.
class DreamStageTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        map = world->AddDefaultGroups(false);  // no fight-back: the stage's wolf only takes blows
        StartWorld();
        role = AddRole("dreamer01", "Dreamer", 40);
        spy.reset(new Spy());
        MakeClient(true);
        Enter("dreamer01", role.id, [] { return g_pMapCenter->mapId == MapGroup::kVillageMap && pChar->money > 0; });
        Answered();
    }
    void TearDown() override {
        ClientWorldFixture::TearDown();
        spy.reset();
    }
    // Twelve blows at the stage's goal, the dream wolf: at 25 or more a blow its 300 life is gone.
    void KillTheGoal() {
        std::vector<MapGroup::Creature> others;
        ASSERT_TRUE(map->Snapshot(1, nullptr, &others));
        uint32_t goal = 0;
        for (const MapGroup::Creature& c : others)
            if (c.type == kDreamWolf && !goal) goal = c.id;
        ASSERT_NE(goal, 0u);
        for (int blow = 0; blow < 12; blow++) {
            std::vector<uint8_t> attack(MapPacket::kAttackSize, 0);
            attack[0] = MapPacket::KIND_MONSTER;
            for (int k = 0; k < 4; k++) attack[1 + k] = uint8_t(goal >> (8 * k));
            Send(MapPacket::kGroup, MapPacket::CMD_ATTACK, attack);
        }
    }

    // Until an answer sent after everything so far has come (the team search's time-out tip).
    void Fence() {
        const size_t before = spy->got.size();
        pChar->SendCmd(PP::kGroup, 54);
        ASSERT_TRUE(Frames([&] {
            for (size_t i = before; i < spy->got.size(); i++)
                if (spy->got[i].first == uint16_t(PP::kGroup << 8 | PP::CMD_TIP)) return true;
            return false;
        }));
    }

    static constexpr uint16_t kFirst = 1001, kDreamWolf = 303;
    static constexpr int kStageMap = 51;  // the stages' map, drawn on the cave's
    MapGroup* map = nullptr;
    TestStore::Role role;
    std::unique_ptr<Spy> spy;
};

TEST_F(DreamStageTest, AStageIsFoughtToItsGoalThenClearedPaidAndItsCardFlipped) {
    const uint32_t gold = pChar->money, exp = pChar->exp;
    // The dungeon list's entry does not take a stage: the realm checks and prices it.
    Send(PP::kGroup, PP::REQ_TEAM_COPY, {uint8_t(kFirst), uint8_t(kFirst >> 8)});
    Fence();
    EXPECT_EQ(g_pMapCenter->mapId, MapGroup::kVillageMap);
    GreenModeMenu::SendStage(GreenModeMenu::kCmdEnter, kFirst);
    ASSERT_TRUE(Frames([] { return g_pMapCenter->mapId == CopyGroup::kInstanceBase + kStageMap; }));
    EXPECT_EQ(g_pMapCenter->mapIndex, kStageMap);
    EXPECT_EQ(pChar->flagCenter->GetCPlimitF(kFirst), 1);
    Fence();
    EXPECT_EQ(pChar->flagCenter->GetFlag(23), 0);  // not cleared before its goal falls
    EXPECT_EQ(pChar->money, gold);
    KillTheGoal();
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_COPY_CARDS) && pChar->flagCenter->GetFlag(23) == 1; }));
    std::vector<uint8_t> result;
    spy->Last(PP::kGroup, PP::CMD_COPY_CARDS, &result);
    EXPECT_EQ(result, CopyGroup::Result(kFirst, CopyGroup::kRating));
    // The stage's gold and experience of the table (1000 and 5000).
    ASSERT_TRUE(Frames([&] { return pChar->money == gold + 1000 && pChar->exp == exp + 5000; }));
    // Its one card: the stage's first drop, the star stone 2001.
    pChar->SendCmd(PP::kGroup, 51);
    ASSERT_TRUE(Frames([&] { return spy->Last(PP::kGroup, PP::CMD_ONE_CARD); }));
    std::vector<uint8_t> card;
    spy->Last(PP::kGroup, PP::CMD_ONE_CARD, &card);
    EXPECT_EQ(card, (std::vector<uint8_t>{0xD1, 0x07, 0, 0}));
    pChar->SendCmd(PP::kGroup, PP::REQ_LEAVE_COPY);
    ASSERT_TRUE(Frames([] { return g_pMapCenter->mapId == MapGroup::kVillageMap; }));

    // A cleared stage is swept at once; an uncleared one is not, nor a stage out of order;
    // the third run closes the day's stage.
    GreenModeMenu::SendStage(GreenModeMenu::kCmdSweep, kFirst);
    ASSERT_TRUE(Frames([&] { return pChar->flagCenter->GetCPlimitF(kFirst) == 2 && pChar->exp == exp + 2 * 5000; }));
    GreenModeMenu::SendStage(GreenModeMenu::kCmdSweep, kFirst + 1);
    GreenModeMenu::SendStage(GreenModeMenu::kCmdEnter, kFirst + 2);
    GreenModeMenu::SendStage(GreenModeMenu::kCmdSweep, kFirst);
    ASSERT_TRUE(Frames([&] { return pChar->flagCenter->GetCPlimitF(kFirst) == 100; }));
    Fence();
    EXPECT_EQ(g_pMapCenter->mapId, MapGroup::kVillageMap);
    EXPECT_EQ(pChar->flagCenter->GetCPlimitF(kFirst + 1), 0);
    EXPECT_EQ(pChar->flagCenter->GetCPlimitF(kFirst + 2), 0);
    EXPECT_EQ(pChar->flagCenter->GetFlag(23), 1);
}

}  // namespace
