/*
 * Drives the client's socket layer over loopback connections made in the test process. Requests go
 * from a PacketListener through the SocketManager's send thread to a FakeGameServer, which records
 * them; scripted bytes come back through the receive side and reach a RecordingListener when a
 * frame runs. Link state is seen at two levels: the socket's own link and state, and the packet
 * center's byLink, which follows when Update runs. The NetTest cases share the global
 * g_packetCenter, so a test that stops it starts it again, and one that changes its greeting puts
 * the default back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetFixture.h"
#include "net/PacketWriter.h"

namespace {

// Only the difference between two calls means anything: the count includes the entries "." and
// ".." and the descriptor opendir itself holds, the same extra three both times. Where /proc
// cannot be opened the result is 0.
int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

// A loopback port that nothing listens on, held bound (and not listening) while the object
// lives: a port closed again at once could be taken by another test's server or connection
// running at the same time.
class ClosedPort {
public:
    ClosedPort() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The address is zeroed and its port never set, so bind lets the kernel choose a free one
        // and getsockname reads it back. If a step fails, m_port stays 0, which the tests check
        // before using the port.
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~ClosedPort() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // The object owns its descriptor; a copy would close it a second time, perhaps after the
    // number had gone to another socket.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    uint16_t Port() const { return m_port; }

private:
    int m_fd;
    uint16_t m_port = 0;
};

// Neighbouring bytes differ, so a lost or shifted byte shows in a comparison. Seed 3 starts at 93,
// reaches 255 at index 162 and goes on from 0.
std::vector<uint8_t> Payload(size_t size, uint8_t seed) {
    std::vector<uint8_t> payload(size);
    for (size_t i = 0; i < size; ++i) payload[i] = uint8_t(seed * 31 + i);
    return payload;
}

}  // namespace

TEST_F(NetTest, GreetingComesFirstThenRequestsAsWritten) {
    PacketListener sender;
    Connect();
    sender.SendCmd(50, 79);
    ASSERT_TRUE(server.WaitForRequests(1));
    // Bytes three and four hold 11, low byte first, the number of zeros after the first ten bytes;
    // 0x32 and 0x4F are the group 50 and the command 79.
    const std::vector<uint8_t> expected = {0x12, 0x34, 0x0B, 0x00, 0, 0, 0, 0, 0x32, 0x4F,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(server.Requests()[0].raw, expected);
    EXPECT_EQ(server.BadGreetings(), 0);
}

TEST_F(NetTest, GreetingIsASetting) {
    FakeGameServer other("QRST");
    ASSERT_TRUE(other.Start());
    g_packetCenter.ConnectServer("127.0.0.1", other.Port());
    ASSERT_TRUE(other.WaitForBadGreetings(1));  // the default letters are refused
    // Both must be down before the next attempt: a connect made while a link is still wanted only
    // becomes a reconnect request.
    ASSERT_TRUE(PumpUntil([] {
        SocketManager& socket = g_packetCenter.Socket();
        return socket.GetLink() == 0 && socket.GetState() <= 0;
    }));

    g_packetCenter.Socket().SetGreeting("QRST");
    g_packetCenter.ConnectServer("127.0.0.1", other.Port());
    EXPECT_TRUE(other.WaitForConnections(1));
    g_packetCenter.Socket().SetGreeting(SocketManager::kDefaultGreeting);
}

TEST_F(NetTest, ScriptedPacketsArriveWholeAndInOrder) {
    RecordingListener recorder;
    Connect();
    std::vector<std::vector<uint8_t>> sent;
    sent.push_back(FakeGameServer::Frame(50, 1, Payload(300, 1)));
    ASSERT_TRUE(server.SendBytes(sent.back(), 1));  // one write per byte
    std::vector<uint8_t> batch;
    for (int i = 0; i < 100; ++i) {
        // The index serves as group, size and seed, so the batch begins with a packet without
        // payload and ends with one of 99 bytes.
        sent.push_back(FakeGameServer::Frame(uint8_t(i), 2, Payload(size_t(i), uint8_t(i))));
        batch.insert(batch.end(), sent.back().begin(), sent.back().end());
    }
    ASSERT_TRUE(server.SendBytes(batch));  // many packets in one write
    sent.push_back(FakeGameServer::Frame(202, 3, Payload(ZPACKET_MAX_DATA, 3)));
    ASSERT_TRUE(server.SendBytes(sent.back(), 4093));  // largest packet, in odd pieces
    // With the single packets before and after the batch, 102 frames are due; the comparison below
    // then checks heads, payloads and order at once.
    ASSERT_TRUE(PumpUntil([&] { return recorder.seen.size() >= sent.size(); }));
    EXPECT_EQ(recorder.seen, sent);
}

TEST_F(NetTest, DroppedConnectionIsNoticedOnceAndStopsDispatch) {
    RecordingListener recorder;
    Connect();
    server.DropClient();
    ASSERT_TRUE(PumpUntil([] { return g_packetCenter.byLink == 0; }));
    EXPECT_LE(g_packetCenter.Socket().GetState(), 0);
    EXPECT_EQ(g_packetCenter.Socket().GetLink(), 0);
    EXPECT_EQ(g_packetCenter.Update(), 1);  // the drop was reported by an earlier frame
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(NetTest, UpdateReportsTheLostConnectionInOneFrame) {
    Connect();
    server.DropClient();
    // This wait must leave Update alone: the socket already knows of the drop while byLink is
    // still 1, and the next Update is the one under test. It returns 0 in the frame that finds the
    // loss and 1 afterwards.
    ASSERT_TRUE(WaitSocketUntil([] { return g_packetCenter.Socket().GetState() <= 0; }));
    EXPECT_EQ(g_packetCenter.byLink, 1);
    EXPECT_EQ(g_packetCenter.Update(), 0);
    EXPECT_EQ(g_packetCenter.byLink, 0);
    EXPECT_EQ(g_packetCenter.Update(), 1);
}

TEST_F(NetTest, RequestsWhileTheLinkIsDownAreDroppedForGood) {
    PacketListener sender;
    sender.SendCmd(50, 1);  // never connected
    Connect();
    server.DropClient();
    ASSERT_TRUE(PumpUntil([] { return g_packetCenter.Socket().GetLink() == 0; }));
    sender.SendCmd(50, 2);  // after the drop
    Connect(2);
    sender.SendCmd(50, 3);
    ASSERT_TRUE(server.WaitForRequests(1));
    // The wait above ends at the first request, so the queue is drained before counting. A request
    // wrongly kept from earlier would have been queued ahead of command 3.
    ASSERT_TRUE(g_packetCenter.Socket().WaitSendIdle(FakeGameServer::kWaitMs));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].cmd, 3);
    EXPECT_EQ(requests[0].connection, 2);
}

TEST_F(NetTest, ConnectFailuresEndIdle) {
    struct Case { const char* what; std::string host; uint16_t port; };
    const ClosedPort closed;
    // A port of 0 here would turn the first case into a repeat of the "no port" one.
    ASSERT_NE(closed.Port(), 0);
    const Case cases[] = {
        {"closed port", "127.0.0.1", closed.Port()},
        {"name starting with a digit is taken as an address", "1nvalid.example", server.Port()},
        {"empty host", "", server.Port()},
        {"no port", "127.0.0.1", 0},
    };
    for (const Case& c : cases) {
        g_packetCenter.ConnectServer(c.host.c_str(), c.port);
        ASSERT_TRUE(PumpUntil([] { return g_packetCenter.Socket().GetState() == 0; })) << c.what;
        EXPECT_EQ(g_packetCenter.Socket().GetLink(), 0) << c.what;
        EXPECT_EQ(g_packetCenter.byLink, 0) << c.what;
        g_packetCenter.Stop();  // back to the initial state for the next case
        g_packetCenter.Start();
    }
    // Two of the cases carry the live server's port, so a bad host that fell back to loopback
    // would be counted here.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(NetTest, HostNamesAreResolved) {
    // Room for the longest dotted address, 15 characters, and its terminator.
    char dotted[16];
    ASSERT_TRUE(ODSocket::DnsParse("localhost", dotted));
    EXPECT_STREQ(dotted, "127.0.0.1");
    g_packetCenter.ConnectServer("localhost", server.Port());
    EXPECT_TRUE(server.WaitForConnections(1));
}

TEST_F(NetTest, ConnectWhileConnectedMovesToTheNewAddress) {
    FakeGameServer second;
    ASSERT_TRUE(second.Start());
    Connect();
    g_packetCenter.ConnectServer("127.0.0.1", second.Port());
    ASSERT_TRUE(second.WaitForConnections(1));
    // Moving must also close the first connection, not just open the second.
    EXPECT_TRUE(server.WaitForLiveClients(0));
    ASSERT_TRUE(PumpUntil([] { return g_packetCenter.Socket().GetState() > 0; }));
    EXPECT_EQ(g_packetCenter.Socket().GetHost(), "127.0.0.1");
    EXPECT_EQ(g_packetCenter.Socket().GetPort(), second.Port());
}

TEST_F(NetTest, ConnectAfterDisconnectIsNotLost) {
    Connect();
    g_packetCenter.DisConnectServer();
    g_packetCenter.ConnectServer("127.0.0.1", server.Port());  // before the old link is gone
    EXPECT_TRUE(server.WaitForConnections(2));
}

TEST_F(NetTest, ARequestSentOnceTheLinkIsUpAfterAReconnectReachesTheNewConnection) {
    PacketListener sender;
    Connect();
    g_packetCenter.DisConnectServer();
    g_packetCenter.ConnectServer("127.0.0.1", server.Port());  // the old connection is not dropped yet
    g_packetCenter.Update();
    // The new connection may already be up; the old one's state never counts as the link.
    EXPECT_TRUE(g_packetCenter.byLink == 0 || !g_packetCenter.Socket().GetReconnect());
    // Waits for byLink and not for the server to see a connection, because a request sent while
    // the link is down is dropped and never resent.
    ASSERT_TRUE(PumpUntil([] { return g_packetCenter.byLink == 1; }));
    sender.SendCmd(50, 79);
    EXPECT_TRUE(server.WaitForRequest(50, 79));
}

TEST_F(NetTest, EveryDescriptorIsClosed) {
    // The server is stopped for both counts so that its own descriptors stay out of them; the
    // closed port's is open in both and cancels out.
    server.Stop();
    const ClosedPort closed;
    ASSERT_NE(closed.Port(), 0);
    int before = OpenDescriptors();
    ASSERT_TRUE(server.Start());
    // A round takes two ways a socket can end, a connection dropped by the peer and a connect that
    // is refused. Three rounds make a leak in either add up.
    for (int i = 1; i <= 3; ++i) {
        Connect(i);
        server.DropClient();
        ASSERT_TRUE(PumpUntil([] { return g_packetCenter.Socket().GetState() <= 0; }));
        g_packetCenter.ConnectServer("127.0.0.1", closed.Port());
        ASSERT_TRUE(PumpUntil([] { return g_packetCenter.Socket().GetState() == 0; }));
    }
    server.Stop();
    // Ends the client's side before the second count, so that nothing it still holds is taken for
    // a leak.
    g_packetCenter.Stop();
    EXPECT_EQ(OpenDescriptors(), before);
    g_packetCenter.Start();
}

TEST(SocketManagerTest, HostTextIsCutTo34Characters) {
    SocketManager socket;
    std::string longHost(60, 'h');
    socket.Connect(longHost.c_str(), 1234);
    EXPECT_EQ(socket.GetHost(), std::string(34, 'h'));
    EXPECT_EQ(socket.GetLink(), 1);  // asked for; no thread runs here
    socket.Connect("other", 1);      // while a connection is wanted: a reconnect request
    EXPECT_EQ(socket.GetReconnect(), 1);
    EXPECT_EQ(socket.GetLink(), 0);
    socket.Connect("third", 2);      // ignored while that request is pending
    EXPECT_EQ(socket.GetHost(), "other");
    EXPECT_EQ(socket.GetPort(), 1);
}

namespace {

// A loopback listener that accepts connections in the kernel but never reads them.
struct DeafServer {
    // Nothing calls accept: the kernel completes the handshake from the listen backlog, so the
    // client counts as linked. As nobody reads, the socket buffers fill and a blocking write then
    // stays blocked.
    DeafServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~DeafServer() { ::close(fd); }
    int fd;
    uint16_t port = 0;
};

}  // namespace

TEST_F(NetTest, FrameThreadNeverWaitsForABlockedWrite) {
    DeafServer deaf;
    g_packetCenter.ConnectServer("127.0.0.1", deaf.port);
    ASSERT_TRUE(PumpUntil([] { return Linked(); }));
    PacketWriter big(50, 1, uint16_t(ZPACKET_MAX_DATA));
    PacketListener sender;
    // Far more than the loopback buffers hold: the send thread ends up blocked in a write
    // while every one of these calls still returns at once.
    for (int i = 0; i < 400; ++i) sender.SendPacket(big.Packet());
    EXPECT_EQ(g_packetCenter.Update(), 1);
    // Shows that the writer really is stuck; if the queue had drained, the quick calls above would
    // prove nothing.
    EXPECT_FALSE(g_packetCenter.Socket().WaitSendIdle(50));
    sender.SendCmd(50, 79);
    g_packetCenter.Stop();  // shuts the blocked write down and joins both threads
    g_packetCenter.Start();
}

TEST_F(NetTest, RequestsQueuedForADroppedConnectionNeverReachTheNextOne) {
    DeafServer deaf;
    g_packetCenter.ConnectServer("127.0.0.1", deaf.port);
    ASSERT_TRUE(PumpUntil([] { return Linked(); }));
    PacketWriter big(50, 1, uint16_t(ZPACKET_MAX_DATA));
    PacketListener sender;
    for (int i = 0; i < 400; ++i) sender.SendPacket(big.Packet());  // the send thread blocks
    for (int i = 0; i < 20000; ++i) sender.SendCmd(50, 2);           // and these wait behind it
    // Connects without a Stop first, so the change of connection itself has to break the blocked
    // write and discard what is queued behind it.
    g_packetCenter.ConnectServer("127.0.0.1", server.Port());
    ASSERT_TRUE(server.WaitForConnections(1));
    ASSERT_TRUE(PumpUntil([] { return Linked(); }));
    ASSERT_TRUE(g_packetCenter.Socket().WaitSendIdle(FakeGameServer::kWaitMs));
    // Sent last as a marker: the stream keeps its order, so any leftover request would have
    // arrived before this one and raised the count below.
    sender.SendCmd(50, 79);
    ASSERT_TRUE(server.WaitForRequest(50, 79));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);  // only what was asked on the new connection
    EXPECT_EQ(requests[0].cmd, 79);
}

TEST(ODSocketTest, WritingToAClosedConnectionFailsWithoutASignal) {
    FakeGameServer server;
    ASSERT_TRUE(server.Start());
    ODSocket socket;
    ASSERT_TRUE(socket.Create(2, 1, 0));
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.Port()));
    ASSERT_EQ(socket.Send(SocketManager::kDefaultGreeting, 4, 0), 4);
    ASSERT_TRUE(server.WaitForConnections(1));
    server.DropClient();
    // The peer must be gone before the first write, or the chunks could go to a live connection.
    ASSERT_TRUE(server.WaitForLiveClients(0));
    std::vector<uint8_t> chunk(65536, 1);
    int result = 0;
    // The first sends may still succeed, since the kernel takes bytes until the peer's reset
    // arrives. The loop ends at the first failure and gives up after 64 chunks, 4 MiB.
    for (int i = 0; i < 64 && result >= 0; ++i) result = socket.Send(chunk.data(), int(chunk.size()), 0);
    EXPECT_EQ(result, -1);  // and the process is still here: no SIGPIPE
}
