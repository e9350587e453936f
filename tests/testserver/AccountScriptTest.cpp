/*
 * Runs one login through the real packet center against the scripted server: greeting, login, role
 * list, then entering the role. Recorder notes the commands it is handed, and each step waits
 * until the reply it depends on has been seen, so no packet is sent too early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AccountScript.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"

namespace {

struct Recorder : PacketListener {
    int PacketProcess(ZPacket* p) override {
        cmds.push_back(p->byCmd);
        if (p->byCmd == AccountPacket::CMD_LOGIN_RESULT) result = PacketReader(p).U8(0);
        if (p->byCmd == AccountPacket::CMD_ENTERED) role = PacketReader(p).U32(0);
        return 1;
    }
    bool saw(uint8_t cmd) const {
        for (uint8_t c : cmds)
            if (c == cmd) return true;
        return false;
    }
    std::vector<uint8_t> cmds;
    // Stays -1 until a login result comes, so a missing one cannot pass for the expected 0.
    int result = -1;
    uint32_t role = 0;
};

TEST(TestServerTest, GreetsAcceptsALoginAndEntersTheRole) {
    FakeGameServer server;
    AccountScript script;
    // Installed before the server thread starts, so the script is in place for the first
    // connection.
    script.Install(server);
    ASSERT_TRUE(server.Start());
    g_packetCenter.Start();
    Recorder rec;
    g_packetCenter.ConnectServer("127.0.0.1", server.Port());
    ASSERT_TRUE(PumpUntil([&] { return rec.saw(AccountPacket::CMD_GREETING); }));
    PacketWriter login = AccountPacket::GameLogin("acc", "pw", 1, "dev", 0);
    rec.SendPacket(login.Packet());
    ASSERT_TRUE(PumpUntil([&] { return rec.saw(AccountPacket::CMD_ROLE_LIST); }));
    EXPECT_EQ(rec.result, 0);
    PacketWriter enter = AccountPacket::EnterGame(AccountScript::kRoleID);
    rec.SendPacket(enter.Packet());
    ASSERT_TRUE(PumpUntil([&] { return rec.saw(AccountPacket::CMD_ENTERED); }));
    EXPECT_EQ(rec.role, AccountScript::kRoleID);
    g_packetCenter.DisConnectServer();
    g_packetCenter.Stop();
}

} // namespace
