#include <string>
#include <vector>

#include "RealPlayers.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/GameActivityCfg.h"
#include "engine/base/Clock.h"
#include "state/ClientFlagCenter.h"
#include "state/GameActivityCenter.h"

namespace {

namespace PP = PlayerPacket;
using GA = GameActivityCenter;
using Bytes = std::vector<uint8_t>;

// GBK: "你已报名参加", "等级不符合要求", "活动尚未开始", "今日参加次数已满"; the siege 守城战 and
// the patrol 野外巡逻 of the client's table.
const std::string kJoined = "\xc4\xe3\xd2\xd1\xb1\xa8\xc3\xfb\xb2\xce\xbc\xd3";
const char kWrongLevel[] = "\xb5\xc8\xbc\xb6\xb2\xbb\xb7\xfb\xba\xcf\xd2\xaa\xc7\xf3";
const char kNotStarted[] = "\xbb\xee\xb6\xaf\xc9\xd0\xce\xb4\xbf\xaa\xca\xbc";
const char kNoJoinsLeft[] = "\xbd\xf1\xc8\xd5\xb2\xce\xbc\xd3\xb4\xce\xca\xfd\xd2\xd1\xc2\xfa";
const char kSiege[] = "\xca\xd8\xb3\xc7\xd5\xbd";
const char kPatrol[] = "\xd2\xb0\xcd\xe2\xd1\xb2\xc2\xdf";
constexpr uint16_t kPatrolFlag = 60;
constexpr int kPatrolMax = 3;

// Saturday 2026-12-26, 20:30 UTC: the siege (weekends 20:00-21:00) runs, the quiz (12:30)
// does not, the patrol runs all day.
constexpr uint64_t kSaturdayEvening = 1798317000ull;

Bytes u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

Bytes enter(uint32_t id) { return u32(id); }

uint16_t idAt(const xnList* list, int i) { return uint16_t(static_cast<const GameActivity*>(list->pItems[i])->nID); }

}  // namespace

class RealActivityTest : public RealPlayers {
protected:
    void SetUp() override {
        RealPlayers::SetUp();
        table.LoadFile("cfg/GameActivityCfg.txt");
        knight = AddRole("knight01", "Knight", 35, 2);
        ToTime(kSaturdayEvening);
    }
    // The test clock moves to that wall time (seconds since the epoch).
    static void ToTime(uint64_t seconds) {
        engine::Clock::advanceMicros(seconds * 1000000u - engine::Clock::nowMicros());
    }
    // The tips the client got since `from`.
    std::vector<std::string> TipsSince(size_t from) {
        const std::vector<std::string> all = Tips(knightRaw);
        return std::vector<std::string>(all.begin() + long(from), all.end());
    }
    Bytes PatrolFlag(int32_t count) {
        Bytes p = {uint8_t(kPatrolFlag), uint8_t(kPatrolFlag >> 8)};
        const Bytes v = u32(uint32_t(count));
        p.insert(p.end(), v.begin(), v.end());
        return p;
    }

    void TearDown() override {
        knightRaw.Close();
        RealPlayers::TearDown();
    }

    GameActivityCfg table;
    TestStore::Role knight;
    RawGameClient knightRaw;
};

