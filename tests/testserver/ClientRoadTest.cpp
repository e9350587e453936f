#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "ServerWorldFixture.h"
#include "core/AppDelegate.h"
#include "engine/base/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "login/LoginScene.h"
#include "login/SelLineMenu.h"
#include "login/ServerLineCfg.h"
#include "net/PacketCenter.h"
#include "support/ClientRoot.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

// The client's login scene against the test server that `make run` starts: registration at
// the gateway, the line chooser, the game line's login and its empty role list.
class ClientRoadTest : public ServerWorldFixture<EngineTest> {
protected:
    void SetUp() override {
        ServerWorldFixture::SetUp();
        UseClientRoot(dir);
        world->AddDefaultGroups();
        // Started before the file is written, since the file quotes the gateway's port.
        StartWorld();
        // The client's own file names the gateway; line 101's port comes from the greeting.
        std::ofstream(dir.file("Servercfg.ini"), std::ios::binary)
            << "[gate]\nindex=0\nip=127.0.0.1\nport=" << world->Gateway()->Port()
            << "\n[one]\nindex=101\nip=127.0.0.1\nport=1\n";
    }
    void TearDown() override {
        // The director is reset first, while the world its scene talks to still exists.
        director()->reset();
        ServerWorldFixture::TearDown();
    }
    bool Frames(const std::function<bool()>& done, int maxFrames = 200) { return FramesUntil(done, maxFrames, 20); }
    bool Open(const char* form) { return pMainInterface->GetDForm(form) && pMainInterface->GetDForm(form)->bOpened; }
    void Click(const char* form, const char* comp) { ClickComponent(form, comp); }
    // The ASSERT leaves only this helper: a missing component fails the test, but the caller runs
    // on to its next step.
    void Type(const char* form, const char* comp, const char* text) {
        DComponent* c = pMainInterface->GetComponent(form, comp);
        ASSERT_NE(c, nullptr);
        c->SetEdit(text);
    }

    TempDir dir;
};

TEST_F(ClientRoadTest, RegisterChooseTheLineAndArriveWithoutRoles) {
    LoginScene* scene = LoginScene::create();
    director()->runWithScene(scene);
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    EXPECT_EQ(ServerLineCfg::GetInstance()->GetLine(1, 1)->port, world->FindLine(101)->Port());

    Click("denglu", "zhuce");
    ASSERT_TRUE(Frames([&] { return Open("zhuce"); }));
    Type("zhuce", "name", "walker01");
    Type("zhuce", "mima", "secret99");
    Type("zhuce", "ma", "secret99");
    Click("zhuce", "zhuce");
    ASSERT_TRUE(Frames([&] { return Open("denglu2"); }));
    EXPECT_STREQ(g_szLoginAcc, "walker01");
    EXPECT_NE(g_szBackKey, nullptr);
    // Asks the server's store, so the account is shown to exist there and not only in the client's
    // globals.
    EXPECT_EQ(world->Store().CheckLogin("walker01", "secret99"), TestStore::Login::Ok);

    scene->lineMenu->SetSelLine(101);
    ASSERT_NE(scene->lineMenu->selected, nullptr);
    Click("denglu2", "jr");
    // The account was registered just now and has no role, so the intro starts.
    ASSERT_TRUE(Frames([&] { return scene->introStartTick != 0; }));
    EXPECT_EQ(scene->requestTick, 0u);
    EXPECT_FALSE(Open("denglu2"));
    EXPECT_EQ(g_nServerID, 101);
    // The line that took the login is remembered for the next start.
    EXPECT_EQ(engine::UserDefaults::getInstance()->getStringForKey("default_account"), "walker01");
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey("default_serverid"), 101);
}

}  // namespace
