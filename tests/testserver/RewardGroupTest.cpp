#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ActivityGroup.h"
#include "ClientWorldFixture.h"
#include "ItemGroup.h"
#include "MarketGroup.h"
#include "PayGroup.h"
#include "RewardGroup.h"
#include "StoreGroup.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/TransPointCfg.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AwardPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "windows/activity/LuckBetMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"

namespace {

namespace PP = PlayerPacket;
namespace AW = AwardPacket;

// Every packet of group 50 the client gets, kept in order (and left to the player record).
struct PlayerPackets : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup == PP::kGroup) got.push_back({p->byCmd, std::vector<uint8_t>(p->data, p->data + p->wSize)});
        return 0;
    }
    std::vector<uint8_t> Last(uint8_t cmd) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == cmd) return it->second;
        return {};
    }
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> got;
};

// The client of the shipped tree against the test server's reward answers: a level-20 role
// with the seed purse (1000 gold, 50 diamonds) and the seed achievements.
class RewardGroupTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        ItemGroup* items = AddGroup<ItemGroup>(world->Purse(), world->Store());
        StoreGroup* store = AddGroup<StoreGroup>(*items, world->Purse());
        RewardGroup* rewards = AddGroup<RewardGroup>(world->Purse(), *store, *items);
        AddGroup<RewardPlayerGroup>(*rewards);
        AddGroup<RewardAchievementGroup>(*rewards);
        AddGroup<NpcWindowGroup>();
        StartWorld();
        role = AddRole("walker01", "Walker", 20, 1);
        seen.reset(new PlayerPackets());  // listens before the player record, which consumes group 50
        MakeClient(true);
        Enter("walker01", role.id, [&] { return !seen->Last(PP::CMD_INVITE_INFO).empty() && pChar->monthAward->nYear != 0; });
    }
    void TearDown() override {
        ClientWorldFixture::TearDown();
        seen.reset();
    }
    static int Flag(unsigned short id) { return pChar->flagCenter->GetFlag(id); }
    // A refused request leaves no trace: a second, answered one is waited for instead.
    void Fence() {
        const size_t before = seen->got.size();
        Send(PP::kGroup, 66, {uint8_t(PP::WINDOW_BET), uint8_t(PP::WINDOW_BET >> 8), 0, 0});
        ASSERT_TRUE(Frames([&] { return seen->got.size() > before && seen->got.back().first == PP::CMD_OPEN_WINDOW; }));
    }

    std::unique_ptr<PlayerPackets> seen;
    TestStore::Role role;
};

TEST_F(RewardGroupTest, EntryBringsTheCountdownTheMonthAndTheInvitationRecord) {
    EXPECT_EQ(pChar->onlineAward->byStep, 0);
    EXPECT_GT(pChar->onlineAward->nRemain, 4 * 60);  // the first gift at 5 minutes
    const time_t now = time_t(xnGetSecCount());  // the server's clock: the test clock here
    struct tm local;
    localtime_r(&now, &local);
    EXPECT_EQ(pChar->monthAward->nMonth, local.tm_mon + 1);
    EXPECT_EQ(pChar->monthAward->nToday, local.tm_mday);
    // Day 1 sits on its weekday's cell (weeks from Monday).
    EXPECT_EQ((pChar->monthAward->nFirstCell + local.tm_mday - 1) % 7, (local.tm_wday + 6) % 7);
    const std::vector<uint8_t> invite = seen->Last(PP::CMD_INVITE_INFO);
    ASSERT_EQ(invite.size(), 18u);
    PacketReader r(invite.data(), invite.size());
    EXPECT_EQ(r.I32(10), RewardGroup::kInvited);
    EXPECT_EQ(r.I32(14), 0);
}

