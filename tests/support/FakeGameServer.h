#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/WaitFor.h"

// A game server on 127.0.0.1 (ephemeral port) for tests and benchmarks: checks the
// greeting of every connection, frames the client's packets, records every request and
// sends scripted packets to the newest connection. Waits are bounded condition waits.
// Sending never blocks: what a client's socket cannot take at once waits in that client's
// queue and is written when the socket is writable; a client whose queue passes the output
// limit is dropped, so one client that stops reading holds up no other.
class FakeGameServer {
public:
    struct Request {
        int connection;               // 1 for the first accepted connection, 2 for the next...
        uint8_t group;
        uint8_t cmd;
        std::vector<uint8_t> payload;
        std::vector<uint8_t> raw;     // header and payload as they came on the wire
    };
    using ConnectHook = std::function<void(FakeGameServer&, int connection)>;
    using RequestHook = std::function<void(FakeGameServer&, const Request&)>;
    using OverflowHook = std::function<void(FakeGameServer&, int connection, size_t queued)>;

    static constexpr int kWaitMs = kWaitLimitMs;
    // Connections the kernel completes while the server thread is busy: a crowd arriving at
    // once waits there instead of retrying its handshake a second later.
    static constexpr int kListenBacklog = 1024;
    // Bytes a client may leave unread beyond what its socket holds.
    static constexpr size_t kDefaultOutputLimit = size_t(16) << 20;
    // Out of descriptors, the waiting connections are tried again after this long or as soon
    // as a client closes: the listening socket stays readable, so polling it would spin.
    static constexpr int kAcceptRetryMs = 200;

    explicit FakeGameServer(std::string greeting = "");  // "" = the client's default greeting
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // Binds and listens (port 0: an ephemeral port): Port() holds from then on, while no
    // thread runs yet.
    bool Listen(uint16_t port = 0);
    // The server thread; listens first unless Listen did.
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return m_port; }

    // Hooks run on the server thread: after a good greeting, after each recorded request.
    void OnConnect(ConnectHook hook);
    // Off: requests are handed to the hook but not kept (a long-running server).
    void KeepRequests(bool keep);
    void OnRequest(RequestHook hook);
    // On the server thread, before a client whose queue passed the limit is closed.
    void OnOverflow(OverflowHook hook);
    void SetOutputLimit(size_t bytes);

    static std::vector<uint8_t> Frame(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload = {});
    // To the newest live connection; false when there is none or the write failed.
    bool Send(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload = {});
    // To one live connection (the id the hooks were given); false when it is gone.
    bool SendTo(int connection, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload = {});
    // From now on, packets of this group and command written by SendTo are kept (as
    // requests are, with the connection they went to): what a server said, for a test.
    void KeepSent(uint8_t group, uint8_t cmd);
    std::vector<Request> Sent();
    // Raw bytes; chunk > 0 writes them in pieces of that size, one write each.
    bool SendBytes(const std::vector<uint8_t>& bytes, size_t chunk = 0);
    // Closes the newest connection once what was sent to it is written (the client sees
    // the end of the stream).
    void DropClient();
    // Runs the task on the server thread at its next wake, after the tasks posted before;
    // dropped when the server is not running or stops first.
    void Post(std::function<void()> task);


    std::vector<Request> Requests();
    size_t RequestCount();
    int Connections();   // connections with a good greeting
    int BadGreetings();  // connections closed for a wrong greeting
    int LiveClients();
    int Overflows();     // clients dropped for unread answers
    int AcceptStalls();  // wakes that found connections waiting and no descriptor for them

    bool WaitForRequests(size_t count, int timeoutMs = kWaitMs);
    // Until `count` requests of that group and command have come.
    bool WaitForRequest(uint8_t group, uint8_t cmd, size_t count = 1, int timeoutMs = kWaitMs);
    size_t CountOf(uint8_t group, uint8_t cmd);
    bool WaitForConnections(int count, int timeoutMs = kWaitMs);
    bool WaitForBadGreetings(int count, int timeoutMs = kWaitMs);
    bool WaitForLiveClients(int count, int timeoutMs = kWaitMs);
    bool WaitForOverflows(int count, int timeoutMs = kWaitMs);
    bool WaitForAcceptStalls(int count, int timeoutMs = kWaitMs);

private:
    struct Client {
        int fd = -1;
        int id = 0;
        bool greeted = false;
        std::vector<uint8_t> buffer;
        // Pieces the socket has not taken yet, each one write; the front may be half written.
        std::deque<std::vector<uint8_t>> out;
        size_t outDone = 0;   // bytes of out.front() written
        size_t queued = 0;    // bytes in out not yet written
        bool closeWhenFlushed = false;
        bool overflowed = false;
    };

    void Run();
    // Takes every connection that waits; false when the process ran out of descriptors first.
    bool Accept();
    // False when the client is to be closed.
    bool Read(Client& client);
    void CloseClient(size_t index);
    template <class Pred> bool WaitFor(int timeoutMs, Pred pred);
    // Writes to the newest greeted client (connection 0) or to that connection; m_ioLock held.
    bool WriteLocked(int connection, const std::vector<uint8_t>& bytes, size_t chunk);
    // Writes what the client's queue holds until the socket takes no more; m_ioLock held.
    // False when the socket failed.
    bool FlushLocked(Client& client);
    void Wake();

    std::string m_greeting;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    bool m_stop = false;

    std::mutex m_ioLock;          // the client list and every write or close of a client
    std::vector<Client> m_clients;
    int m_nextId = 0;
    size_t m_outputLimit = kDefaultOutputLimit;
    std::vector<std::function<void()>> m_tasks;

    std::mutex m_lock;            // records, counters, hooks
    std::condition_variable m_changed;
    std::vector<Request> m_requests;
    std::vector<std::pair<uint8_t, uint8_t>> m_keepSent;
    std::vector<Request> m_sent;
    bool m_keepRequests = true;
    int m_connections = 0;
    int m_badGreetings = 0;
    int m_live = 0;
    int m_overflows = 0;
    int m_acceptStalls = 0;
    ConnectHook m_onConnect;
    RequestHook m_onRequest;
    OverflowHook m_onOverflow;
};
