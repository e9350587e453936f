#include <gtest/gtest.h>

#include <string>

#include "LoginRoadFixture.h"
#include "core/DisplayGlobals.h"
#include "engine/input/TouchDispatcher.h"
#include "login/LoginMenu.h"
#include "login/ProtectedText.h"
#include "login/SelLineMenu.h"
#include "login/ServerLineCfg.h"
#include "support/GbkText.h"

namespace {

const char kAppKey[] = "5a5b5c5d5e5f606162636465666768696a6b6c6d6e6f70717273747576777879";

// The road through the real scene, driven only by touches on the shipped forms and the
// gateway's and lines' answers: account login, the chooser to the second line, entering it.
class LoginByTouchTest : public LoginRoadTest {
protected:
    void SetUp() override {
        LoginRoadTest::SetUp();
        TestHost::setText("getAppKey", kAppKey);
        ASSERT_TRUE(second.Start());
    }
    void TearDown() override {
        LoginRoadTest::TearDown();
        second.Stop();
    }
    void Tap(const char* form, const char* name) {
        DForm* f = Form(form);
        DComponent* c = pMainInterface->GetComponent(form, name);
        ASSERT_TRUE(f && c && f->bOpened && c->bVisible) << form << " " << name;
        director()->stepFrame();
        const int pix = g_nDFScreenPix;
        const engine::Vec2 at(float((f->nPosX + c->nX + c->nW / 2) / pix),
                              float(g_nDFScreenHeight - (f->nPosY + c->nY + c->nH / 2) / pix));
        director()->getTouchDispatcher()->touchBegan(1, at);
        clock.advanceMs(80);
        director()->getTouchDispatcher()->touchEnded(1, at);
        clock.advanceMs(600);
        director()->stepFrame();
    }
    bool Visible(const char* form, const char* name) { return pMainInterface->GetComponent(form, name)->bVisible; }

    FakeGameServer second;
};

TEST_F(LoginByTouchTest, LoginChooseTheSecondLineAndEnterIt) {
    WriteLines("[gate]\nindex=0\nip=127.0.0.1\nport=" + std::to_string(gate.Port()) +
               "\n[one]\nindex=101\nip=127.0.0.1\nport=" + std::to_string(line.Port()) +
               "\nspr=1x.png\n[two]\nindex=102\nip=127.0.0.1\nport=" + std::to_string(second.Port()) +
               "\nspr=2x.png\n[far]\nindex=201\nip=127.0.0.1\nport=" + std::to_string(line.Port()) + "\n");
    gate.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, Greeting(1, 4, {})); });
    gate.OnRequest([](FakeGameServer& s, const FakeGameServer::Request& r) {
        if (r.group == 1 && r.cmd == 32) s.Send(1, 2, Result(0, 0, 0));
    });
    second.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, Greeting(1, 4, {})); });

    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    // A first start: nothing remembered, no login button until an account is typed.
    EXPECT_FALSE(Visible("denglu", "denglu"));
    pMainInterface->GetComponent("denglu", "name")->SetEdit("walker01");
    pMainInterface->GetComponent("denglu", "mima")->SetEdit("secret99");
    director()->stepFrame();
    ASSERT_TRUE(Visible("denglu", "denglu"));
    Tap("denglu", "denglu");
    // The gateway answers at once, so the frame after the tap may already have replaced the
    // wait box with the chosen-line panel.
    EXPECT_TRUE(BoxText() == GbkText("正在登录中，即将进入游戏...") || Open("denglu2"));
    ASSERT_TRUE(Frames([&] { return Open("denglu2"); }));
    EXPECT_FALSE(Open("denglu"));

    Tap("denglu2", "xuan");
    ASSERT_TRUE(Open("xuanxian"));
    Tap("xuanxian", "q2");  // area 2
    EXPECT_EQ(scene->lineMenu->selected->index, 201);
    Tap("xuanxian", "q1");
    Tap("xuanxian", "x2");
    EXPECT_EQ(scene->lineMenu->selected->index, 102);
    Tap("xuanxian", "ok");
    ASSERT_TRUE(Open("denglu2"));
    Tap("denglu2", "jr");
    ASSERT_TRUE(Frames([&] { return second.CountOf(1, 1) > 0; }));
    EXPECT_EQ(line.Connections(), 0);  // only the chosen line was dialled
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second.Requests()[0].payload.data())), "walker01");

    // The login is remembered for the next start, its password sealed.
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    store->reload();
    EXPECT_EQ(store->getStringForKey("default_account"), "walker01");
    EXPECT_EQ(store->getIntegerForKey("default_serverid"), 102);
    const std::string sealed = store->getStringForKey("default_password");
    EXPECT_TRUE(ProtectedText::IsProtected(sealed));
    EXPECT_EQ(sealed.find("secret99"), std::string::npos);
    SetLoginAccount(nullptr, nullptr);
    g_nServerID = 0;
    LoginMenu().LoadConfig();
    EXPECT_STREQ(g_szLoginAcc, "walker01");
    EXPECT_STREQ(g_szLoginPswd, "secret99");
    EXPECT_EQ(g_nServerID, 102);
}

} // namespace
