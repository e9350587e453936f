#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientWorldFixture.h"
#include "RawGameClient.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/FamilyCenter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/FriendPacket.h"
#include "world/MapControl.h"

// Real players of the whole test server world: Walker is played by the in-process client
// (the player record, the map, the friends window's listener and the guild center), Rider
// and Sage by raw loopback clients on their own sockets.
class RealPlayers : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddGroups();
        StartWorld();
        walker = AddRole("walker01", "Walker", 25, 2);
        rider = AddRole("rider01", "Rider", 25, 2);
        sage = AddRole("sage01", "Sage", 25, 2);
        MakeClient(true);
        pLeague = new FamilyCenter();
        friendsWindow.reset(new FriendMenu());
    }
    void TearDown() override {
        riderRaw.Close();
        sageRaw.Close();
        StopWorld();
        friendsWindow.reset();
        delete pLeague;
        pLeague = nullptr;
        ClientWorldFixture::TearDown();
    }
    // The whole world by default; a suite may build its own.
    virtual void AddGroups() { world->AddDefaultGroups(false); }
    void Tick() override {
        if (pChar) pChar->Update();
        if (g_pMapCenter) g_pMapCenter->Update();
    }
    // The in-process client enters as Walker, waits until the village is shown and every
    // group has answered the entry.
    void EnterWalker() {
        Enter("walker01", walker.id, [] { return g_pMapCenter->myObj != nullptr; });
        Answered();
    }
    // A raw player enters and has had every packet of its entry.
    void EnterRaw(RawGameClient& client, const char* account, const TestStore::Role& role) {
        ASSERT_TRUE(client.Enter(Port(), account, kPassword, role.id));
        Settled(client);
    }
    // A raw player closes its connection (when it has one) and the line is done with its
    // leaving. The line lets the role go from its roster before its groups keep what it leaves
    // behind (its online time, its place), and counts the connection gone only after them: a
    // test that moves the clock on at once would otherwise have the groups read the moved clock.
    void LeaveRaw(RawGameClient& client, const TestStore::Role& role) {
        const bool entered = world->Roster().Find(role.id, nullptr);
        const int live = Line()->Server().LiveClients();
        client.Close();
        if (!entered) return;
        ASSERT_TRUE(waitFor([&] { return !world->Roster().Find(role.id, nullptr); }, kWaitMs));
        ASSERT_TRUE(Line()->Server().WaitForLiveClients(live - 1, kWaitMs));
    }
    // Every request the client sent before has been answered and the answers have come: the
    // line answers a connection's requests in order, and the recommendations always come.
    void Settled(RawGameClient& client) {
        const size_t answers = client.ReceivedOf(FriendPacket::kGroup, FriendPacket::CMD_SUITS).size();
        ASSERT_TRUE(client.Send(FriendPacket::kGroup, FriendPacket::CMD_SUITASK, std::vector<uint8_t>(11, 0)));
        ASSERT_TRUE(client.WaitCount(FriendPacket::kGroup, FriendPacket::CMD_SUITS, answers + 1));
    }
    using ClientWorldFixture::Send;
    void Send(PacketWriter& w) { pChar->SendPacket(w.Packet()); }
    // A packet of that group and command whose payload passes the test.
    static RawGameClient::Match Packet(uint8_t group, uint8_t cmd,
                                       const std::function<bool(PacketReader&)>& fields = nullptr) {
        return [group, cmd, fields](const RawGameClient::Packet& p) {
            if (p.group != group || p.cmd != cmd) return false;
            PacketReader in(p.payload.data(), p.payload.size());
            return !fields || fields(in);
        };
    }
    // The tip lines (50/11) a raw client got, in order.
    static std::vector<std::string> Tips(RawGameClient& client) {
        std::vector<std::string> out;
        for (const RawGameClient::Packet& p : client.ReceivedOf(PlayerPacket::kGroup, PlayerPacket::CMD_TIP)) {
            PacketReader in(p.payload.data(), p.payload.size());
            out.push_back(in.TailText(0));
        }
        return out;
    }

    std::unique_ptr<FriendMenu> friendsWindow;
    TestStore::Role walker, rider, sage;
    RawGameClient riderRaw, sageRaw;
};
