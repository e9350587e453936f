#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/PacketCenter.h"
#include "net/ReconnectModel.h"
#include "net/ZPacket.h"
#include "state/UserData.h"
#include "support/FakeGameServer.h"
#include "support/TestClock.h"

namespace {

struct PacketCopy {
    explicit PacketCopy(const std::vector<uint8_t>& wire) : packet(ZPacket::Clone(wire.data(), wire.size())) {}
    ~PacketCopy() { ZPacket::Free(packet); }
    ZPacket* packet;
};

}  // namespace

TEST(UserDataTest, StartsAsAFreshRecordAndListens) {
    UserData player;
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.enterTick, 0u);
    EXPECT_EQ(player.noReconnect, 1);
    EXPECT_GE(g_packetCenter.ListenerIndex(&player), 0);
}

TEST(UserDataTest, EnteringTheGameStoresLegionNameAndTick) {
    TestClock clock(777000);
    UserData player;
    std::vector<uint8_t> payload(30, 0);
    payload[6] = 0x34;
    payload[7] = 0x12;
    payload[8] = 3;
    std::memset(&payload[10], 'n', 20);  // a name filling its field: kept to 19 bytes
    PacketCopy entered(FakeGameServer::Frame(1, 6, payload));
    EXPECT_EQ(player.PacketProcess(entered.packet), 1);
    EXPECT_EQ(player.homeID, 0x1234u);
    EXPECT_EQ(player.homeDuty, 3u);
    EXPECT_EQ(std::string(player.name), std::string(19, 'n'));
    EXPECT_EQ(player.enterTick, 777000u);

    PacketCopy other(FakeGameServer::Frame(1, 2, {0}));
    EXPECT_EQ(player.PacketProcess(other.packet), 0);  // the login scene's and the model's
}

TEST(UserDataTest, ShortEnterPacketChangesNothing) {
    UserData player;
    PacketCopy entered(FakeGameServer::Frame(1, 6, std::vector<uint8_t>(29, 1)));
    EXPECT_EQ(player.PacketProcess(entered.packet), 1);
    EXPECT_EQ(player.enterTick, 0u);
    EXPECT_EQ(player.homeID, 0u);
    EXPECT_STREQ(player.name, "");
}

TEST(UserDataTest, KicksBarTheAutomaticReconnect) {
    for (uint8_t cmd : {14, 20, 26}) {
        UserData player;
        player.noReconnect = 0;
        theReconnectModel.SetModelWorked(true);
        PacketCopy kick(FakeGameServer::Frame(1, cmd));
        EXPECT_EQ(player.PacketProcess(kick.packet), 1) << int(cmd);
        EXPECT_EQ(player.noReconnect, 1) << int(cmd);
        EXPECT_FALSE(theReconnectModel.GetModelWorked()) << int(cmd);
    }
}
