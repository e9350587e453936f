/*
 * Runs the global packet center against a fake loopback server and gives tests a listener that
 * keeps what it was offered. SetUp starts both ends but links nothing; a test calls Connect when
 * it wants the line up. Because g_packetCenter outlives each test, TearDown puts its receive ticks
 * back to zero.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/ZPacket.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"

// Records what it is offered; consumes packets of its group (or all with group -1).
struct RecordingListener : PacketListener {
    explicit RecordingListener(int group = -1, int answer = 1) : group(group), answer(answer) {}
    int PacketProcess(ZPacket* packet) override {
        if (group >= 0 && packet->byGroup != group) return 0;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(packet);
        // Header and payload are both copied, so tests index whole frames: [8] is the group, [9]
        // the command.
        seen.emplace_back(bytes, bytes + packet->TotalSize());
        return answer;
    }
    int group;
    int answer;
    std::vector<std::vector<uint8_t>> seen;
};

// The real packet center threads against a fake server on loopback.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_packetCenter.Start();
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        g_packetCenter.Stop();
        server.Stop();
        g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
    }
    void Connect(int expectedConnections = 1) {
        g_packetCenter.ConnectServer("127.0.0.1", server.Port());
        // The server's count includes dropped connections, so a second Connect passes 2.
        ASSERT_TRUE(server.WaitForConnections(expectedConnections));
        ASSERT_TRUE(PumpUntil([] { return Linked(); }));
    }
    static bool Linked() {
        SocketManager& socket = g_packetCenter.Socket();
        return socket.GetState() > 0 && socket.GetLink() == 1 && g_packetCenter.byLink == 1;
    }

    FakeGameServer server;
};