TEST_F(RewardGroupTest, ClaimsAreCheckedMarkedInTheirFlagAndPaid) {
    // Level-up row 0 (level 10): an item; row 2 (level 30) is out of reach.
    Send(AW::kGroup, AW::CMD_LEVEL_GIFT, {2, 0, 0, 0});
    Send(AW::kGroup, AW::CMD_LEVEL_GIFT, {0, 0, 0, 0});
    ASSERT_TRUE(Frames([] { return Flag(9) != 0; }));
    EXPECT_EQ(Flag(9), 1);
    ASSERT_TRUE(Frames([] { return pChar->itemCenter->GetItemCountByID(ItemGroup::kGiftBase, 1) >= 1; }));
    Send(AW::kGroup, AW::CMD_LEVEL_GIFT, {0, 0, 0, 0});  // again: refused
    // The online gift before its time: refused, the countdown unchanged.
    Send(AW::kGroup, AW::CMD_ONLINE_GIFT, {0});
    // Signing today, then re-signing the first missed day for five diamonds.
    const int today = pChar->monthAward->nToday;
    Send(AW::kGroup, AW::CMD_SIGN, {1});
    ASSERT_TRUE(Frames([&] { return (Flag(7) >> (today - 1)) & 1; }));
    if (today > 1) {
        Send(AW::kGroup, AW::CMD_SIGN, {0});
        ASSERT_TRUE(Frames([] { return Flag(7) & 1; }));
        ASSERT_TRUE(Frames([] { return pChar->rmb == 45; }));
    }
    // Milestone 0 (30 points of the seed) pays and marks flag 25; milestone 2 is not reached.
    Send(203, 23, {2, 0, 0, 0});
    Send(203, 23, {0, 0, 0, 0});
    ASSERT_TRUE(Frames([] { return Flag(25) != 0; }));
    EXPECT_EQ(Flag(25), 1);
    Fence();
    EXPECT_EQ(Flag(9), 1);
    EXPECT_EQ(Flag(25), 1);
    EXPECT_EQ(pChar->onlineAward->byStep, 0);
}

TEST_F(RewardGroupTest, InvitationGiftsGoThresholdByThreshold) {
    for (int claimed : {1, 3}) {
        Send(PP::kGroup, 104, std::vector<uint8_t>(11, 0));
        ASSERT_TRUE(Frames([&] {
            const std::vector<uint8_t> rec = seen->Last(PP::CMD_INVITE_INFO);
            return rec.size() == 18 && PacketReader(rec.data(), rec.size()).I32(14) == claimed;
        }));
    }
    const size_t records = seen->got.size();
    Send(PP::kGroup, 104, std::vector<uint8_t>(11, 0));  // five needed, three joined
    Fence();
    int invites = 0;
    for (size_t i = records; i < seen->got.size(); i++) invites += seen->got[i].first == PP::CMD_INVITE_INFO;
    EXPECT_EQ(invites, 0);
}

TEST_F(RewardGroupTest, TheMachineTakesTheBetsStopsOnACellAndPaysWhatIsCollected) {
    Frames([] { return pChar->money == 1000; });
    std::vector<uint8_t> bets(17, 0);
    bets[0] = 1;  // gold
    for (int k = 0; k < 8; k++) bets[1 + 2 * k] = 10;
    Send(PP::kGroup, LuckBetMenu::CMD_START, bets);
    ASSERT_TRUE(Frames([&] { return !seen->Last(PP::CMD_BET_RESULT).empty() && pChar->money == 920; }));
    const std::vector<uint8_t> result = seen->Last(PP::CMD_BET_RESULT);
    ASSERT_EQ(result.size(), 5u);
    const int cell = result[0];
    ASSERT_GE(cell, 1);
    ASSERT_LE(cell, 24);
    const uint16_t all[8] = {10, 10, 10, 10, 10, 10, 10, 10};
    const int32_t win = PacketReader(result.data(), result.size()).I32(1);
    EXPECT_EQ(win, RewardGroup::BetWin(all, cell));
    Send(PP::kGroup, LuckBetMenu::CMD_COLLECT, std::vector<uint8_t>(11, 0));
    ASSERT_TRUE(Frames([&] { return pChar->money == uint32_t(920 + win); }));
    // Bets beyond 999 are no bets.
    std::vector<uint8_t> over(17, 0);
    over[1] = 0xE8;
    over[2] = 0x03;  // 1000
    const size_t before = seen->got.size();
    Send(PP::kGroup, LuckBetMenu::CMD_START, over);
    Fence();
    for (size_t i = before; i < seen->got.size(); i++) EXPECT_NE(seen->got[i].first, PP::CMD_BET_RESULT);
}

