#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LineServer.h"
#include "RawGameClient.h"
#include "ServerWorld.h"
#include "TestStore.h"
#include "engine/base/FileUtils.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/FamilyCenter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "support/EngineTest.h"
#include "support/PacketPump.h"
#include "support/TempDir.h"
#include "ui/DInterface.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/FriendPacket.h"
#include "world/MapControl.h"

// Real players of the whole test server world: Walker is played by the in-process client
// (the player record, the friends window's listener and the guild center), Rider and Sage by
// raw loopback clients on their own sockets.
class RealPlayers : public EngineTest {
protected:
    static constexpr int kWaitMs = 30000;  // a login crosses the password hashing
    static constexpr uint8_t kMarkGroup = 250;
    static constexpr uint16_t kLine = 101;

    struct Lists : PacketListener {
        int PacketProcess(ZPacket* p) override {
            if (p->byGroup == AccountPacket::kGroup && p->byCmd == AccountPacket::CMD_ROLE_LIST) ++lists;
            return 0;
        }
        int lists = 0;
    };

    void SetUp() override {
        EngineTest::SetUp();
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        fu->setResourceRoot(DUSKMERE_ASSETS);
        g_packetCenter.Start();
        world.reset(new ServerWorld());
        world->SetQuiet(true);
        ASSERT_TRUE(world->Store().Open(data.path()));
        world->AddLine({0, "gate", 0});
        world->AddLine({kLine, "one", 0});
        world->AddDefaultGroups(false);
        ASSERT_TRUE(world->Start("", true));
        walker = AddRole("walker01", "Walker", 1, 25);
        rider = AddRole("rider01", "Rider", 1, 25);
        sage = AddRole("sage01", "Sage", 1, 25);
        pMainInterface = new DInterface("ui/Interface.IFP");
        pChar = new UserData();
        g_pMapCenter = new MapControl();
        pLeague = new FamilyCenter();
        friendsWindow.reset(new FriendMenu());
    }
    void TearDown() override {
        riderRaw.Close();
        sageRaw.Close();
        g_packetCenter.DisConnectServer();
        g_packetCenter.Stop();
        world.reset();
        friendsWindow.reset();
        delete pLeague;
        pLeague = nullptr;
        delete g_pMapCenter;
        g_pMapCenter = nullptr;
        delete pChar;
        pChar = nullptr;
        delete pMainInterface;
        pMainInterface = nullptr;
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
        EngineTest::TearDown();
    }
    TestStore::Role AddRole(const char* account, const char* name, uint8_t country, uint8_t level) {
        TestStore::Role role;
        EXPECT_TRUE(world->Store().CreateAccount(account, "secret99"));
        TestStore::Account found;
        EXPECT_TRUE(world->Store().FindAccount(account, &found));
        role.accountId = found.id;
        role.line = kLine;
        role.name = name;
        role.country = country;
        role.level = level;
        role.job = 2;
        EXPECT_TRUE(world->Store().AddRole(role));
        return role;
    }
    uint16_t Port() { return world->FindLine(kLine)->Port(); }
    // The in-process client enters as Walker and waits until the village is shown.
    void EnterWalker() {
        g_packetCenter.ConnectServer("127.0.0.1", Port());
        ASSERT_TRUE(Frames([&] { return g_packetCenter.byLink == 1; }));
        PacketWriter login = AccountPacket::GameLogin("walker01", "secret99", 1, "device-0001", 10);
        lists.SendPacket(login.Packet());
        ASSERT_TRUE(Frames([&] { return lists.lists >= 1; }));
        PacketWriter enter = AccountPacket::EnterGame(walker.id);
        lists.SendPacket(enter.Packet());
        ASSERT_TRUE(Frames([&] { return g_pMapCenter->myObj != nullptr; }));
    }
    // A raw player enters and has had every packet of its entry (the entry ends with the
    // groups' answers, so a marker request answered after it follows them all).
    void EnterRaw(RawGameClient& client, const char* account, const TestStore::Role& role) {
        ASSERT_TRUE(client.Enter(Port(), account, "secret99", role.id));
        Settled(client);
    }
    // Every request the client sent before has been answered and the answers have come: the
    // line answers a connection's requests in order, and the recommendations always come.
    void Settled(RawGameClient& client) {
        const size_t answers = client.ReceivedOf(FriendPacket::kGroup, FriendPacket::CMD_SUITS).size();
        ASSERT_TRUE(client.Send(FriendPacket::kGroup, FriendPacket::CMD_SUITASK, std::vector<uint8_t>(11, 0)));
        ASSERT_TRUE(client.WaitCount(FriendPacket::kGroup, FriendPacket::CMD_SUITS, answers + 1));
    }
    // Every request the in-process client sent before has been handled by the line.
    void Settled() {
        pChar->SendCmd(kMarkGroup, 0);
        ASSERT_TRUE(world->FindLine(kLine)->Server().WaitForRequest(kMarkGroup, 0, ++m_marks, kWaitMs));
    }
    void Send(PacketWriter& w) { pChar->SendPacket(w.Packet()); }
    static bool Frames(const std::function<bool()>& done) {
        return PumpUntil([&] {
            if (pChar) pChar->Update();
            if (g_pMapCenter) g_pMapCenter->Update();
            return done();
        }, kWaitMs);
    }
    // A packet of that group and command whose payload passes the test.
    static RawGameClient::Match Packet(uint8_t group, uint8_t cmd,
                                       const std::function<bool(PacketReader&)>& fields = nullptr) {
        return [group, cmd, fields](const RawGameClient::Packet& p) {
            if (p.group != group || p.cmd != cmd) return false;
            PacketReader in(p.payload.data(), p.payload.size());
            return !fields || fields(in);
        };
    }
    // The tip lines (50/1) a raw client got, in order.
    static std::vector<std::string> Tips(RawGameClient& client) {
        std::vector<std::string> out;
        for (const RawGameClient::Packet& p : client.ReceivedOf(PlayerPacket::kGroup, PlayerPacket::CMD_TIP)) {
            PacketReader in(p.payload.data(), p.payload.size());
            out.push_back(in.TailText(0));
        }
        return out;
    }

    TempDir data;
    std::unique_ptr<ServerWorld> world;
    std::unique_ptr<FriendMenu> friendsWindow;
    TestStore::Role walker, rider, sage;
    Lists lists;
    RawGameClient riderRaw, sageRaw;

private:
    std::string m_root;
    size_t m_marks = 0;
};
