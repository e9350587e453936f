#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientWorldFixture.h"
#include "MapGroup.h"
#include "QuestGroup.h"
#include "state/UserData.h"
#include "support/GbkText.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/ControlMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"
#include "world/MapPacket.h"

namespace {

namespace MP = MapPacket;

// The HUD's NPC talk box and strike prompt in the test server's village, reached the way a
// player reaches them: a touch on the hunter, attacks on the wolves.
class VillageHudTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        MakeTipCentre();
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        mapGroup = AddGroup<MapGroup>(false);  // stepped by hand
        AddGroup<MapGateGroup>(*mapGroup);
        StartWorld();
        role = AddRole("walker01", "Walker", 20);
        MakeClient(true);
        pChar->MuliThreadInitCfg();
        Enter("walker01", role.id, [] {
            return g_pMapCenter->myObj != nullptr && g_pMapCenter->monsters->objList->nCount == 4;
        });
        MakeMainMenu();
    }
    void Tick() override { g_pMapCenter->Update(); }
    static std::string Caption(const char* form, const char* name) {
        DComponent* c = pMainInterface->GetComponent(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    MapAIObj* Wolf(int i) { return static_cast<MapAIObj*>(g_pMapCenter->monsters->objList->pItems[i]); }
    // Walks up to the wolf, attacks it once and waits for the blow to land.
    void Attack(MapAIObj* wolf) {
        MapGroup::Creature self;
        pChar->_sendMoveTarget(wolf->x, wolf->y);
        ASSERT_TRUE(Frames([&] { return mapGroup->Snapshot(1, &self, nullptr) && self.x == wolf->x; }));
        const int before = wolf->hp;
        pChar->_sendAtkTarget(0, MAPOBJ_MONSTER, wolf->id);
        ASSERT_TRUE(Frames([&] { return wolf->hp < before; }));
    }
    // Until the answer to a request sent after everything so far has come: what the server
    // sent before it has been read.
    void Settled() {
        pChar->attrs[1] = 0;
        ClientWorldFixture::Send(MP::kGroup, MP::CMD_ASK_ATTRS, {});
        ASSERT_TRUE(Frames([] { return pChar->attrs[1] != 0; }));
    }

    MapGroup* mapGroup = nullptr;
    TestStore::Role role;
};

TEST_F(VillageHudTest, TheHunterWithNoQuestToGiveSpeaksOneOfHisLinesInTheTalkBox) {
    MapAIObj* hunter = g_pMapCenter->GetMapObj(MAPOBJ_NPC, 2);
    ASSERT_NE(hunter, nullptr);
    pChar->_clickNpc(hunter);
    DForm* talk = pMainInterface->GetDForm("npcchat");
    ASSERT_TRUE(talk && talk->bOpened);
    EXPECT_EQ(pMainInterface->pModalForm, talk);
    EXPECT_EQ(Caption("npcchat", "name"), GbkText("猎人阿强"));
    const std::vector<std::string> lines = {GbkText("狼王就藏在狼谷深处，进谷之前先把药水备足。"),
                                            GbkText("我在这片林子里打了三十年猎，野狼的脚印一眼就认得出。")};
    EXPECT_NE(std::find(lines.begin(), lines.end(), Caption("npcchat", "txt")), lines.end()) << Caption("npcchat", "txt");
    EXPECT_STREQ(talk->GetComponent("tx")->szCartoonPlist, "skin/1202/1.plist");
}

TEST_F(VillageHudTest, TheFirstAttackAWolfSurvivesRaisesTheStrikePromptOnceAFight) {
    ControlMenu* panel = pMainMenu->pControlMenu;
    // Without strike prompts a fight raises none.
    Attack(Wolf(0));
    Settled();
    EXPECT_FALSE(panel->pFormStrike->bOpened);
    // With them, the wolf already fought raises none; the next wolf's first blow does.
    mapGroup->SetStrikePrompts(true);
    Attack(Wolf(0));
    Settled();
    EXPECT_FALSE(panel->pFormStrike->bOpened);
    Attack(Wolf(1));
    ASSERT_TRUE(Frames([&] { return panel->pFormStrike->bOpened; }));
    EXPECT_EQ(panel->wStrikeSkill, QuestGroup::FirstSkills(role.job).front());
    EXPECT_STREQ(panel->pStrikePic->szSprName, "skill/101.png");
    // The prompt left alone; the fight's later blows raise no other.
    panel->pFormStrike->Close();
    Attack(Wolf(1));
    Settled();
    EXPECT_FALSE(panel->pFormStrike->bOpened);
}

}  // namespace
