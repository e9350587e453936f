#include <ctime>
#include <vector>

#include "RealPlayers.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/GameAwardConfig.h"
#include "net/PacketCenter.h"
#include "state/AwardPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/GameActivityCenter.h"
#include "state/MounthAwardCenter.h"
#include "support/WaitFor.h"

namespace {

namespace AP = AwardPacket;
namespace PP = PlayerPacket;
using Bytes = std::vector<uint8_t>;

Bytes flagBytes(uint16_t id, uint32_t value) {
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

std::vector<Bytes> flagsOf(RawGameClient& client, uint16_t id) {
    std::vector<Bytes> out;
    for (const RawGameClient::Packet& p : client.ReceivedOf(PP::kGroup, PP::CMD_ONE_FLAG))
        if (p.payload.size() >= 2 && uint16_t(p.payload[0] | p.payload[1] << 8) == id) out.push_back(p.payload);
    return out;
}

// The online state (205/0): the gifts claimed today and the seconds counted towards the next.
Bytes onlineState(uint8_t step, uint32_t seconds) {
    return {step, uint8_t(seconds), uint8_t(seconds >> 8), uint8_t(seconds >> 16), uint8_t(seconds >> 24)};
}

Bytes lastOnline(RawGameClient& client) {
    const std::vector<RawGameClient::Packet> states = client.ReceivedOf(AP::kGroup, AP::CMD_ONLINE_STATE);
    return states.empty() ? Bytes() : states.back().payload;
}

}  // namespace

class RealRewardTest : public RealPlayers {};

TEST_F(RealRewardTest, TodaysSignInIsClaimedOnceAndStaysClaimedAcrossEntries) {
    EnterRaw(riderRaw, "rider01", rider);
    RawGameClient::Packet month;
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(AP::kGroup, AP::CMD_MONTH), &month));
    PacketReader in(month.payload.data(), month.payload.size());
    const uint32_t today = 1u << (in.U32(12) - 1);
    EXPECT_EQ(flagsOf(riderRaw, AP::kFlagSigned), std::vector<Bytes>{flagBytes(AP::kFlagSigned, 0)});

    ASSERT_TRUE(riderRaw.Send(AP::kGroup, AP::CMD_SIGN, {1}));
    ASSERT_TRUE(riderRaw.WaitPacket([&](const RawGameClient::Packet& p) {
        return p.group == PP::kGroup && p.cmd == PP::CMD_ONE_FLAG && p.payload == flagBytes(AP::kFlagSigned, today);
    }));
    // Back in the game, the day is still signed and a second sign-in gets nothing.
    LeaveRaw(riderRaw, rider);
    EnterRaw(riderRaw, "rider01", rider);
    EXPECT_EQ(flagsOf(riderRaw, AP::kFlagSigned), std::vector<Bytes>{flagBytes(AP::kFlagSigned, today)});
    ASSERT_TRUE(riderRaw.Send(AP::kGroup, AP::CMD_SIGN, {1}));
    Settled(riderRaw);
    EXPECT_EQ(flagsOf(riderRaw, AP::kFlagSigned).size(), 1u);
}

