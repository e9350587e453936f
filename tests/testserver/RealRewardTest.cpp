#include <vector>

#include "RealPlayers.h"
#include "state/AwardPacket.h"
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
    riderRaw.Close();
    ASSERT_TRUE(waitFor([&] { return !world->Roster().Find(rider.id, nullptr); }, kWaitMs));
    EnterRaw(riderRaw, "rider01", rider);
    EXPECT_EQ(flagsOf(riderRaw, AP::kFlagSigned), std::vector<Bytes>{flagBytes(AP::kFlagSigned, today)});
    ASSERT_TRUE(riderRaw.Send(AP::kGroup, AP::CMD_SIGN, {1}));
    Settled(riderRaw);
    EXPECT_EQ(flagsOf(riderRaw, AP::kFlagSigned).size(), 1u);
}
