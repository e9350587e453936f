#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RankGroup.h"
#include "RawGameClient.h"
#include "ServerWorldFixture.h"
#include "login/AccountPacket.h"
#include "net/PacketWriter.h"
#include "net/SocketManager.h"
#include "net/ZPacket.h"
#include "state/RankCenter.h"

namespace {

using AP = AccountPacket;

// Every board with stamps the client never had: the line's largest answer to a small request.
PacketWriter askEveryBoard() { return PacketWriter(RankCenter::kGroup, RankCenter::CMD_ASK_BOARDS, 4 * RankCenter::kBoards); }

// Waits until every socket's handshake is done (it is writable), within the wait.
bool allConnected(const std::vector<int>& fds, int timeoutMs) {
    std::vector<bool> done(fds.size(), false);
    size_t left = fds.size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (left > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::vector<pollfd> waiting;
        std::vector<size_t> which;
        for (size_t i = 0; i < fds.size(); ++i)
            if (!done[i]) {
                waiting.push_back({fds[i], POLLOUT, 0});
                which.push_back(i);
            }
        const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
        if (::poll(waiting.data(), waiting.size(), ms) < 0 && errno != EINTR) return false;
        for (size_t k = 0; k < waiting.size(); ++k) {
            if (!(waiting[k].revents & (POLLOUT | POLLERR | POLLHUP))) continue;
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(waiting[k].fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return false;
            done[which[k]] = true;
            --left;
        }
    }
    return true;
}

// Reads one whole packet from a blocking socket (SO_RCVTIMEO bounds each read).
bool readPacket(int fd, uint8_t* group, uint8_t* cmd) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[256];
    while (bytes.size() < ZPACKET_HEAD_SIZE || bytes.size() < ZPACKET_HEAD_SIZE + ZPacketDeclaredSize(bytes.data())) {
        const size_t want = bytes.size() < ZPACKET_HEAD_SIZE ? ZPACKET_HEAD_SIZE - bytes.size()
                                                             : ZPACKET_HEAD_SIZE + ZPacketDeclaredSize(bytes.data()) - bytes.size();
        const ssize_t n = ::recv(fd, chunk, std::min(want, sizeof chunk), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    *group = bytes[8];
    *cmd = bytes[9];
    return true;
}

// A socket connecting to the port without waiting; -1 when the process has no descriptor left.
int startConnect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Lowers how many descriptors the process may hold, for one test: gives the old limit back.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = std::min(limit, m_old.rlim_max);
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    bool Set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

// Holds the threads that run its task (a line's, a worker) until it opens; a task still
// waiting when the gate goes is let go.
class Gate {
public:
    Gate() : m_state(std::make_shared<State>()) {}
    ~Gate() { Open(); }
    std::function<void()> Task() {
        std::shared_ptr<State> state = m_state;
        return [state] {
            std::unique_lock<std::mutex> lock(state->lock);
            ++state->held;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
        };
    }
    bool WaitHeld(int count, int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_state->lock);
        return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                         [&] { return m_state->held >= count; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->open = true;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        int held = 0;
        bool open = false;
    };
    std::shared_ptr<State> m_state;
};

// A world of the entry groups and the leaderboards whose log a test reads.
class BusyLineTest : public ServerWorldFixture<> {
protected:
    void SetUp() override {
        ServerWorldFixture::SetUp();
        KeepLog();
        AddEntryGroups();
        AddGroup<RankGroup>();
        StartWorld();
    }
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
        if (!idle.SendWithin(ask, kWaitMs)) break;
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

TEST_F(BusyLineTest, TwoHundredClientsConnectingAtOnceAreAllTakenAndGreeted) {
    // The line's thread is busy: whatever connects now waits in the kernel's queue, and a
    // handshake that finds no room there is retried by the client only a second later.
    Gate busy;
    Line()->Server().Post(busy.Task());
    ASSERT_TRUE(busy.WaitHeld(1, kWaitMs));
    constexpr int kClients = 200;
    std::vector<int> fds;
    for (int i = 0; i < kClients; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(Port());
        const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ASSERT_TRUE(r == 0 || errno == EINPROGRESS);
    }
    EXPECT_TRUE(allConnected(fds, kWaitMs)) << "every handshake is done while the line is busy";
    busy.Open();

    const timeval wait{kWaitMs / 1000, 0};
    int greeted = 0;
    for (int fd : fds) {
        const int blocking = ::fcntl(fd, F_GETFL) & ~O_NONBLOCK;
        ::fcntl(fd, F_SETFL, blocking);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        uint8_t group = 0, cmd = 0;
        if (::send(fd, SocketManager::kDefaultGreeting, 4, MSG_NOSIGNAL) == 4 && readPacket(fd, &group, &cmd) &&
            group == AP::kGroup && cmd == AP::CMD_GREETING)
            ++greeted;
    }
    EXPECT_EQ(greeted, kClients);
    for (int fd : fds) ::close(fd);
}

TEST_F(BusyLineTest, ALineOutOfDescriptorsWaitsBeforeItTriesAgainAndThenTakesTheWaitingClients) {
    int highest = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) highest = std::max(highest, std::atoi(entry->d_name));
        ::closedir(dir);
    }
    // A client greeted first: the checks the sanitizers make on a new connection's path need
    // descriptors of their own the first time they run.
    RawGameClient first;
    ASSERT_TRUE(first.Connect(Port()));
    ASSERT_TRUE(first.WaitCount(AP::kGroup, AP::CMD_GREETING, 1));
    std::vector<int> fds;
    {
        DescriptorLimit limit(rlim_t(highest) + 1 + 8);
        ASSERT_TRUE(limit.Set());
        const int reserve = ::dup(0);
        ASSERT_GE(reserve, 0);
        // The line takes nobody while the process runs out: every connection waits in its queue.
        Gate busy;
        Line()->Server().Post(busy.Task());
        ASSERT_TRUE(busy.WaitHeld(1, kWaitMs));
        for (int fd; (fd = startConnect(Port())) >= 0;) fds.push_back(fd);
        ASSERT_FALSE(fds.empty());
        busy.Open();
        ASSERT_TRUE(Line()->Server().WaitForAcceptStalls(1, kWaitMs));
        const int stalls = Line()->Server().AcceptStalls();
        // The listening socket stays readable with no descriptor to take a client with:
        // a line that tried again at every wake would spin here.
        EXPECT_FALSE(Line()->Server().WaitForAcceptStalls(stalls + 25, 1000))
            << "out of descriptors, the line waits before it tries again";

        ::close(reserve);  // one descriptor free: the first client in the queue is taken
        const int taken = fds.front();
        const timeval wait{kWaitMs / 1000, 0};
        ::fcntl(taken, F_SETFL, ::fcntl(taken, F_GETFL) & ~O_NONBLOCK);
        ::setsockopt(taken, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        uint8_t group = 0, cmd = 0;
        ASSERT_EQ(::send(taken, SocketManager::kDefaultGreeting, 4, MSG_NOSIGNAL), 4);
        EXPECT_TRUE(readPacket(taken, &group, &cmd));
        EXPECT_EQ(group, AP::kGroup);
        EXPECT_EQ(cmd, AP::CMD_GREETING);
    }
    for (int fd : fds) ::close(fd);
}

TEST_F(BusyLineTest, APasswordIsCheckedOffTheLinesThread) {
    AddAccount("walker01");
    // Every worker is held: the login's password waits for one, the line does not.
    Gate workers;
    for (size_t i = 0; i < ServerWorld::kWorkers; ++i) ASSERT_TRUE(world->Workers().Post(workers.Task()));
    ASSERT_TRUE(workers.WaitHeld(int(ServerWorld::kWorkers), kWaitMs));
    const uint16_t gateway = world->Gateway()->Port();
    RawGameClient first;
    ASSERT_TRUE(first.Connect(gateway));
    ASSERT_TRUE(first.WaitCount(AP::kGroup, AP::CMD_GREETING, 1));
    ASSERT_TRUE(first.Send(AP::Account("walker01", kPassword, AP::MODE_LOGIN, "device-0001", 11, "idfa")));
    ASSERT_TRUE(world->Gateway()->Server().WaitForRequest(AP::kGroup, AP::CMD_ACCOUNT, 1, kWaitMs));

    RawGameClient second;
    ASSERT_TRUE(second.Connect(gateway));
    EXPECT_TRUE(second.WaitCount(AP::kGroup, AP::CMD_GREETING, 1)) << "the line greets while a password waits";
    EXPECT_TRUE(first.ReceivedOf(AP::kGroup, AP::CMD_LOGIN_RESULT).empty());

    workers.Open();
    RawGameClient::Packet result;
    ASSERT_TRUE(first.WaitPacket([](const RawGameClient::Packet& p) {
        return p.group == AP::kGroup && p.cmd == AP::CMD_LOGIN_RESULT;
    }, &result));
    ASSERT_GT(result.payload.size(), AP::kResultCode);
    EXPECT_EQ(result.payload[AP::kResultCode], AP::RESULT_OK);
}

// A client that does not wait for its login's answer: what it sends behind the login is
// answered after it, in order; beyond kMaxWaiting requests the rest are dropped.
TEST_F(BusyLineTest, RequestsBehindALoginAreAnsweredAfterItInOrder) {
    const TestStore::Role role = AddRole("walker01", "Walker");
    Gate workers;
    for (size_t i = 0; i < ServerWorld::kWorkers; ++i) ASSERT_TRUE(world->Workers().Post(workers.Task()));
    ASSERT_TRUE(workers.WaitHeld(int(ServerWorld::kWorkers), kWaitMs));
    RawGameClient client;
    ASSERT_TRUE(client.Connect(Port()));
    const PacketWriter login = AP::GameLogin("walker01", kPassword, 1, "device-0001", 10);
    ASSERT_TRUE(client.Send(login));
    ASSERT_TRUE(client.Send(AP::EnterGame(role.id)));
    // Logins again up to the bound; the last one finds no room.
    for (size_t i = 0; i < LineServer::kMaxWaiting; ++i) ASSERT_TRUE(client.Send(login));
    const size_t sent = 2 + LineServer::kMaxWaiting;
    ASSERT_TRUE(Line()->Server().WaitForRequests(sent, kWaitMs));
    workers.Open();

    ASSERT_TRUE(client.WaitCount(AP::kGroup, AP::CMD_LOGIN_RESULT, LineServer::kMaxWaiting));
    // One more, once the others are answered: it is answered, the dropped one never is.
    ASSERT_TRUE(client.Send(login));
    ASSERT_TRUE(client.WaitCount(AP::kGroup, AP::CMD_LOGIN_RESULT, LineServer::kMaxWaiting + 1));
    std::vector<uint8_t> order;
    for (const RawGameClient::Packet& p : client.Received())
        if (p.group == AP::kGroup && p.cmd != AP::CMD_GREETING) order.push_back(p.cmd);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], AP::CMD_LOGIN_RESULT);
    EXPECT_EQ(order[1], AP::CMD_ROLE_LIST);
    EXPECT_EQ(order[2], AP::CMD_ENTERED) << "the entry waited for the login";
    EXPECT_EQ(client.ReceivedOf(AP::kGroup, AP::CMD_LOGIN_RESULT).size(), LineServer::kMaxWaiting + 1);
}

}  // namespace
