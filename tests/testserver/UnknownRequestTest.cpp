#include <gtest/gtest.h>

#include <vector>

#include "ServerWorldFixture.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "support/PacketPump.h"
#include "world/MapPacket.h"

namespace {

using AP = AccountPacket;

// Every packet the client gets, whatever its group.
struct AnyReply : PacketListener {
    int PacketProcess(ZPacket* p) override {
        got.push_back({p->byGroup, p->byCmd});
        return 1;
    }
    size_t Count(uint8_t group, uint8_t cmd) const {
        size_t n = 0;
        for (const auto& g : got) n += g.first == group && g.second == cmd;
        return n;
    }
    std::vector<std::pair<uint8_t, uint8_t>> got;
};

// Requests the test server does not know are logged and answered by nothing; no request,
// whatever its group, command and payload, brings a line down.
class UnknownRequestTest : public ServerWorldFixture<> {
protected:
    void SetUp() override {
        ServerWorldFixture::SetUp();
        world->AddDefaultGroups();
        StartWorld();
    }
    void Connect(LineServer* line) {
        g_packetCenter.ConnectServer("127.0.0.1", line->Port());
        ASSERT_TRUE(PumpUntil([&] { return rec.Count(AP::kGroup, AP::CMD_GREETING) >= 1; }));
    }

    AnyReply rec;
};

TEST_F(UnknownRequestTest, AnUnknownRequestIsAnsweredByNothing) {
    Connect(world->Gateway());
    const size_t before = rec.got.size();
    rec.SendCmd(77, 1);           // no such group
    rec.SendCmd(AP::kGroup, 99);  // no such command of a known group
    rec.SendCmd(255, 255);
    PacketWriter login = AP::Account("nobody01", "secret99", AP::MODE_LOGIN, "device-0001", 11, "idfa");
    rec.SendPacket(login.Packet());
    ASSERT_TRUE(PumpUntil([&] { return rec.Count(AP::kGroup, AP::CMD_LOGIN_RESULT) >= 1; }));
    // Only the login's own answer came: the three before it went unanswered.
    const std::vector<std::pair<uint8_t, uint8_t>> after(rec.got.begin() + long(before), rec.got.end());
    EXPECT_EQ(after, (std::vector<std::pair<uint8_t, uint8_t>>{{AP::kGroup, AP::CMD_LOGIN_RESULT}}));
    EXPECT_EQ(world->Gateway()->Server().CountOf(77, 1), 1u);
    EXPECT_EQ(world->Gateway()->Server().CountOf(255, 255), 1u);
}

TEST_F(UnknownRequestTest, EveryGroupAndCommandOnAGameLineInTheWorldLeavesTheLineUp) {
    const TestStore::Role role = AddRole("walker01", "Walker");
    LineServer* line = Line();
    Connect(line);
    PacketWriter login = AP::GameLogin("walker01", "secret99", 1, "device-0001", 10);
    rec.SendPacket(login.Packet());
    ASSERT_TRUE(PumpUntil([&] { return rec.Count(AP::kGroup, AP::CMD_ROLE_LIST) >= 1; }));
    PacketWriter enter = AP::EnterGame(role.id);
    rec.SendPacket(enter.Packet());
    ASSERT_TRUE(PumpUntil([&] { return rec.Count(MapPacket::kGroup, MapPacket::CMD_ENTER_MAP) >= 1; }));
    // Every command of every group with an all-zero payload: too short for most, the wrong
    // ids for the rest. Group 1 is left out after the entry (its deletion and entry
    // requests would end the session the sweep runs on).
    size_t sent = line->Server().RequestCount();
    for (int group = 0; group < 256; ++group) {
        if (group == AP::kGroup) continue;
        for (int cmd = 0; cmd < 256; ++cmd) rec.SendCmd(uint8_t(group), uint8_t(cmd));
        sent += 256;
        ASSERT_TRUE(PumpUntil([&] { return line->Server().RequestCount() >= sent; })) << "group " << group;
    }
    // The line still answers, on the same connection.
    const size_t links = rec.Count(MapPacket::kGroup, MapPacket::CMD_MAP_LINK);
    rec.SendCmd(MapPacket::kGroup, MapPacket::CMD_MAP_LINK);
    ASSERT_TRUE(PumpUntil([&] { return rec.Count(MapPacket::kGroup, MapPacket::CMD_MAP_LINK) > links; }));
    EXPECT_EQ(line->LiveClients(), 1);
    EXPECT_EQ(g_packetCenter.byLink, 1);
}

} // namespace
