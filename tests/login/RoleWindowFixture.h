#pragma once
#include <memory>
#include <string>

#include "core/DisplayGlobals.h"
#include "data/RandNameConfig.h"
#include "engine/base/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "login/ChooseRoleMenu.h"
#include "login/CreateRoleMenu.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "support/EngineTest.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/InterfaceLayer.h"
#include "ui/MyDragLayer.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"

// The role windows over the client's own forms and tables (assets/res) and the generated
// placeholder art on the desktop client's 960 x 640 screen (one interface pixel a point,
// or Pix() of them), with the main menu's dialogs and a login scene object as the user value
// of the callbacks.
class RoleWindowTest : public EngineTest {
protected:
    virtual int Pix() { return 1; }
    void SetUp() override {
        EngineTest::SetUp();
        const int pix = Pix();
        director()->setFrameSize(engine::Size(float(960 / pix), float(640 / pix)));
        g_nDFScreenWidth = 960 / pix;
        g_nDFScreenHeight = 640 / pix;
        g_nDFScreenPix = pix;
        nowRateW = nowRateH = 0;
        g_bIFLayerClicked = false;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_root = files->getResourceRoot();
        m_packaged = files->getPackagedRoot();
        // The sheets must lie under the root itself (they are checked there before loading);
        // the tables and forms are found in the packaged folder behind it.
        files->setResourceRoot(DUSKMERE_GENERATED_RES);
        files->setPackagedRoot(DUSKMERE_ASSETS);
        engine::UserDefaults::getInstance()->setIntegerForKey("role_choosen", 0);
        RandNameConfig::GetInstance()->LoadFile("cfg/RandNameCfg.txt");
        RandNameConfig::GetInstance()->LoadFBFile("cfg/Forbid.txt");
        pMainInterface = new DInterface("ui/Interface.IFP");
        pMainToopTip = new DToopTipCenter();
        pMainMenu = new MainMenu();
        scene = runScene();
        g_pLayerIF = InterfaceLayer::create();
        scene->addChild(g_pLayerIF, 10, 2);
        login = new LoginScene();
        choose = new ChooseRoleMenu();
        create = new CreateRoleMenu();
        login->chooseMenu = choose;
        login->createMenu = create;
    }
    void TearDown() override {
        if (server) {
            g_packetCenter.DisConnectServer();
            g_packetCenter.Stop();
            server.reset();
        }
        delete create;
        delete choose;
        login->release();
        EngineTest::TearDown();  // the scene and its layers go before the forms
        g_pLayerIF = nullptr;
        delete pMainMenu;
        pMainMenu = nullptr;
        delete pMainToopTip;
        pMainToopTip = nullptr;
        delete pMainInterface;
        pMainInterface = nullptr;
        g_bIFLayerClicked = false;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_root);
        files->setPackagedRoot(m_packaged);
        director()->setFrameSize(engine::Size(960, 640));
        g_nDFScreenWidth = 480;
        g_nDFScreenHeight = 320;
        g_nDFScreenPix = 2;
    }

    // One frame of `ms` milliseconds, with the windows' per-frame steps as the scene runs them.
    void Frame(unsigned ms = 100) {
        clock.advanceMs(ms);
        stepFrames(1);
        create->update(float(ms) / 1000.0f);
        choose->Update();
    }
    void Frames(int n, unsigned ms = 100) {
        for (int i = 0; i < n; i++) Frame(ms);
    }
    // A fake game server on loopback with the packet center connected to it.
    void Connect() {
        server.reset(new FakeGameServer());
        ASSERT_TRUE(StartAndConnect(*server));
    }
    // Pumps the packet center until the server has `count` requests of group 1 `cmd`.
    bool WaitRequest(uint8_t cmd, size_t count = 1) {
        return PumpUntil([&] { return server->CountOf(1, cmd) >= count; });
    }
    // The payload of the last request of group 1 `cmd`.
    std::vector<uint8_t> LastRequest(uint8_t cmd) {
        std::vector<uint8_t> payload;
        for (const FakeGameServer::Request& r : server->Requests())
            if (r.group == 1 && r.cmd == cmd) payload = r.payload;
        return payload;
    }
    // Text and visibility of the main menu's message box.
    std::string BoxText() {
        MyMessageBox* box = pMainMenu->pMessageBox;
        return box->pText && box->pText->szCaption ? box->pText->szCaption : "";
    }
    bool BoxOpen() { return pMainMenu->pMessageBox->pForm && pMainMenu->pMessageBox->pForm->bOpened; }
    static void Click(DComponent* c) {
        InterfaceEvent event{0, 0, INTERFACE_EVENT_CLICK, c};
        if (c && c->pfnEvent) c->pfnEvent(&event, c->pEventParam);
    }
    DComponent* Comp(const char* form, const char* name) { return pMainInterface->GetComponent(form, name); }
    // The newest floating tip line, "" when none.
    std::string LastTip() {
        xnList* tips = pMainToopTip->pListTip;
        if (tips->nCount == 0) return "";
        const char* text = static_cast<ToopTip9Spr*>(tips->pItems[tips->nCount - 1])->szText;
        return text ? text : "";
    }
    int TipCount() { return pMainToopTip->pListTip->nCount; }

    std::unique_ptr<FakeGameServer> server;
    engine::Scene* scene = nullptr;
    LoginScene* login = nullptr;
    ChooseRoleMenu* choose = nullptr;
    CreateRoleMenu* create = nullptr;

private:
    std::string m_root;
    std::string m_packaged;
};
