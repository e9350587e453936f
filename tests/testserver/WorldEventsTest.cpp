#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ActivityGroup.h"
#include "BroadcastGroup.h"
#include "RawGameClient.h"
#include "ServerWorldFixture.h"
#include "net/PacketReader.h"
#include "engine/base/FileUtils.h"
#include "state/ChatPacket.h"
#include "state/GameActivityCenter.h"
#include "state/PlayerPacket.h"
#include "state/WorldTestCenter.h"
#include "support/TestClock.h"

namespace {

using WT = WorldTestCenter;
using GA = GameActivityCenter;
namespace CP = ChatPacket;
namespace PP = PlayerPacket;
using Packet = RawGameClient::Packet;

constexpr uint8_t kQuiz = 2, kWheel = 5;  // the quiz and the lucky wheel of the client's table
// GBK: "活动尚未开始".
const char kNotStarted[] = "\xbb\xee\xb6\xaf\xc9\xd0\xce\xb4\xbf\xaa\xca\xbc";
// Saturday 2026-12-26, 20:30 UTC: the siege and the patrol run, the quiz (12:30) does not.
constexpr uint64_t kSaturdayEvening = 1798317000ull;

std::vector<uint8_t> u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

bool is(const Packet& p, uint8_t group, uint8_t cmd) { return p.group == group && p.cmd == cmd; }

// The world's events: the quiz a keeper runs and the all-day wheel, joined from the activity
// list, and the broadcasts every few seconds.
class WorldEventsTest : public ServerWorldFixture<> {
protected:
    void SetUp() override {
        ServerWorldFixture::SetUp();
        // The activity table of the shipped tree.
        m_root = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_ASSETS);
        AddEntryGroups();
        AddGroup<ActivityGroup>();
    }
    // Everything the entry sent has come: the line answers a connection in order, and the
    // activity list's answer comes after it.
    void EnterSettled(RawGameClient& client, const char* account, const TestStore::Role& role) {
        ASSERT_TRUE(client.Enter(Port(), account, kPassword, role.id));
        ASSERT_TRUE(client.Send(GA::kGroup, GA::CMD_ASK_LIST, std::vector<uint8_t>(4, 0)));
        ASSERT_TRUE(client.WaitCount(GA::kGroup, GA::CMD_OPEN_LIST, 1));
    }
    void TearDown() override {
        raw.Close();
        ServerWorldFixture::TearDown();
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
    }
    size_t Count(RawGameClient& client, uint8_t group, uint8_t cmd) { return client.ReceivedOf(group, cmd).size(); }

    TestClock clock{kSaturdayEvening * 1000u};
    RawGameClient raw;

private:
    std::string m_root;
};

TEST_F(WorldEventsTest, JoiningTheRunningQuizAsksItsQuestionsAndEndsInTheRanking) {
    world->SetQuizRunning(true);
    StartWorld();
    const TestStore::Role knight = AddRole("knight01", "Knight", 30);
    EnterSettled(raw, "knight01", knight);
    // Entry invites to it with what runs by the clock: Saturday evening's siege and patrol.
    const std::vector<Packet> invited = raw.ReceivedOf(GA::kGroup, GA::CMD_STARTED);
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(invited[0].payload, (std::vector<uint8_t>{4, 0, 0, 0, 1, 0, kQuiz, 0, 4, 0, kWheel, 0}));
    // And announces the quiz, which the role joins.
    const std::vector<Packet> notices = raw.ReceivedOf(GA::kGroup, GA::CMD_NOTICE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].payload, (std::vector<uint8_t>{kQuiz, 0}));
    ASSERT_TRUE(raw.Send(GA::kGroup, GA::CMD_ENTER, u32(kQuiz)));
    ASSERT_TRUE(raw.WaitCount(WT::kGroup, WT::CMD_QUESTION, 1));
    const std::vector<Packet> started = raw.ReceivedOf(WT::kGroup, WT::CMD_STARTED);
    ASSERT_EQ(started.size(), 1u);
    PacketReader result(started[0].payload.data(), started[0].payload.size());
    EXPECT_EQ(result.I32(0), int32_t(WT::START_OK));
    const std::vector<Packet> first = raw.ReceivedOf(WT::kGroup, WT::CMD_QUESTION);
    PacketReader question(first[0].payload.data(), first[0].payload.size());
    EXPECT_EQ(question.I32(WT::kQIndex), 0);
    // Every answer the next question, the last the ranking.
    // Slot A holds the right answer of the first question only: one right, 10 points.
    for (int i = 0; i < ActivityGroup::kQuestions; ++i)
        ASSERT_TRUE(raw.Send(WT::kGroup, WT::CMD_ANSWER, {uint8_t(0)}));
    ASSERT_TRUE(raw.WaitCount(WT::kGroup, WT::CMD_RANKING, 1));
    // The questions, then the final standing: second of four, behind the rival of 20 and
    // ahead of the one of 10 (the role first among equals).
    const std::vector<Packet> standings = raw.ReceivedOf(WT::kGroup, WT::CMD_QUESTION);
    ASSERT_EQ(standings.size(), size_t(ActivityGroup::kQuestions + 1));
    PacketReader last(standings.back().payload.data(), standings.back().payload.size());
    EXPECT_EQ(last.U8(WT::kQFinished), 1);
    EXPECT_EQ(last.I32(WT::kQScore), 10);
    EXPECT_EQ(last.I32(WT::kQRight), 1);
    EXPECT_EQ(last.I32(WT::kQRank), 2);
    const std::vector<Packet> rankings = raw.ReceivedOf(WT::kGroup, WT::CMD_RANKING);
    PacketReader ranking(rankings[0].payload.data(), rankings[0].payload.size());
    EXPECT_EQ(ranking.I32(0), 4);
    EXPECT_EQ(ranking.I32(WT::kRankScores), 20);
    EXPECT_EQ(ranking.Text(WT::kRankNames + WT::kNameWidth, WT::kNameWidth), "Knight");
    EXPECT_EQ(ranking.I32(WT::kRankScores + 4), 10);
    EXPECT_EQ(ranking.I32(WT::kRankScores + 8), 10);
}

