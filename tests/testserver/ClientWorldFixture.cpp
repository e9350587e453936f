/*
 * Puts a client and a test server into one process and drives the client through its global
 * pointers. SetUp points the resource root at the assets and MakeClient fills the globals. Login
 * and Enter then take a role into the world over a real local connection, and TearDown undoes it
 * all in a fixed order. Sends go through `lists`, so they work even where no player record exists.
 */
#include "ClientWorldFixture.h"

#include "engine/base/FileUtils.h"
#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "support/PacketPump.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MainMenu.h"
#include "world/MapControl.h"

void ClientWorldFixture::SetUp() {
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    m_root = fu->getResourceRoot();
    fu->setResourceRoot(DUSKMERE_ASSETS);
    ServerWorldFixture<EngineTest>::SetUp();
}

void ClientWorldFixture::TearDown() {
    if (m_ownsMenu) {
        delete pMainMenu;
        pMainMenu = nullptr;
        m_ownsMenu = false;
    }
    // The connection and the world go first: nothing arrives for what is deleted next.
    StopWorld();
    // A suite may have made no client or asked for no map: the pointers are then null and these
    // deletes do nothing.
    delete g_pMapCenter;
    g_pMapCenter = nullptr;
    delete pChar;
    pChar = nullptr;
    delete pMainInterface;
    pMainInterface = nullptr;
    engine::FileUtils::getInstance()->setResourceRoot(m_root);
    ServerWorldFixture<EngineTest>::TearDown();
    if (m_ownsTips) {
        delete pMainToopTip;
        pMainToopTip = nullptr;
        m_ownsTips = false;
    }
}

void ClientWorldFixture::MakeTipCentre() {
    pMainToopTip = new DToopTipCenter();
    m_ownsTips = true;
}

void ClientWorldFixture::MakeMainMenu() {
    pMainMenu = new MainMenu();
    m_ownsMenu = true;
}

void ClientWorldFixture::MakeClient(bool withMap) {
    pMainInterface = new DInterface("ui/Interface.IFP");
    // Building the record loads the tables and scripts.
    pChar = new UserData();
    if (withMap) g_pMapCenter = new MapControl();
}

void ClientWorldFixture::Tick() {
    // Frames may run before MakeClient, when there is no record to update.
    if (pChar) pChar->Update();
}

void ClientWorldFixture::Login(const char* account, uint32_t roleId) {
    // Counted before the request, so a second login waits for a new role list and is not satisfied
    // by the first.
    const int before = lists.lists;
    g_packetCenter.ConnectServer("127.0.0.1", Port());
    ASSERT_TRUE(Pump([] { return g_packetCenter.byLink == 1; }));
    PacketWriter login = AccountPacket::GameLogin(account, kPassword, 1, "device-0001", 10);
    lists.SendPacket(login.Packet());
    ASSERT_TRUE(Pump([&] { return lists.lists > before; }));
    PacketWriter enter = AccountPacket::EnterGame(roleId);
    lists.SendPacket(enter.Packet());
}

void ClientWorldFixture::Enter(const char* account, uint32_t roleId, const std::function<bool()>& entered) {
    Login(account, roleId);
    // A failed ASSERT in Login returns from Login alone, so the failure has to be checked here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Frames(entered));
}

void ClientWorldFixture::Answered() {
    lists.SendCmd(kMarkGroup, 0);
    // The count runs over the whole test: the third call waits for the third marker.
    ASSERT_TRUE(Line()->Server().WaitForRequest(kMarkGroup, 0, ++m_marks, kWaitMs));
}

void ClientWorldFixture::Send(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    PacketWriter w(group, cmd, uint16_t(payload.size()));
    if (!payload.empty()) w.PutBytes(0, payload.data(), payload.size());
    lists.SendPacket(w.Packet());
}
