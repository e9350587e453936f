#include "login/LoginScene.h"

#include <cstdlib>
#include <string>

#include "core/CSoundCenter.h"
#include "core/IosThirdPlat.h"
#include "core/ResControl.h"
#include "core/xnExtstr.h"
#include "core/xnTime.h"
#include "data/LoadingTxtConfig.h"
#include "data/RandNameConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "net/PacketCenter.h"
#include "net/ReconnectModel.h"
#include "state/FamilyCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DInterface.h"
#include "ui/InterfaceLayer.h"
#include "windows/hud/MainMenu.h"
#include "world/ASyncPListCenter.h"
#include "world/MapControl.h"

LoginScene* LoginScene::create() { return engine::createAutoreleased<LoginScene>(); }

LoginScene::LoginScene()
    : requestTick(0),
      lineMenu(nullptr),
      loginMenu(nullptr),
      createMenu(nullptr),
      chooseMenu(nullptr),
      gatewayLine(nullptr),
      introPictures{},
      introLabels{},
      introTexts{},
      backSky(nullptr),
      backTree(nullptr),
      backCloud(nullptr),
      backCloud2(nullptr),
      backEffects{},
      introStartTick(0),
      introIndex(0),
      gatewayTick(0),
      lastResult(0) {
    InitIntroTexts();
}

LoginScene::~LoginScene() = default;

void LoginScene::ArmRequest() { requestTick = xnGetTickCount(); }

void LoginScene::ReconnectGateway() { _ConnectRandomGateway(); }

bool LoginScene::init() { return engine::Scene::init(); }

void LoginScene::onEnter() {
    engine::Scene::onEnter();
    engine::logf(engine::LogLevel::Info, "login: scene entered");
    scheduleUpdate();
    std::srand(xnGetTickCount());
    theReconnectModel.SetModelWorked(false);
    RandNameConfig::GetInstance()->LoadFile("cfg/RandNameCfg.txt");
    RandNameConfig::GetInstance()->LoadFBFile("cfg/Forbid.txt");
    LoadingTxtConfig::GetInstance()->LoadFile("cfg/loadingcfg.txt");
    ResControl::GetInstance()->Load("cfg/ResControl.txt");
    if (pMainInterface) pMainInterface->CloseAllForm();
    if (!g_pLayerIF) {
        g_pLayerIF = InterfaceLayer::create();
        if (g_pLayerIF) g_pLayerIF->retain();
    }
    if (g_pLayerIF) {
        g_pLayerIF->removeFromParentAndCleanup(false);
        addChild(g_pLayerIF, 10, 2);
    }
    if (!g_pSoundCenter) g_pSoundCenter = new CSoundCenter();
    if (!pChar) pChar = new UserData();
    if (!pLeague) pLeague = new FamilyCenter();
    if (!pMainMenu) pMainMenu = new MainMenu();
    if (!g_pMapCenter) g_pMapCenter = new MapControl();
    g_pSoundCenter->PlayerBackMp3("music/entry.mp3", true);
    InitBackSprite();
    if (!g_pTPObj) g_pTPObj = new IosThirdPlat();
    if (pMainInterface) {
        if (DComponent* c = pMainInterface->GetComponent("moving", "xx")) c->SetEvent(LoginMoveEvent, this);
        if (DComponent* c = pMainInterface->GetComponent("moving", "tiaoguo")) {
            c->SetEvent(OverMoveEvent, this);
            c->byAction = 16;   // the skip button pulses
        }
    }
    _ConnectRandomGateway();
}

void LoginScene::onExit() {
    if (g_pLayerIF && g_pLayerIF->getParent() == this) g_pLayerIF->removeFromParentAndCleanup(false);
    engine::Scene::onExit();
}

void LoginScene::update(float) {
    g_packetCenter.Update();
    ASyncPListCenter::GetInstance()->Update();
    if (g_pTPObj) g_pTPObj->TP_Update();
    UpdateMovePlay();
    UpdateBackView();
}

int LoginScene::PacketProcess(ZPacket*) { return 0; }

bool LoginScene::_ConnectRandomGateway() {
    if (g_packetCenter.byLink) return true;
    xnExtstr* reader = xnExtstr::Import("Servercfg.ini");
    if (!reader) {
        engine::logf(engine::LogLevel::Warn, "login: no server lines");
        return false;
    }
    // The gateways are the lines of area 0.
    for (int i = 0; reader->SetSection(i); ++i) {
        if (std::atoi(reader->ReadString("index", "101")) / 100 != 0) continue;
        const std::string ip = reader->ReadString("ip", "127.0.0.1");
        const int port = std::atoi(reader->ReadString("port", "8030"));
        engine::logf(engine::LogLevel::Info, "login: connecting to %s:%d", ip.c_str(), port);
        g_packetCenter.ConnectServer(ip.c_str(), port);
        break;
    }
    reader->Free();
    return true;
}