TEST_F(WorldEventsTest, TheRunningQuizIsAnnouncedFromItsLowestLevelOn) {
    world->SetQuizRunning(true);
    StartWorld();
    const struct {
        const char* account;
        uint8_t level;
        size_t notices;
    } cases[] = {{"page01", 14, 0}, {"squire01", 15, 1}, {"rider01", 16, 1}};
    for (const auto& c : cases) {
        const TestStore::Role role = AddRole(c.account, c.account, c.level);
        RawGameClient client;
        EnterSettled(client, c.account, role);
        EXPECT_EQ(Count(client, GA::kGroup, GA::CMD_NOTICE), c.notices) << int(c.level);
        client.Close();
    }
}

TEST_F(WorldEventsTest, OutsideItsHourTheQuizIsNotStartedWhileTheWheelOpensAllDay) {
    StartWorld();
    const TestStore::Role knight = AddRole("knight01", "Knight", 30);
    EnterSettled(raw, "knight01", knight);
    EXPECT_EQ(raw.ReceivedOf(GA::kGroup, GA::CMD_STARTED)[0].payload,
              (std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 4, 0, kWheel, 0}));
    EXPECT_EQ(Count(raw, GA::kGroup, GA::CMD_NOTICE), 0u);
    const size_t tipsBefore = Count(raw, PP::kGroup, PP::CMD_TIP);
    ASSERT_TRUE(raw.Send(GA::kGroup, GA::CMD_ENTER, u32(kQuiz)));
    // Unasked, an answer is no quiz's: nothing follows it.
    ASSERT_TRUE(raw.Send(WT::kGroup, WT::CMD_ANSWER, {uint8_t(0)}));
    ASSERT_TRUE(raw.Send(GA::kGroup, GA::CMD_ENTER, u32(kWheel)));
    // The wheel's join is told after its window opens: both joins' tips have come then.
    ASSERT_TRUE(raw.WaitCount(PP::kGroup, PP::CMD_TIP, tipsBefore + 2));
    ASSERT_TRUE(raw.WaitCount(GA::kGroup, GA::CMD_WHEEL, 1));
    EXPECT_EQ(Count(raw, WT::kGroup, WT::CMD_STARTED), 0u);
    EXPECT_EQ(Count(raw, WT::kGroup, WT::CMD_QUESTION), 0u);
    EXPECT_EQ(Count(raw, WT::kGroup, WT::CMD_RANKING), 0u);
    std::vector<std::string> tips;
    for (const Packet& p : raw.ReceivedOf(PP::kGroup, PP::CMD_TIP)) {
        PacketReader in(p.payload.data(), p.payload.size());
        tips.push_back(in.TailText(0));
    }
    ASSERT_GE(tips.size(), 2u);
    EXPECT_EQ(tips[tips.size() - 2], kNotStarted);
}

TEST_F(WorldEventsTest, EveryRoleInTheGameHearsTheWarMessageThenTheNoticeEachPeriod) {
    AddGroup<BroadcastGroup>(world->Roster(), 1);
    StartWorld();
    const TestStore::Role knight = AddRole("knight01", "Knight", 30);
    const TestStore::Role rider = AddRole("rider01", "Rider", 30);
    RawGameClient second;
    ASSERT_TRUE(raw.Enter(Port(), "knight01", kPassword, knight.id));
    ASSERT_TRUE(second.Enter(Port(), "rider01", kPassword, rider.id));
    const auto broadcast = [](const Packet& p) {
        if (!is(p, CP::kGroup, CP::CMD_SYSTEM)) return false;
        PacketReader in(p.payload.data(), p.payload.size());
        return in.TailText(CP::kSysText) == BroadcastGroup::kNotice || in.TailText(CP::kSysText) == BroadcastGroup::kWar;
    };
    // Two periods' worth each: the broadcast repeats.
    for (RawGameClient* client : {&raw, &second}) {
        ASSERT_TRUE(client->WaitMatches(broadcast, 4));
        std::vector<std::pair<int, std::string>> heard;
        for (const Packet& p : client->Received()) {
            if (!broadcast(p)) continue;
            PacketReader in(p.payload.data(), p.payload.size());
            heard.push_back({in.U8(CP::kSysKind), in.TailText(CP::kSysText)});
            EXPECT_EQ(in.I32(CP::kSysRepeat), 1);
        }
        ASSERT_GE(heard.size(), 4u);
        for (size_t i = 0; i < 4; i += 2) {
            EXPECT_EQ(heard[i], std::make_pair(int(BroadcastGroup::kWarKind), std::string(BroadcastGroup::kWar)));
            EXPECT_EQ(heard[i + 1], std::make_pair(int(BroadcastGroup::kNoticeKind), std::string(BroadcastGroup::kNotice)));
        }
    }
    second.Close();
}

TEST(BroadcastPeriodTest, WholeSecondsFromOneToAnHour) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"3599", true}, {"3600", true}, {"3601", false},
                 {"-1", false}, {"", false}, {"5s", false}, {"1.5", false}};
    for (const auto& c : cases) {
        int seconds = -7;
        EXPECT_EQ(BroadcastGroup::ParseSeconds(c.text, &seconds), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(seconds, std::atoi(c.text)) << c.text;
        else EXPECT_EQ(seconds, -7) << c.text;
    }
}

} // namespace
