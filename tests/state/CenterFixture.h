#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "StatePackets.h"
#include "TipCapture.h"
#include "net/PacketCenter.h"
#include "net/PacketWriter.h"
#include "support/FakeGameServer.h"
#include "support/ClientResTree.h"
#include "support/PacketPump.h"
#include "support/QuestionBox.h"
#include "support/ScopedMainMenu.h"
#include "ui/DComponent.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"

// A player record with the main menu's tip line and question box, connected to a fake
// server on loopback so that what a request sends can be read back in order.
class CenterFixture : public StateFixture {
protected:
    static constexpr uint8_t kMarkGroup = 250;

    void SetUp() override {
        StateFixture::SetUp();
        {
            // The client's own forms, so the question box shows its texts.
            auto* fu = engine::FileUtils::getInstance();
            const std::vector<std::string> paths = fu->getSearchPaths();
            fu->setSearchPaths({});
            ClientResTree res;
            ui.reset(new DInterface("ui/Interface.IFP"));
            fu->setSearchPaths(paths);
        }
        pMainInterface = ui.get();
        menus.emplace();
        ASSERT_TRUE(StartAndConnect(server));
    }
    void TearDown() override {
        g_packetCenter.Stop();
        server.Stop();
        g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
        menus.reset();
        pMainInterface = nullptr;
        ui.reset();
        StateFixture::TearDown();
    }
    int Feed(PacketListener* to, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(group, cmd, payload);
        return to->PacketProcess(p.packet);
    }
    // Every request of a group sent since the last call, in order: a marker request goes out
    // last and is waited for, so nothing sent before it can still be on its way.
    std::vector<FakeGameServer::Request> Sent(uint8_t group) {
        PacketWriter mark(kMarkGroup, 0, 0);
        g_packetCenter.Socket().SendPacket(mark.Packet());
        EXPECT_TRUE(server.WaitForRequest(kMarkGroup, 0, ++m_marks));
        std::vector<FakeGameServer::Request> all = server.Requests(), out;
        for (size_t i = m_seen; i < all.size(); i++)
            if (all[i].group == group) out.push_back(all[i]);
        m_seen = all.size();
        return out;
    }
    // The newest tip line, "" when none was shown since the last call.
    std::string LastTip() { return TakeLastTip(); }
    // Answers the open question box as its buttons would (1 first, 0 second); false when no
    // question waits.
    bool Answer(int answer) { return AnswerQuestion(answer); }
    // The text of the question box as it was last filled.
    std::string Asked() const { return QuestionText(); }

    FakeGameServer server;
    std::unique_ptr<DInterface> ui;
    std::optional<ScopedMainMenu> menus;

private:
    size_t m_marks = 0;
    size_t m_seen = 0;
};

// Payload bytes of a request as a list, for comparisons.
inline std::vector<uint8_t> Payload(const Bytes& b) { return b; }
