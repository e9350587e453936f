#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/DisplayGlobals.h"
#include "core/IosThirdPlat.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "login/LoginMenu.h"
#include "login/LoginScene.h"
#include "login/SelLineMenu.h"
#include "login/ServerLineCfg.h"
#include "net/PacketCenter.h"
#include "support/EngineTest.h"
#include "support/FakeGameServer.h"
#include "support/GbkText.h"
#include "support/PacketPump.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "support/TestJvm.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/InterfaceLayer.h"
#include "ui/MyDragLayer.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"

// The shipped forms and server lines on a running scene with the interface layer (960 x 640
// at scale 1), the main menu's message box, the host double with an application key, a
// user-default store in a fresh folder, and a login scene object as the callbacks' user
// value, bound as the scene binds them. The packet center runs against a fake server.
class LoginWindowsTest : public EngineTest {
protected:
    static constexpr const char* kAppKey = "8f1e2d3c4b5a69788796a5b4c3d2e1f000112233445566778899aabbccddeeff";

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        TestHost::reset();
        TestHost::setText("getAppKey", kAppKey);
        engine::UserDefaults::getInstance()->setFilePath(storeDir.file("UserDefault.xml"));
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        g_nDFScreenPix = 1;
        nowRateW = nowRateH = 0;
        g_bIFLayerClicked = false;
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        fu->setResourceRoot(DUSKMERE_ASSETS);
        pMainInterface = new DInterface("ui/Interface.IFP");
        theServerLineCfg.LoadFile();
        runScene();
        g_pLayerIF = InterfaceLayer::create();
        director()->getRunningScene()->addChild(g_pLayerIF, 10, 2);
        pMainMenu = new MainMenu();
        g_pTPObj = new IosThirdPlat();
        g_nServerID = 0;
        g_nClientAreaLock = -1;
        SetLoginAccount(nullptr, nullptr);
        g_packetCenter.Start();
        ASSERT_TRUE(server.Start());
        scene = LoginScene::create();
        scene->retain();
    }

    void TearDown() override {
        delete scene->lineMenu;
        delete scene->loginMenu;
        scene->lineMenu = nullptr;
        scene->loginMenu = nullptr;
        scene->release();
        g_packetCenter.Stop();
        server.Stop();
        EngineTest::TearDown();
        g_pLayerIF = nullptr;
        delete g_pTPObj;
        g_pTPObj = nullptr;
        delete pMainMenu;
        pMainMenu = nullptr;
        delete pMainToopTip;
        delete pMainInterface;
        pMainInterface = nullptr;
        g_bIFLayerClicked = false;
        SetLoginAccount(nullptr, nullptr);
        g_nServerID = 0;
        g_nClientAreaLock = -1;
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
    }

    // The windows as the scene's entry makes them, with the scene's bindings.
    void MakeWindows() {
        scene->loginMenu = new LoginMenu();
        scene->lineMenu = new SelLineMenu();
        Bind("denglu2", "jr", SelLineExOKEvent);
        Bind("denglu2", "fh", SelLineExCancelEvent);
        Bind("denglu2", "xuan", SelLineOpenEvent);
        Bind("xuanxian", "ok", SelLineOKEvent);
        Bind("xuanxian", "qx", SelLineCancelEvent);
        Bind("denglu", "denglu", LoginOkEvent);
        Bind("denglu", "kuaisu", SpRegidtEvent);
        Bind("zhuce", "zhuce", LoginExOkEvent);
    }
    void Bind(const char* form, const char* name, InterfaceEventFn fn) {
        DComponent* c = Comp(form, name);
        ASSERT_NE(c, nullptr) << form << " " << name;
        c->SetEvent(fn, scene);
    }

    static DForm* Form(const char* name) { return pMainInterface->GetDForm(name); }
    static DComponent* Comp(const char* form, const char* name) { return pMainInterface->GetComponent(form, name); }
    static bool IsOpen(const char* form) { return Form(form) && Form(form)->bOpened; }

    // A tap in the middle of a component of an open form, with time enough between taps
    // for no double click.
    void Tap(const char* form, const char* name) {
        DForm* f = Form(form);
        DComponent* c = Comp(form, name);
        ASSERT_TRUE(f && c) << form << " " << name;
        ASSERT_TRUE(f->bOpened) << form;
        ASSERT_TRUE(c->bVisible) << form << " " << name;
        stepFrames(2);  // the form's layer and the component's view
        const engine::Vec2 at(float(f->nPosX + c->nX + c->nW / 2), float(640 - (f->nPosY + c->nY + c->nH / 2)));
        director()->getTouchDispatcher()->touchBegan(1, at);
        clock.advanceMs(80);
        director()->getTouchDispatcher()->touchEnded(1, at);
        clock.advanceMs(600);
        stepFrames(1);
    }

    // The message box's text (GBK) while it is open, "" otherwise; `wait` tells a box
    // without buttons.
    static std::string Message() {
        MyMessageBox* box = pMainMenu->pMessageBox;
        if (!box || !box->pForm || !box->pForm->bOpened || !box->pText || !box->pText->szCaption) return "";
        return box->pText->szCaption;
    }
    static bool MessageWaits() {
        MyMessageBox* box = pMainMenu->pMessageBox;
        return box && box->pOk && !box->pOk->bVisible;
    }
    void DismissMessage() {
        pMainMenu->CloseMessageBox();
        stepFrames(1);
    }

    void Connect() { ASSERT_TRUE(ConnectToServer(server)); }
    // Every line of the shipped list answers on the fake server.
    void LinesToFakeServer() {
        for (int i = 0; i < theServerLineCfg.pList->nCount; ++i) {
            auto* line = static_cast<ServerLineObj*>(theServerLineCfg.pList->pItems[i]);
            theServerLineCfg.RfSvrLine(line->index, "127.0.0.1", server.Port());
        }
    }

    static engine::UserDefaults* Store() { return engine::UserDefaults::getInstance(); }

    FakeGameServer server;
    TempDir storeDir;
    LoginScene* scene = nullptr;

private:
    std::string m_root;
};
