#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "RankGroup.h"
#include "RawGameClient.h"
#include "ServerWorldFixture.h"
#include "login/AccountPacket.h"
#include "net/PacketWriter.h"
#include "state/RankCenter.h"

namespace {

using AP = AccountPacket;

// Every board with stamps the client never had: the line's largest answer to a small request.
PacketWriter askEveryBoard() { return PacketWriter(RankCenter::kGroup, RankCenter::CMD_ASK_BOARDS, 4 * RankCenter::kBoards); }

// A world of the entry groups and the leaderboards whose log a test reads.
class BusyLineTest : public ServerWorldFixture<> {
protected:
    void SetUp() override {
        ServerWorldFixture::SetUp();
        world->SetQuiet(false);
        world->SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logLock);
            m_log.push_back(line);
        });
        AddEntryGroups();
        AddGroup<RankGroup>();
        StartWorld();
    }
    bool Logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(m_logLock);
        for (const std::string& line : m_log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex m_logLock;
    std::vector<std::string> m_log;
};

TEST_F(BusyLineTest, AClientThatStopsReadingIsDroppedAndHoldsUpNoOther) {
    const TestStore::Role stalled = AddRole("stalled1", "Stalled");
    const TestStore::Role other = AddRole("walker01", "Walker");
    RawGameClient idle;
    ASSERT_TRUE(idle.Enter(Port(), "stalled1", kPassword, stalled.id));
    idle.StopReading();

    // Far more answers than the limit lets wait, asked for faster than they are written.
    const PacketWriter ask = askEveryBoard();
    const size_t requests = 20 * LineServer::kUnreadLimit / (RankGroup::kRankers * RankCenter::kRowSize);
    for (size_t i = 0; i < requests; ++i)
        if (!idle.SendWithin(ask, 5000)) break;
    EXPECT_TRUE(Line()->Server().WaitForOverflows(1, kWaitMs));
    EXPECT_TRUE(Logged("connection 1 dropped")) << "the drop is logged with the connection";
    bool closed = false;  // the first write after the close may still be taken
    for (int i = 0; i < 100 && !closed; ++i) closed = !idle.SendWithin(ask, kWaitMs);
    EXPECT_TRUE(closed) << "the stalled client's connection is closed";

    // The stalled client's answers filled what the sockets hold long before: a line that
    // waited for it would answer nobody now.
    RawGameClient walker;
    ASSERT_TRUE(walker.Enter(Port(), "walker01", kPassword, other.id));
    ASSERT_TRUE(walker.Send(askEveryBoard()));
    EXPECT_TRUE(walker.WaitCount(RankCenter::kGroup, RankCenter::CMD_STAMPS, 1));
    EXPECT_EQ(Line()->Server().Overflows(), 1);
}

}  // namespace
