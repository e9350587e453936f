/*
 * Drives the reconnect model through a scripted game line: connect, greeting, login, role list,
 * enter request, acceptance. The fixture's server plays the other side, and answerLogin and
 * loginResult let a test stall or refuse the login. The model works only when both the packet
 * center and its own Update are run, and a TestClock supplies the time, so its ten-second waits
 * are tested to the millisecond. The model, the player pointer and the account are globals, which
 * TearDown clears again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "NetFixture.h"
#include "core/IosThirdPlat.h"
#include "login/AccountPacket.h"
#include "net/PacketReader.h"
#include "net/ReconnectModel.h"
#include "state/UserData.h"
#include "support/TestClock.h"
#include "support/TestHost.h"
#include "support/TestJvm.h"

namespace {

std::vector<uint8_t> RoleList(uint32_t roleId) {
    std::vector<uint8_t> payload(1 + 24, 0);
    payload[0] = 1;
    // The id goes in little-endian: 4242 is 0x1092, stored as 92 10 00 00.
    for (int i = 0; i < 4; ++i) payload[1 + i] = uint8_t(roleId >> (8 * i));
    std::memcpy(&payload[9], "Hero", 4);
    return payload;
}

}  // namespace

// A game line that greets every connection, answers the login with loginResult and the
// role list, and answers the enter request with the acceptance.
class ReconnectTest : public NetTest {
protected:
    void SetUp() override {
        // The base goes first: the server has to be started before its port is handed to the model
        // below.
        NetTest::SetUp();
        player.uin = 4242;
        pChar = &player;
        SetLoginAccount("hero", "secret");
        theReconnectModel.SetServerInfo("127.0.0.1", server.Port());
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        TestHost::reset();
        TestHost::setText("getAndDevId", "device-7-" + std::string(40, 'x'));  // cut to 30 characters
        TestHost::setInt("getTPID", 7);
        g_pTPObj = &platform;
        server.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, std::vector<uint8_t>(32, 0)); });
        server.OnRequest([this](FakeGameServer& s, const FakeGameServer::Request& r) {
            if (r.group != 1) return;
            if (r.cmd == 1 && answerLogin) {
                uint8_t result = loginResult;
                s.Send(1, 2, {result, 1, 0, 0, 0, 0, 0, 0});
                // A refused login gets its result but no role list, so the exchange stops before
                // the enter request.
                if (result == 0) s.Send(1, 4, RoleList(4242));
            } else if (r.cmd == 5) {
                std::vector<uint8_t> entered(30, 0);
                std::memcpy(&entered[10], "Hero", 4);
                s.Send(1, 6, entered);
            }
        });
    }
    void TearDown() override {
        // The model is switched off and the globals are cleared while `player` and `platform`
        // still exist; left set, they would point into a destroyed fixture.
        theReconnectModel.SetModelWorked(false);
        theReconnectModel.SetServerInfo(nullptr, 0);
        g_pTPObj = nullptr;
        pChar = nullptr;
        SetLoginAccount(nullptr, nullptr);
        NetTest::TearDown();
    }
    // One frame of the game scene as far as the network goes.
    static void Frame() {
        g_packetCenter.Update();
        theReconnectModel.Update();
    }
    static bool ConnectRequested() {
        // Either flag counts, since the socket may already have linked by the time a test looks.
        return g_packetCenter.Socket().GetLink() == 1 || g_packetCenter.Socket().GetReconnect() == 1;
    }
    std::vector<FakeGameServer::Request> RequestsOf(uint8_t cmd, int connection = 0) {
        std::vector<FakeGameServer::Request> found;
        for (auto& r : server.Requests())
            if (r.group == 1 && r.cmd == cmd && (connection == 0 || r.connection == connection)) found.push_back(r);
        return found;
    }
    // Sends a marker command and waits for it: everything sent before it has arrived.
    void Flush() {
        // Counted before sending, so a repeated Flush waits for its own marker and not an earlier
        // one. The request handler ignores group 50, so the marker brings no answer.
        size_t before = server.CountOf(50, 79);
        PacketListener marker;
        marker.SendCmd(50, 79);
        ASSERT_TRUE(server.WaitForRequest(50, 79, before + 1));
    }

    TestClock clock;
    IosThirdPlat platform;
    UserData player;
    std::atomic<bool> answerLogin{true};
    std::atomic<uint8_t> loginResult{0};
};

TEST_F(ReconnectTest, DroppedLinkIsRepairedBackIntoTheWorld) {
    // The first connection stands for one already logged in, so it gets no greeting; the greeting
    // is restored below for the connection that replaces it.
    server.OnConnect(nullptr);
    Connect();  // in the world on the line of the login
    theReconnectModel.SetModelWorked(true);
    server.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, std::vector<uint8_t>(32, 0)); });
    // Well over the ten-second wait, so a missing login cannot be put down to the timer.
    clock.advanceMs(20000);
    Frame();    // switched on while connected: nothing until the link drops
    Flush();
    EXPECT_TRUE(RequestsOf(1).empty());

    server.DropClient();
    ASSERT_TRUE(PumpUntil([] {
        theReconnectModel.Update();
        return g_packetCenter.byLink == 0;
    }));
    // enterTick is set only at the end of the chain, so this one wait covers the reconnect, the
    // greeting, the login, the role list and the acceptance.
    ASSERT_TRUE(PumpUntil([&] {
        theReconnectModel.Update();
        return player.enterTick != 0;
    }));
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.BadGreetings(), 0);
    auto logins = RequestsOf(1, 2);
    ASSERT_EQ(logins.size(), 1u);
    PacketReader login(logins[0].payload.data(), logins[0].payload.size());
    EXPECT_EQ(login.Size(), 171u);
    EXPECT_EQ(login.Text(0, 20), "hero");
    EXPECT_EQ(login.Text(20, 16), "secret");
    EXPECT_EQ(login.U8(36), 0);
    EXPECT_EQ(login.U8(37), 1);
    // "device-7-" is 9 characters, so 21 more make the limit of 30 inside a field of 32; byte 68,
    // right after them, must be zero.
    EXPECT_EQ(login.Text(38, 32), "device-7-" + std::string(21, 'x'));
    EXPECT_EQ(login.U8(38 + 30), 0);
    EXPECT_EQ(login.U8(70), 7);
    EXPECT_GE(TestHost::callCount("getAndDevId"), 1);
    auto enters = RequestsOf(5, 2);
    ASSERT_EQ(enters.size(), 1u);
    PacketReader enter(enters[0].payload.data(), enters[0].payload.size());
    EXPECT_EQ(enter.U32(0), 0u);
    EXPECT_EQ(enter.U32(4), 4242u);
    EXPECT_EQ(player.enterTick, clock.tickMs());
    EXPECT_STREQ(player.name, "Hero");
    EXPECT_EQ(theReconnectModel.GetStamp(), 0u);

    clock.advanceMs(20000);  // done: no more logins while the link stays up
    Frame();
    Flush();
    EXPECT_EQ(RequestsOf(1).size(), 1u);
}

TEST_F(ReconnectTest, NextConnectWaitsTenSecondsAfterTheLastAttempt) {
    // With the login unanswered the model never gets into the world, so it still has work to do
    // after the drop.
    answerLogin = false;
    theReconnectModel.SetModelWorked(true);  // while disconnected: connect on the next frame
    Frame();
    EXPECT_TRUE(ConnectRequested());
    ASSERT_TRUE(PumpUntil([&] { return RequestsOf(1).size() == 1; }));  // login on the greeting
    server.DropClient();
    ASSERT_TRUE(PumpUntil([] { return g_packetCenter.byLink == 0; }));
    // byLink alone is not enough: the socket itself must be down before the checks below can tell
    // a new connect request from the old link.
    ASSERT_TRUE(WaitSocketUntil([] { return g_packetCenter.Socket().GetState() <= 0; }));

    Frame();
    EXPECT_FALSE(ConnectRequested());
    // The wait must be exceeded, not just reached: nothing happens at 10000 ms, and the connect
    // goes out at 10001.
    clock.advanceMs(10000);
    Frame();
    EXPECT_FALSE(ConnectRequested());
    clock.advanceMs(1);
    Frame();
    EXPECT_TRUE(ConnectRequested());
    EXPECT_TRUE(server.WaitForConnections(2));
}

TEST_F(ReconnectTest, UnansweredOrRefusedLoginIsSentAgainEveryTenSeconds) {
    loginResult = 2;  // refused
    theReconnectModel.SetModelWorked(true);
    ASSERT_TRUE(PumpUntil([&] {
        theReconnectModel.Update();
        return RequestsOf(1).size() == 1;
    }));
    // The login count is only final once the marker has arrived behind it, so each "no new login"
    // check follows a Flush.
    Flush();
    clock.advanceMs(10000);
    Frame();
    Flush();
    EXPECT_EQ(RequestsOf(1).size(), 1u);
    clock.advanceMs(1);
    Frame();
    Flush();
    EXPECT_EQ(RequestsOf(1).size(), 2u);

    loginResult = 0;
    // Past the limit again, so the third login goes out and this time is accepted.
    clock.advanceMs(10001);
    ASSERT_TRUE(PumpUntil([&] {
        theReconnectModel.Update();
        return player.enterTick != 0;
    }));
    EXPECT_EQ(RequestsOf(1).size(), 3u);
    EXPECT_EQ(RequestsOf(5).size(), 1u);
    // Retrying the login reuses the open connection; it does not connect anew.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(ReconnectTest, EveryGreetingIsAnsweredWithALogin) {
    answerLogin = false;
    // Without the automatic greeting, the two sent by hand are the only ones, and the clock stands
    // still between them, so neither login can be a timed retry.
    server.OnConnect(nullptr);
    Connect();
    theReconnectModel.SetModelWorked(true);
    server.Send(1, 0);
    server.Send(1, 0);
    ASSERT_TRUE(PumpUntil([&] { return RequestsOf(1).size() >= 2; }));
    // The wait above stops at two; flushing first lets a surplus third login arrive and fail the
    // count.
    Flush();
    EXPECT_EQ(RequestsOf(1).size(), 2u);
}

TEST_F(ReconnectTest, SwitchedOnItIsTheLastListenerAndOffItTakesNothing) {
    RecordingListener earlier(1, 0);
    theReconnectModel.SetModelWorked(true);
    RecordingListener later(1, 1);
    EXPECT_EQ(g_packetCenter.ListenerIndex(&later), g_packetCenter.ListenerCount() - 1);
    // Switching on again while already on moves the model behind `later`, so listeners registered
    // in the meantime are asked before it.
    theReconnectModel.SetModelWorked(true);
    EXPECT_EQ(g_packetCenter.ListenerIndex(&theReconnectModel), g_packetCenter.ListenerCount() - 1);

    theReconnectModel.SetModelWorked(false);
    ZPacket* greeting = ZPacket::Clone(FakeGameServer::Frame(1, 0).data(), 10);
    EXPECT_EQ(theReconnectModel.PacketProcess(greeting), 0);
    theReconnectModel.SetModelWorked(true);
    EXPECT_EQ(theReconnectModel.PacketProcess(greeting), 1);
    // Only the group changes, so the 0 below comes from the group and not from the switch.
    greeting->byGroup = 2;
    EXPECT_EQ(theReconnectModel.PacketProcess(greeting), 0);
    ZPacket::Free(greeting);
}

TEST_F(ReconnectTest, WithoutAStoredLineNothingIsConnected) {
    theReconnectModel.SetServerInfo(nullptr, 0);
    theReconnectModel.SetModelWorked(true);
    Frame();
    EXPECT_FALSE(ConnectRequested());
    // Also past the retry wait, so neither the first attempt nor a later one connects without a
    // stored address.
    clock.advanceMs(10001);
    Frame();
    EXPECT_FALSE(ConnectRequested());
    EXPECT_EQ(server.Connections(), 0);
}
