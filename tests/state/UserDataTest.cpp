#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/PacketCenter.h"
#include "net/ReconnectModel.h"
#include "state/ACDegreeCenter.h"
#include "state/AmzDataManager.h"
#include "state/CAchievementCenter.h"
#include "state/ChatCenter.h"
#include "state/FortCenter.h"
#include "state/GameActivityCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/RankCenter.h"
#include "state/SlaveCCenter.h"
#include "state/TurntableCenter.h"
#include "state/UserData.h"
#include "state/WorldTestCenter.h"
#include "StatePackets.h"
#include "support/TestClock.h"

TEST(UserDataTest, ConstructionCreatesTheListeningCentersInDispatchOrder) {
    UserData player;
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.enterTick, 0u);
    EXPECT_EQ(player.noReconnect, 1);
    EXPECT_EQ(player.tablesLoaded, 1);
    EXPECT_EQ(player.expRate, 100);
    EXPECT_EQ(player.atkRange, 120);
    EXPECT_EQ(player.fishIdle, 1);
    const std::vector<PacketListener*> order = {
        &player, player.amzData, player.itemCenter, player.onlineAward, player.monthAward, player.mentoring,
        player.achievement, player.marryClient, player.slaveCenter, player.horseCenter, player.chatCenter,
        player.testCenter, player.fortCenter, player.rankCenter, player.degreeCenter, player.activityCenter,
        player.turntableCenter};
    int previous = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        const int at = g_packetCenter.ListenerIndex(order[i]);
        EXPECT_GT(at, previous) << "listener " << i;
        previous = at;
    }
    EXPECT_EQ(g_packetCenter.ListenerIndex(player.amzData), g_packetCenter.ListenerIndex(&player) + 1);
}

TEST(UserDataTest, EnteringTheGameStoresLegionNameAndTick) {
    TestClock clock(777000);
    UserData player;
    // A name filling its field is kept to 19 bytes.
    PacketCopy entered(1, 6, Bytes().u32(5).u16(0).u16(0x1234).u8(3).u8(0).text(std::string(20, 'n'), 20));
    EXPECT_EQ(player.PacketProcess(entered.packet), 1);
    EXPECT_EQ(player.homeID, 0x1234u);
    EXPECT_EQ(player.homeDuty, 3u);
    EXPECT_EQ(std::string(player.name), std::string(19, 'n'));
    EXPECT_EQ(player.enterTick, 777000u);

    PacketCopy other(1, 2, {0});
    EXPECT_EQ(player.PacketProcess(other.packet), 0);  // the login scene's and the model's
}

TEST(UserDataTest, EnterPacketCutShortKeepsWhatArrived) {
    TestClock clock(5000);
    UserData player;
    PacketCopy head(1, 6, Bytes().u32(0).u16(0).u16(9).cut(8));
    EXPECT_EQ(player.PacketProcess(head.packet), 1);
    EXPECT_EQ(player.enterTick, 0u);
    EXPECT_EQ(player.homeID, 0u);
    // The name ends with the payload and is terminated.
    PacketCopy cut(1, 6, Bytes().u32(0).u16(0).u16(9).u8(1).u8(0).raw("abc"));
    EXPECT_EQ(player.PacketProcess(cut.packet), 1);
    EXPECT_EQ(player.homeID, 9u);
    EXPECT_STREQ(player.name, "abc");
}

TEST(UserDataTest, KicksBarTheAutomaticReconnect) {
    for (uint8_t cmd : {14, 20, 26}) {
        UserData player;
        player.noReconnect = 0;
        theReconnectModel.SetModelWorked(true);
        PacketCopy kick(1, cmd);
        EXPECT_EQ(player.PacketProcess(kick.packet), 1) << int(cmd);
        EXPECT_EQ(player.noReconnect, 1) << int(cmd);
        EXPECT_FALSE(theReconnectModel.GetModelWorked()) << int(cmd);
    }
}