TEST_F(RealActivityTest, TheListsFollowTheClockAndJoiningChecksLevelWindowAndTheDaysCount) {
    EnterWalker();
    EnterRaw(knightRaw, "knight01", knight);
    // Entry invites to what runs now, in the table's order: the siege, the patrol and the
    // all-day wheel.
    RawGameClient::Packet started;
    ASSERT_TRUE(knightRaw.WaitPacket(Packet(GA::kGroup, GA::CMD_STARTED), &started));
    EXPECT_EQ(started.payload, (Bytes{3, 0, 0, 0, 1, 0, 4, 0, 5, 0}));
    ASSERT_TRUE(Frames([] { return pChar->activityCenter->pListStarted->nCount == 3; }));
    // The open list of the real client holds today's activities of its country.
    pChar->activityCenter->RequestForInfo();
    ASSERT_TRUE(Frames([] { return pChar->activityCenter->pListOpen->nCount == 5; }));
    for (int i = 0; i < 5; i++) EXPECT_EQ(idAt(pChar->activityCenter->pListOpen, i), i + 1);
    EXPECT_EQ(pChar->activityCenter->dwListStamp, xnGetSecCount() / 86400u + 1u);

    // Rider (level 25) is below the siege's 30; Knight joins it; the quiz is not on at 20:30.
    EnterRaw(riderRaw, "rider01", rider);
    const size_t riderTips = Tips(riderRaw).size();
    ASSERT_TRUE(riderRaw.Send(GA::kGroup, GA::CMD_ENTER, enter(1)));
    Settled(riderRaw);
    const std::vector<std::string> refused = Tips(riderRaw);
    EXPECT_EQ(std::vector<std::string>(refused.begin() + long(riderTips), refused.end()), std::vector<std::string>{kWrongLevel});
    size_t tips = Tips(knightRaw).size();
    ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ENTER, enter(1)));
    ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ENTER, enter(2)));
    Settled(knightRaw);
    EXPECT_EQ(TipsSince(tips), (std::vector<std::string>{kJoined + kSiege, kNotStarted}));

    // The patrol counts three joins a day in its flag; a fourth is refused.
    tips = Tips(knightRaw).size();
    for (int i = 0; i <= kPatrolMax; i++) ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ENTER, enter(4)));
    Settled(knightRaw);
    EXPECT_EQ(TipsSince(tips), (std::vector<std::string>{kJoined + kPatrol, kJoined + kPatrol, kJoined + kPatrol, kNoJoinsLeft}));
    std::vector<Bytes> flags;
    for (const RawGameClient::Packet& p : knightRaw.ReceivedOf(PP::kGroup, PP::CMD_ONE_FLAG))
        if (p.payload.size() >= 2 && p.payload[0] == kPatrolFlag && p.payload[1] == 0) flags.push_back(p.payload);
    EXPECT_EQ(flags, (std::vector<Bytes>{PatrolFlag(1), PatrolFlag(2), PatrolFlag(3)}));

    // The next day counts afresh, and a list of yesterday's stamp is replaced by Sunday's.
    ToTime(kSaturdayEvening + 86400);
    ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ENTER, enter(4)));
    EXPECT_TRUE(knightRaw.WaitPacket(Packet(PP::kGroup, PP::CMD_ONE_FLAG, [&](PacketReader& in) {
        return in.U16(0) == kPatrolFlag && in.U32(2) == 1;
    })));
    ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ASK_LIST, u32(xnGetSecCount() / 86400u)));
    RawGameClient::Packet list;
    EXPECT_TRUE(knightRaw.WaitPacket(Packet(GA::kGroup, GA::CMD_OPEN_LIST, [&](PacketReader& in) {
        return in.U32(1) == xnGetSecCount() / 86400u + 1u;
    }), &list));
    // A short join is dropped.
    ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ENTER, Bytes{4, 0, 0}));
    tips = Tips(knightRaw).size();
    Settled(knightRaw);
    EXPECT_EQ(Tips(knightRaw).size(), tips);
}

TEST_F(RealActivityTest, OnAWeekdayMorningOnlyThePatrolRunsAndTheSiegeIsNotListed) {
    ToTime(kSaturdayEvening + 2 * 86400 - 10 * 3600);  // Monday 10:30
    EnterRaw(knightRaw, "knight01", knight);
    RawGameClient::Packet started;
    ASSERT_TRUE(knightRaw.WaitPacket(Packet(GA::kGroup, GA::CMD_STARTED), &started));
    EXPECT_EQ(started.payload, (Bytes{2, 0, 0, 0, 4, 0, 5, 0}));
    ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ASK_LIST, u32(0)));
    RawGameClient::Packet list;
    ASSERT_TRUE(knightRaw.WaitPacket(Packet(GA::kGroup, GA::CMD_OPEN_LIST), &list));
    PacketReader in(list.payload.data(), list.payload.size());
    ASSERT_EQ(in.U32(5), 4u);
    EXPECT_EQ(in.U16(GA::kListHead), 2);
    EXPECT_EQ(in.U16(GA::kListHead + 2), 3);
    EXPECT_EQ(in.U16(GA::kListHead + 4), 4);
    EXPECT_EQ(in.U16(GA::kListHead + 6), 5);
    const size_t tips = Tips(knightRaw).size();
    ASSERT_TRUE(knightRaw.Send(GA::kGroup, GA::CMD_ENTER, enter(1)));
    Settled(knightRaw);
    EXPECT_EQ(TipsSince(tips), std::vector<std::string>{kNotStarted});
}
