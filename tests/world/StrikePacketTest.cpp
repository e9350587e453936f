#include <gtest/gtest.h>

#include <vector>

#include "hud/ControlFixture.h"
#include "state/SkillCenter.h"
#include "windows/hud/ControlMenu.h"
#include "world/GuideCenter.h"
#include "world/MapPacket.h"

namespace {

namespace MP = MapPacket;

// The wire's own numbers and offsets, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ATTACK = 17;
constexpr uint8_t CMD_STRIKE = 28;
constexpr uint8_t kGroup = 101;
}  // namespace wire

// The server's strike prompt (101/28) on the client's own forms: skill 101 needs a target
// within 150 pixels; a wolf of the other country stands 70 pixels away, selected.
class StrikePacketTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        m_prevGuide = pGuideCenter;
        pGuideCenter = &guide;
        player->level = 10;
        player->maxMp = player->mp = 1000;
        player->skillCenter->SetActSkill(101, 1, 0, 0);
        wolf = Add(MAPOBJ_MONSTER, 32);
        wolf->x = 1070;
        wolf->y = 1000;
        wolf->hp = wolf->maxHp = 100;
        wolf->camp = 2;
        Select(wolf);
    }
    void TearDown() override {
        pGuideCenter = m_prevGuide;
        ControlFixture::TearDown();
    }
    int Strike(std::vector<uint8_t> payload) {
        PacketWriter w(wire::kGroup, wire::CMD_STRIKE, uint16_t(payload.size()));
        if (!payload.empty()) w.PutBytes(0, payload.data(), payload.size());
        return map->PacketProcess(w.Packet());
    }
    // A stroke across the swipe area as the interface hands it to the area's callback.
    void Swipe(int x1, int x2, int y) {
        DComponent* area = Comp("qieshuiguo", "qy");
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->pfnEvent, nullptr);
        for (auto [x, kind] : {std::pair<int, uint8_t>{x1, INTERFACE_EVENT_DOWN}, {x2, INTERFACE_EVENT_MOVE},
                               {x2, INTERFACE_EVENT_UP}}) {
            InterfaceEvent ev{x, y, kind, area};
            area->pfnEvent(&ev, area->pEventParam);
        }
    }

    GuideCenter guide;
    MapAIObj* wolf = nullptr;

private:
    GuideCenter* m_prevGuide = nullptr;
};

TEST_F(StrikePacketTest, ThePromptShowsAndASwipeThroughItsCentreSendsTheStrike) {
    EXPECT_EQ(Strike({101}), 1) << "one byte short: taken, nothing shown";
    EXPECT_FALSE(Form("qieshuiguo")->bOpened);

    EXPECT_EQ(Strike({101, 0}), 1);
    ASSERT_TRUE(Form("qieshuiguo")->bOpened);
    EXPECT_STREQ(Comp("qieshuiguo", "tubiao")->szSprName, "skill/101.png");
    // The strike lesson of a new player: its full-screen effect once.
    EXPECT_EQ(guide.strikeShown, 1);
    EXPECT_EQ(menu->nPlayEffect, 212);

    DComponent* area = Comp("qieshuiguo", "qy");
    Swipe(area->nW / 2 - 60, area->nW / 2 + 60, area->nH / 2);
    clock.advanceMs(33);
    menu->pControlMenu->Update();   // the cut uses the skill on the selection
    EXPECT_EQ(g_pMapCommand->target, wolf);
    EXPECT_EQ(g_pMapCommand->skillId, 101);
    player->_checkUserCommand(true);
    const std::vector<FakeGameServer::Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, wire::kGroup);
    EXPECT_EQ(sent[0].cmd, wire::CMD_ATTACK);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{MAPOBJ_MONSTER, 32, 0, 0, 0, 101, 0}));
}

}  // namespace