// The entry's reminder is decided when the started activities come, from the day and its
// sign-in as they stand then: an unsigned day reminds of the sign-in, and once it is signed,
// entering again in the same client (which keeps the last entry's day) does not.
TEST_F(RealRewardTest, TheEntrysReminderFollowsTodaysSignInAtEveryEntryOfOneClient) {
    // A value no entry leaves: the started activities' arrival replaces it.
    constexpr uint8_t kUndecided = 0xFF;
    GameActivityCenter* activities = pChar->activityCenter;
    activities->byWarn = kUndecided;
    EnterWalker();
    ASSERT_TRUE(Frames([&] { return activities->byWarn != kUndecided; }));
    EXPECT_EQ(activities->byWarn, GameActivityCenter::WARN_SIGN);
    const int today = pChar->monthAward->nToday;
    ASSERT_GE(today, 1);
    pChar->monthAward->RequestSign(true);
    ASSERT_TRUE(Frames([&] { return (pChar->flagCenter->GetFlag(AP::kFlagSigned) >> (today - 1)) & 1; }));

    g_packetCenter.DisConnectServer();
    pChar->InitData();
    ASSERT_TRUE(waitFor([&] { return !world->Roster().Find(walker.id, nullptr); }, kWaitMs));
    activities->byWarn = kUndecided;
    EnterWalker();
    ASSERT_TRUE(Frames([&] { return activities->byWarn != kUndecided; }));
    EXPECT_EQ(pChar->monthAward->CheckTodaySign(), 0);
    EXPECT_NE(activities->byWarn, GameActivityCenter::WARN_SIGN);
}

// Online gifts count the day's time in the game over every entry, on the server's clock: time
// away does not count, a new day starts again.
TEST_F(RealRewardTest, TheDaysOnlineTimeCountsOnAcrossEntries) {
    GameAwardConfig gifts;
    gifts.LoadFile("cfg/GameAwardCfg.txt");
    ASSERT_GT(gifts.pListOnline->nCount, 0);
    const uint32_t first = uint32_t(static_cast<OnlineAward*>(gifts.pListOnline->pItems[0])->minutes) * 60u;
    ASSERT_GT(first, 60u);
    auto again = [&] {
        LeaveRaw(riderRaw, rider);
        EnterRaw(riderRaw, "rider01", rider);
    };
    // From a local noon, so that no midnight falls within the first hours.
    const time_t start = time_t(xnGetSecCount());
    struct tm local;
    localtime_r(&start, &local);
    const int since = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    clock.advanceMs(uint32_t((12 * 3600 - since + 86400) % 86400) * 1000u);
    EnterRaw(riderRaw, "rider01", rider);
    EXPECT_EQ(lastOnline(riderRaw), onlineState(0, 0));

    clock.advanceMs((first - 60) * 1000);
    again();
    EXPECT_EQ(lastOnline(riderRaw), onlineState(0, first - 60));
    // One second short the gift is refused; at its time it is paid and the next counts from 0.
    clock.advanceMs(59 * 1000);
    ASSERT_TRUE(riderRaw.Send(AP::kGroup, AP::CMD_ONLINE_GIFT, {0}));
    Settled(riderRaw);
    EXPECT_EQ(riderRaw.ReceivedOf(AP::kGroup, AP::CMD_ONLINE_STATE).size(), 1u);
    clock.advanceMs(1000);
    ASSERT_TRUE(riderRaw.Send(AP::kGroup, AP::CMD_ONLINE_GIFT, {0}));
    ASSERT_TRUE(riderRaw.WaitCount(AP::kGroup, AP::CMD_ONLINE_STATE, 2));
    EXPECT_EQ(lastOnline(riderRaw), onlineState(1, 0));

    // Away for an hour: nothing counted; the claimed gift stays claimed.
    clock.advanceMs(10 * 1000);
    LeaveRaw(riderRaw, rider);
    clock.advanceMs(3600 * 1000);
    EnterRaw(riderRaw, "rider01", rider);
    EXPECT_EQ(lastOnline(riderRaw), onlineState(1, 10));
    // Away until the next day: it starts from the first gift.
    LeaveRaw(riderRaw, rider);
    clock.advanceMs(86400u * 1000u);
    EnterRaw(riderRaw, "rider01", rider);
    EXPECT_EQ(lastOnline(riderRaw), onlineState(0, 0));
    // In the game across midnight: the new day counts from its midnight.
    clock.advanceMs(86400u * 1000u);
    again();
    const time_t now = time_t(xnGetSecCount());
    localtime_r(&now, &local);
    EXPECT_EQ(lastOnline(riderRaw), onlineState(0, uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec)));
}
