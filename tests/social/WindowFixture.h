#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ComponentClick.h"
#include "core/DisplayGlobals.h"
#include "net/PacketCenter.h"
#include "state/UserData.h"
#include "support/ClientResTree.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "support/TestClock.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

// The client's own forms and tables with a main menu and a player record over them, and the
// packet center connected to a loopback server that keeps every request in order.
class WindowFixture : public ::testing::Test {
protected:
    static constexpr uint8_t kMarkGroup = 250;  // a request no one else sends: the capture's fence

    void SetUp() override {
        g_nDFScreenPix = 1;
        ui.reset(new DInterface("ui/Interface.IFP"));
        pMainInterface = ui.get();
        m_prevChar = pChar;
        player.reset(new UserData());
        pChar = player.get();
        menu.reset(new MainMenu());
        pMainMenu = menu.get();
        FormLookup::Clear();
        // Windows show their tips and tooltips through the tooltip center.
        if (!pMainToopTip) {
            pMainToopTip = new DToopTipCenter();
            m_ownTips = true;
        }
    }
    void TearDown() override {
        if (m_ownTips) {
            delete pMainToopTip;
            pMainToopTip = nullptr;
            m_ownTips = false;
        }
        if (m_connected) {
            g_packetCenter.DisConnectServer();
            g_packetCenter.Stop();
        }
        pMainMenu = nullptr;
        menu.reset();
        player.reset();
        pChar = m_prevChar;
        pMainInterface = nullptr;
        ui.reset();
    }

    void Connect() {
        ASSERT_TRUE(StartAndConnect(server));
        m_connected = true;
    }
    // Every request sent since the last call, in order.
    std::vector<FakeGameServer::Request> Sent() {
        player->SendCmd(kMarkGroup, 0);
        ++m_marks;
        EXPECT_TRUE(server.WaitForRequest(kMarkGroup, 0, m_marks));
        std::vector<FakeGameServer::Request> out;
        size_t marks = 0;
        for (const auto& r : server.Requests()) {
            if (r.group == kMarkGroup) {
                ++marks;
                continue;
            }
            if (marks == m_marks - 1) out.push_back(r);
        }
        return out;
    }

    DForm* Form(const char* name) { return ui->GetDForm(name); }
    DComponent* Comp(const char* form, const char* name) { return ui->GetComponent(form, name); }
    // A click on a component, as the form layer delivers it.
    void Click(const char* form, const char* name) {
        ClickComponent(Comp(form, name), std::string(form) + "/" + name);
    }
    // "form/component" names the windows built since SetUp asked for and the file lacks.
    static std::string Missing() {
        std::string out;
        for (const std::string& name : FormLookup::Misses()) out += name + " ";
        return out;
    }

    TestClock clock;
    ClientResTree res;
    std::unique_ptr<DInterface> ui;
    std::unique_ptr<UserData> player;
    std::unique_ptr<MainMenu> menu;
    FakeGameServer server;

private:
    UserData* m_prevChar = nullptr;
    size_t m_marks = 0;
    bool m_connected = false;
    bool m_ownTips = false;
};
