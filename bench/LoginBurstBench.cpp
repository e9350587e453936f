// Many players arriving at once at the test server: each client registers at the gateway,
// logs in there, then logs in on the game line and gets its role list, all started together
// against a world on a fresh store. Counters: the clients that got their role list
// ("ok", of "clients") and the time of the whole road in milliseconds at the 50th, 90th and
// 99th percentile and the slowest ("p50_ms", "p90_ms", "p99_ms", "max_ms").
// Run: build/run/bench/bench_LoginBurstBench (make bench builds it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "AccountGroup.h"
#include "LineServer.h"
#include "ServerWorld.h"
#include "login/AccountPacket.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/SocketManager.h"
#include "net/ZPacket.h"
#include "support/TempDir.h"

namespace {

using AP = AccountPacket;
using Clock = std::chrono::steady_clock;

constexpr int kLine = 101;
constexpr int kAnswerWaitSec = 60;  // a client that waits longer for one answer has failed

// One blocking connection of a client; every read waits at most kAnswerWaitSec.
class Link {
public:
    ~Link() { Close(); }
    bool Connect(uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) return false;
        timeval wait{kAnswerWaitSec, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        return SendBytes(reinterpret_cast<const uint8_t*>(SocketManager::kDefaultGreeting), 4);
    }
    bool Send(const PacketWriter& request) { return SendBytes(request.Bytes(), request.TotalSize()); }
    // Reads until a group-1 packet of that command has come; its payload is copied out.
    bool Await(uint8_t cmd, std::vector<uint8_t>* payload = nullptr) {
        for (;;) {
            while (m_buffer.size() >= ZPACKET_HEAD_SIZE) {
                const size_t total = ZPACKET_HEAD_SIZE + ZPacketDeclaredSize(m_buffer.data());
                if (m_buffer.size() < total) break;
                const bool match = m_buffer[8] == AP::kGroup && m_buffer[9] == cmd;
                if (match && payload) payload->assign(m_buffer.begin() + ZPACKET_HEAD_SIZE, m_buffer.begin() + long(total));
                m_buffer.erase(m_buffer.begin(), m_buffer.begin() + long(total));
                if (match) return true;
            }
            uint8_t chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            m_buffer.insert(m_buffer.end(), chunk, chunk + n);
        }
    }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        m_buffer.clear();
    }

private:
    bool SendBytes(const uint8_t* bytes, size_t size) {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::send(m_fd, bytes + done, size - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }

    int m_fd = -1;
    std::vector<uint8_t> m_buffer;
};

// Registration, gateway login, game-line login with the role list; true when every answer
// came and accepted.
bool playerRoad(uint16_t gatewayPort, int number) {
    char account[20];
    std::snprintf(account, sizeof account, "burst%05d", number);
    const char* password = "secret99";
    Link gateway;
    std::vector<uint8_t> payload;
    if (!gateway.Connect(gatewayPort) || !gateway.Await(AP::CMD_GREETING, &payload)) return false;
    PacketReader greeting(payload.data(), payload.size());
    uint16_t linePort = 0;
    for (size_t i = 0; i < greeting.U8(AP::kGreetCount); ++i) {
        const size_t at = AP::kGreetRecords + AP::kLineRecordSize * i;
        if (greeting.U16(at + AP::kLineRecordIndex) == kLine) linePort = greeting.U16(at + AP::kLineRecordPort);
    }
    if (greeting.IsShort() || linePort == 0) return false;
    if (!gateway.Send(AP::Account(account, password, AP::MODE_REGISTER, "burst-device", 11, "idfa")) ||
        !gateway.Await(AP::CMD_REGISTER_RESULT, &payload) || payload.empty() || payload[0] != AP::RESULT_OK)
        return false;
    if (!gateway.Send(AP::Account(account, password, AP::MODE_LOGIN, "burst-device", 11, "idfa")) ||
        !gateway.Await(AP::CMD_LOGIN_RESULT, &payload) || payload.size() <= AP::kResultCode ||
        payload[AP::kResultCode] != AP::RESULT_OK)
        return false;
    gateway.Close();  // the client keeps one connection: it leaves the gateway for the line
    Link line;
    if (!line.Connect(linePort) || !line.Await(AP::CMD_GREETING)) return false;
    if (!line.Send(AP::GameLogin(account, password, 1, "burst-device", 10)) ||
        !line.Await(AP::CMD_LOGIN_RESULT, &payload) || payload.size() <= AP::kResultCode ||
        payload[AP::kResultCode] != AP::RESULT_OK)
        return false;
    return line.Await(AP::CMD_ROLE_LIST);
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t at = std::min(sorted.size() - 1, size_t(p / 100.0 * double(sorted.size())));
    return sorted[at];
}

// Two sockets per client on each side: the default limit of open files is near.
void raiseFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void BM_SimultaneousLogins(benchmark::State& state) {
    const int clients = int(state.range(0));
    raiseFileLimit();
    int ok = 0;
    std::vector<double> latencies;
    for (auto _ : state) {
        state.PauseTiming();
        TempDir data;
        ServerWorld world;
        world.SetQuiet(true);
        world.SetKeepRequests(false);
        if (!world.Store().Open(data.path())) {
            state.SkipWithError("no store");
            return;
        }
        world.AddLine({0, "gate", 0});
        world.AddLine({kLine, "one", 0});
        world.AddGroup(std::unique_ptr<ProtocolGroup>(new AccountGroup()));
        if (!world.Start("", true)) {
            state.SkipWithError("no world");
            return;
        }
        const uint16_t gatewayPort = world.Gateway()->Port();
        std::mutex lock;
        std::condition_variable go;
        bool started = false;
        std::vector<double> times(size_t(clients), -1.0);
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                {
                    std::unique_lock<std::mutex> wait(lock);
                    go.wait(wait, [&] { return started; });
                }
                const Clock::time_point begin = Clock::now();
                if (playerRoad(gatewayPort, i))
                    times[size_t(i)] = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            });
        state.ResumeTiming();
        {
            std::lock_guard<std::mutex> hold(lock);
            started = true;
        }
        go.notify_all();
        for (std::thread& t : threads) t.join();
        state.PauseTiming();
        for (double t : times)
            if (t >= 0) {
                ++ok;
                latencies.push_back(t);
            }
        world.Stop();
        state.ResumeTiming();
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["clients"] = double(clients) * double(state.iterations());
    state.counters["ok"] = ok;
    state.counters["p50_ms"] = percentile(latencies, 50);
    state.counters["p90_ms"] = percentile(latencies, 90);
    state.counters["p99_ms"] = percentile(latencies, 99);
    state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
}
BENCHMARK(BM_SimultaneousLogins)->Arg(200)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
