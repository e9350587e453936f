#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "HudFixture.h"
#include "engine/storage/UserDefaults.h"
#include "state/SkillCenter.h"
#include "state/StatePackets.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/ControlMenu.h"
#include "world/GuideCenter.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObj.h"

void StrikeSkillEvent(InterfaceEvent* e, void* param);

namespace {

// The strike prompt of the control panel on the client's "qieshuiguo" (a 400 x 400 swipe area,
// centre (200, 200)); skill 101 is in the skill table.
class StrikeTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        panel = menu->pControlMenu;
        map.reset(new MapControl());
        g_pMapCenter = map.get();
        own.kind = MAPOBJ_PLAYER;
        own.id = 7;
        own.camp = 1;
        own.maxHp = own.hp = 1000;
        map->myObj = &own;
        player->maxMp = player->mp = 1000;
        engine::UserDefaults::getInstance()->removeKey("set_hideskill");
    }
    void TearDown() override {
        if (pGuideCenter) pGuideCenter->strikeShown = 0;
        menu->pAutoMenu->bActive = false;
        map->myObj = nullptr;
        map.reset();
        g_pMapCenter = nullptr;
        HudFixture::TearDown();
    }
    bool Open() { return Form("qieshuiguo")->bOpened; }
    // Runs the control panel until the time given has passed since the prompt's start, a frame
    // every 100 ms.
    void RunTo(uint32_t ms) {
        while (clock.tickMs() - start < ms) {
            clock.advanceMs(std::min<uint32_t>(100, ms - (clock.tickMs() - start)));
            panel->Update();
        }
    }
    // The server offers the strike (map packet 28, the skill id at offset 0).
    void Offer(uint16_t skill) {
        PacketCopy p(101, 28, Bytes().u16(skill));
        EXPECT_EQ(map->PacketProcess(p.packet), 1);
    }
    void Start() {
        Offer(101);
        start = clock.tickMs();
    }
    void Swipe(int x1, int y1, int x2, int y2) {
        DComponent* area = panel->pStrikeArea;
        InterfaceEvent down{x1, area->nH - y1, INTERFACE_EVENT_DOWN, area};
        InterfaceEvent move{x2, area->nH - y2, INTERFACE_EVENT_MOVE, area};
        InterfaceEvent up{x2, area->nH - y2, INTERFACE_EVENT_UP, area};
        StrikeSkillEvent(&down, panel);
        StrikeSkillEvent(&move, panel);
        StrikeSkillEvent(&up, panel);
    }

    ControlMenu* panel = nullptr;
    uint32_t start = 0;
    std::unique_ptr<MapControl> map;
    MapAIObj own;
};

}  // namespace

TEST_F(StrikeTest, AHitIsAStrokeOfAHundredThroughTheCentreBox) {
    ASSERT_NE(panel->pStrikeArea, nullptr);
    const int cx = panel->pStrikeArea->nW / 2, cy = panel->pStrikeArea->nH / 2;
    struct Case {
        int x1, y1, x2, y2;
        int hit;
    } cases[] = {
        {cx - 50, cy, cx + 49, cy, 0},            // 99 points through the centre
        {cx - 50, cy, cx + 50, cy, 1},            // 100
        {cx + 40, cy - 75, cx + 40, cy + 75, 0},  // both ends right of cx + 34
        {cx + 35, cy - 75, cx + 35, cy + 75, 0},
        {cx + 34, cy - 75, cx + 34, cy + 75, 1},
        {cx + 30, cy - 75, cx + 30, cy + 75, 1},
        {cx - 75, cy - 40, cx + 75, cy - 40, 0},  // both ends below cy - 34
        {cx - 75, cy + 200, cx + 75, cy - 200, 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(panel->CheckHitStrike(k.x1, k.y1, k.x2, k.y2), k.hit) << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
}

TEST_F(StrikeTest, ASwipeCutsAndTheSkillIsUsedTheNextFrame) {
    Start();
    ASSERT_TRUE(Open());
    EXPECT_EQ(panel->byStrikeState, 1);
    EXPECT_STREQ(panel->pStrikePic->szSprName, "skill/101.png");
    Swipe(150, 200, 250, 200);
    EXPECT_EQ(panel->byStrikeState, 2);
    g_pMapCommand->skillId = 0;
    panel->Update();
    EXPECT_EQ(panel->byStrikeState, 3);
    EXPECT_EQ(g_pMapCommand->skillId, 101);
    RunTo(500);
    EXPECT_TRUE(Open());
    RunTo(501);
    EXPECT_FALSE(Open());
    EXPECT_EQ(panel->byStrikeState, 0);
    g_pMapCommand->Reset(false);

    // A miss closes the prompt at once.
    Start();
    Swipe(150, 200, 249, 200);
    EXPECT_FALSE(Open());
    EXPECT_EQ(panel->byStrikeState, 0);
}

TEST_F(StrikeTest, ALonePromptClosesAfterItsTime) {
    struct Case {
        bool hint;
        uint32_t limit;
    } cases[] = {{false, 2000}, {true, 7000}};
    for (const Case& k : cases) {
        if (pGuideCenter) pGuideCenter->strikeShown = k.hint;
        if (k.hint && !pGuideCenter) continue;
        Start();
        g_pMapCommand->skillId = 0;
        RunTo(k.limit);
        EXPECT_TRUE(Open()) << k.limit;
        RunTo(k.limit + 1);
        EXPECT_FALSE(Open()) << k.limit;
        EXPECT_EQ(g_pMapCommand->skillId, 0);  // never used
    }
    // Hidden skills, an unknown skill or a packet cut short: no prompt.
    engine::UserDefaults::getInstance()->setBoolForKey("set_hideskill", true);
    Offer(101);
    EXPECT_FALSE(Open());
    engine::UserDefaults::getInstance()->removeKey("set_hideskill");
    Offer(9999);
    EXPECT_FALSE(Open());
    PacketCopy cut(101, 28, Bytes().u8(101));
    map->PacketProcess(cut.packet);
    EXPECT_FALSE(Open());
}

TEST_F(StrikeTest, AutoPlayWithAutoSkillCutsAfter1800Ms) {
    menu->pAutoMenu->bActive = true;
    menu->pAutoMenu->bAutoSkill = true;
    Start();
    RunTo(1800);
    EXPECT_EQ(panel->byStrikeState, 1);
    RunTo(1801);
    EXPECT_EQ(panel->byStrikeState, 2);
    EXPECT_TRUE(Open());
    panel->Update();
    EXPECT_EQ(panel->byStrikeState, 3);
    // Without auto skill the prompt just runs out.
    menu->pAutoMenu->bAutoSkill = false;
    Start();
    RunTo(2001);
    EXPECT_FALSE(Open());
    g_pMapCommand->Reset(false);
}

TEST_F(StrikeTest, TheCutSkillIsCommandedBeforeTheCooldownsAreDrawnInItsFrame) {
    // Skill 101 ready on the second shortcut slot: the frame that uses the cut skill already
    // shows its button as commanded.
    player->skillCenter->SetActSkill(101, 1, 1, 0);
    clock.advanceMs(1);
    Start();
    Swipe(150, 200, 250, 200);
    ASSERT_EQ(panel->byStrikeState, 2);
    panel->Update();
    EXPECT_EQ(panel->byStrikeState, 3);
    EXPECT_EQ(g_pMapCommand->skillId, 101);
    EXPECT_EQ(panel->pSkill[1]->nProgress, 100);
    g_pMapCommand->Reset(false);
}
