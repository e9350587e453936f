#include <lua.hpp>

#include "LoginRoadFixture.h"
#include "core/DisplayGlobals.h"
#include "core/GameScene.h"
#include "engine/input/TouchDispatcher.h"
#include "ui/FormLayer.h"
#include "world/GuideCenter.h"
#include "data/SkillConfig.h"
#include "data/ItemConfig.h"
#include "net/ReconnectModel.h"
#include "script/LuaEngine.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "support/GbkText.h"
#include "support/LuaGlobal.h"

// The road from the login scene into the game: the one role of the line is entered at once
// and the line accepts it with a few of the packets a server sends on entry.
class GameEntryTest : public LoginRoadTest {
protected:
    void EnterTheGame() {
        // The host's own login keeps running; at step 0 the game would go back to login.
        TestHost::setInt("getLoginStep", 1);
        WriteDefaultLines();
        GreetWithLine();
        line.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, Greeting(1, 4, {})); });
        line.OnRequest([](FakeGameServer& s, const FakeGameServer::Request& r) {
            if (r.group != 1) return;
            if (r.cmd == 1) {
                s.Send(1, 2, Result(0, 1, 0));
                s.Send(1, 4, Roles(1, 1));
            } else if (r.cmd == 5) {
                std::vector<uint8_t> entered(30, 0);
                entered[6] = 7;  // legion 7, duty 2
                entered[8] = 2;
                const std::string name = "Walker";
                std::copy(name.begin(), name.end(), entered.begin() + 10);
                s.Send(1, 6, entered);
                std::vector<uint8_t> id(PlayerPacket::kIdentityName + PlayerPacket::kNameWidth, 0);
                id[0] = 0x11, id[1] = 0x27, id[4] = 1, id[6] = 1;  // 10001, job 1, country 1
                std::copy(name.begin(), name.end(), id.begin() + PlayerPacket::kIdentityName);
                s.Send(PlayerPacket::kGroup, PlayerPacket::CMD_IDENTITY, id);
                s.Send(PlayerPacket::kGroup, PlayerPacket::CMD_ALL_SKILLS, {1, 101, 0, 2});
                s.Send(PlayerPacket::kGroup, PlayerPacket::CMD_SCRIPT, std::vector<uint8_t>(24, 0));
            }
        });
        Enter();
        ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
        SetLoginAccount("walker01", "secret99");
        gate.Send(1, 25, {101, 0, 'h', 'i', 0});
        gate.Send(1, 27, {1, 0, 2, 0, 101, 0});
        gate.Send(1, 2, Result(0, 0, 0));
        ASSERT_TRUE(Frames([&] { return Open("denglu2"); }));
        Click("denglu2", "jr");
        ASSERT_TRUE(Frames([&] { return dynamic_cast<GameScene*>(director()->getRunningScene()) != nullptr; }, 300));
        ASSERT_NE(pChar, nullptr);
        ASSERT_TRUE(Frames([&] { return pChar->uin == 10001u; }));
    }
};

TEST_F(GameEntryTest, TheAcceptedRoleEntersTheGameSceneWithTablesAndScriptsLoaded) {
    EnterTheGame();
    EXPECT_EQ(pChar->tablesLoaded, 1);
    EXPECT_EQ(pChar->homeID, 7u);
    EXPECT_EQ(pChar->homeDuty, 2u);
    EXPECT_NE(pChar->enterTick, 0u);
    EXPECT_STREQ(pChar->name, "Walker");
    // Records of the tables the record loaded: a skill the server names, an item of the bag.
    ASSERT_NE(SkillConfig::GetInstance()->GetSkillBase(101), nullptr);
    EXPECT_NE(ItemConfig::GetInstance()->GetItemBase(10001), nullptr);
    // A hook of each script: the frame's, the forms the game scene opened, the packet's.
    EXPECT_TRUE(Frames([&] { return LuaGlobal("updateFrames") > 0 && LuaGlobal("scriptPackets") == 1; }));
    EXPECT_GT(LuaGlobal("formOpens"), 0);
}

TEST_F(GameEntryTest, AKickThenADropLeavesTheGameSceneWithItsMessageAndNoReconnection) {
    EnterTheGame();
    pChar->noReconnect = 0;  // as after the first map entry
    ASSERT_TRUE(line.Send(1, 14));
    ASSERT_TRUE(Frames([&] { return BoxText() == GbkText("账号在别处登录,请确认账号安全性"); }));
    EXPECT_TRUE(BoxHasButtons());
    EXPECT_EQ(pChar->noReconnect, 1);
    const int connections = line.Connections();
    line.DropClient();
    ASSERT_TRUE(Frames([&] { return g_packetCenter.byLink == 0; }));
    for (int i = 0; i < 5; ++i) {
        clock.advanceMs(11000);
        director()->stepFrame();
    }
    EXPECT_FALSE(theReconnectModel.GetModelWorked());
    EXPECT_EQ(line.Connections(), connections);
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getRunningScene()), nullptr);
    EXPECT_TRUE(Open("messagebox"));
}

TEST_F(GameEntryTest, TheSettingsBackButtonLeavesTheGameForTheLoginWithTheRememberedAccount) {
    EnterTheGame();
    // The tutorial's first steps mask the screen; this player has been through them.
    for (int i = 0; i < 100 && pGuideCenter && pGuideCenter->current; ++i) pGuideCenter->NextGuide();
    director()->stepFrame();
    ASSERT_TRUE(pGuideCenter == nullptr || pGuideCenter->current == nullptr);
    DForm* music = Form("music");
    music->Open(2);
    ASSERT_TRUE(Frames([&] { return music->pLayer && music->pLayer->getNumberOfRunningActions() == 0; }));
    const int gateways = gate.Connections();
    // A tap on the back button as a player makes it, over the HUD the game scene opened.
    DComponent* back = pMainInterface->GetComponent("music", "fh");
    const int pix = g_nDFScreenPix;
    const engine::Vec2 at(float((music->nPosX + back->nX + back->nW / 2) / pix),
                          float(g_nDFScreenHeight - (music->nPosY + back->nY + back->nH / 2) / pix));
    director()->getTouchDispatcher()->touchBegan(1, at);
    clock.advanceMs(80);
    director()->getTouchDispatcher()->touchEnded(1, at);
    // The line is left at once and the record emptied; a new login scene takes the screen,
    // every form of the game closed, and greets the gateway again.
    EXPECT_EQ(pChar->level, 1);
    EXPECT_EQ(pChar->noReconnect, 1);
    ASSERT_TRUE(Frames([&] { return dynamic_cast<LoginScene*>(director()->getRunningScene()) != nullptr; }));
    EXPECT_FALSE(Open("music"));
    EXPECT_FALSE(Open("main7"));
    EXPECT_FALSE(Open("map"));
    ASSERT_TRUE(Frames([&] { return gate.Connections() > gateways; }));
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    EXPECT_STREQ(pMainInterface->GetComponent("denglu", "name")->szEdit, "walker01");
}
