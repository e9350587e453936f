#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "LineServer.h"
#include "RawGameClient.h"
#include "ServerWorld.h"
#include "ServerWorldFixture.h"

namespace {

constexpr uint8_t kEchoGroup = 249, kHeld = 1, kQuick = 2;

// Answers every request of its group with the same command and payload.
class EchoGroup : public ProtocolGroup {
public:
    uint8_t Group() const override { return kEchoGroup; }
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) override {
        line.Send(session, r.group, r.cmd, r.payload);
        return Answer::Handled;
    }
};

class AnswerDelayTest : public ServerWorldFixture<> {
protected:
    void Start(int ms) {
        AddGroup<EchoGroup>();
        world->SetAnswerDelay({kEchoGroup, kHeld, ms});
        StartWorld();
        Line()->Server().KeepSent(kEchoGroup, kHeld);
        Line()->Server().KeepSent(kEchoGroup, kQuick);
    }
    size_t SentOf(uint8_t cmd) {
        size_t n = 0;
        for (const FakeGameServer::Request& s : Line()->Server().Sent()) n += s.group == kEchoGroup && s.cmd == cmd;
        return n;
    }
};

// The chosen request is answered after its delay, and what the connection sent after it is
// answered after it, in order.
TEST_F(AnswerDelayTest, TheHeldAnswerComesAndTheRequestsBehindItFollowInOrder) {
    Start(20);
    RawGameClient client;
    ASSERT_TRUE(client.Connect(Port()));
    ASSERT_TRUE(client.Send(kEchoGroup, kHeld, {1}));
    ASSERT_TRUE(client.Send(kEchoGroup, kQuick, {2}));
    ASSERT_TRUE(client.Send(kEchoGroup, kHeld, {3}));
    ASSERT_TRUE(client.WaitMatches([](const RawGameClient::Packet& p) { return p.group == kEchoGroup; }, 3));
    std::vector<std::vector<uint8_t>> order;
    for (const RawGameClient::Packet& p : client.Received())
        if (p.group == kEchoGroup) order.push_back({p.cmd, p.payload.at(0)});
    EXPECT_EQ(order, (std::vector<std::vector<uint8_t>>{{kHeld, 1}, {kQuick, 2}, {kHeld, 3}}));
}

// While the answer is held, another connection is answered at once and the held
// connection's later request still waits; stopping the world does not wait for the delay.
TEST_F(AnswerDelayTest, AHeldAnswerHoldsOnlyItsConnectionAndEndsWithTheWorld) {
    Start(ServerWorld::kMaxAnswerDelayMs);
    RawGameClient slow, other;
    ASSERT_TRUE(slow.Connect(Port()));
    ASSERT_TRUE(slow.Send(kEchoGroup, kHeld, {1}));
    ASSERT_TRUE(slow.Send(kEchoGroup, kQuick, {2}));
    ASSERT_TRUE(Line()->Server().WaitForRequest(kEchoGroup, kQuick, 1));
    ASSERT_TRUE(other.Connect(Port()));
    ASSERT_TRUE(other.Send(kEchoGroup, kQuick, {3}));
    ASSERT_TRUE(other.WaitCount(kEchoGroup, kQuick, 1));
    // The line read the slow connection's two requests before the other's: had it answered
    // them, they would have gone out first.
    EXPECT_EQ(SentOf(kHeld), 0u);
    EXPECT_EQ(SentOf(kQuick), 1u);
    StopWorld();
}

TEST(AnswerDelayParse, GroupCommandAndMillisecondsWithinTheirBounds) {
    struct Case {
        const char* text;
        bool read;
        int group, cmd, ms;
    } cases[] = {
        {"50/33:2500", true, 50, 33, 2500},
        {"0/0:1", true, 0, 0, 1},
        {"255/255:60000", true, 255, 255, 60000},
        {"50/33:0", false, 0, 0, 0},
        {"50/33:60001", false, 0, 0, 0},
        {"256/33:10", false, 0, 0, 0},
        {"50/256:10", false, 0, 0, 0},
        {"-1/33:10", false, 0, 0, 0},
        {"50:33:10", false, 0, 0, 0},
        {"50/33", false, 0, 0, 0},
        {"50/33:", false, 0, 0, 0},
        {"50/33:10ms", false, 0, 0, 0},
        {"/33:10", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ServerWorld::AnswerDelay d;
        EXPECT_EQ(ServerWorld::ParseAnswerDelay(c.text, &d), c.read) << c.text;
        EXPECT_EQ(int(d.group), c.group) << c.text;
        EXPECT_EQ(int(d.cmd), c.cmd) << c.text;
        EXPECT_EQ(d.ms, c.ms) << c.text;
    }
    EXPECT_FALSE(ServerWorld::ParseAnswerDelay(nullptr, nullptr));
}

}  // namespace