// A keeper's rigged cell: every start stops there, so a bet on its ore kind alone wins and
// one on another kind loses.
TEST_F(RewardGroupTest, ARiggedMachineStopsOnItsCell) {
    world->SetBetCell(8);  // the eighth ore kind, at 20 times the bet
    struct Case {
        int kind;
        int32_t win;
    } cases[] = {{0, 0}, {7, 100}};  // a loss leaves no win standing to refuse the next start
    for (const Case& c : cases) {
        std::vector<uint8_t> bets(17, 0);
        bets[0] = 1;
        bets[1 + 2 * c.kind] = 5;
        const size_t before = seen->got.size();
        Send(PP::kGroup, LuckBetMenu::CMD_START, bets);
        ASSERT_TRUE(Frames([&] {
            for (size_t i = before; i < seen->got.size(); i++)
                if (seen->got[i].first == PP::CMD_BET_RESULT) return true;
            return false;
        }));
        const std::vector<uint8_t> result = seen->Last(PP::CMD_BET_RESULT);
        ASSERT_EQ(result.size(), 5u);
        EXPECT_EQ(result[0], 8) << c.kind;
        EXPECT_EQ(PacketReader(result.data(), result.size()).I32(1), c.win) << c.kind;
    }
}

TEST(RewardGroupPayout, ABetCellOnTheCommandLineIsOneOfTheRing) {
    struct Case {
        const char* text;
        bool read;
        uint8_t cell;
    } cases[] = {{"1", true, 1}, {"24", true, 24}, {"0", false, 0}, {"25", false, 0}, {"8x", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        uint8_t cell = 0;
        EXPECT_EQ(RewardGroup::ParseBetCell(c.text, &cell), c.read) << c.text;
        EXPECT_EQ(cell, c.cell) << c.text;
    }
}

TEST(RewardGroupPayout, ACellPaysTheBetOfItsOreKindAtTheKindsRate) {
    const uint16_t bets[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int32_t want[] = {2, 6, 12, 20, 30, 48, 70, 160};
    for (int cell = 1; cell <= 24; cell++) EXPECT_EQ(RewardGroup::BetWin(bets, cell), want[(cell - 1) % 8]) << cell;
    for (int cell : {0, 25, -1}) EXPECT_EQ(RewardGroup::BetWin(bets, cell), 0) << cell;
}

}  // namespace

// The village's NPCs whose function is a window the server opens: talking to one (the
// player record's own path) asks for its function, and the server opens that window.
TEST_F(RewardGroupTest, TheVillagesWindowNpcsOpenTheirWindows) {
    std::vector<std::pair<uint32_t, int>> windows;  // NPC id, its function
    xnList* npcs = xnList::Create();
    NpcPathLeadCfg::GetInstance()->GetNpcListByMIndex(1, npcs);
    for (int i = 0; i < npcs->nCount; ++i) {
        const PathObj* npc = static_cast<const PathObj*>(npcs->pItems[i]);
        if (npc->nShop >= 1001) windows.push_back({npc->nID, npc->nShop});
    }
    npcs->Free();
    std::vector<int> opened;
    for (const auto& npc : windows) {
        // The figure the map control places for the NPC: it is told apart by its id.
        MapAIObj figure;
        figure.id = npc.first;
        const size_t before = seen->got.size();
        pChar->_clickNpc(&figure);
        ASSERT_TRUE(Frames([&] { return seen->got.size() > before && seen->got.back().first == PP::CMD_OPEN_WINDOW; }))
            << npc.first;
        PacketReader r(seen->got.back().second.data(), seen->got.back().second.size());
        EXPECT_EQ(r.U32(0), uint32_t(npc.second));
        opened.push_back(npc.second);
    }
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<int>{int(PP::WINDOW_BANK), int(PP::WINDOW_SALE), int(PP::WINDOW_BET)}));
    // A function no NPC of the server's has is left unanswered.
    const size_t before = seen->got.size();
    Send(PP::kGroup, 66, {0xeb, 0x03, 0, 0});  // 1003
    Fence();
    for (size_t i = before; i < seen->got.size(); ++i)
        if (seen->got[i].first == PP::CMD_OPEN_WINDOW)
            EXPECT_NE(PacketReader(seen->got[i].second.data(), seen->got[i].second.size()).U32(0), 1003u);
}
