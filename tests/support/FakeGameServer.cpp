/*
 * Plays the server end of a socket on the loopback address for tests: it accepts connections,
 * checks their greeting, cuts the byte stream into packets and passes these to the test's hooks.
 * One thread in Run accepts, reads and closes, while a test may send from its own thread and leave
 * to Run what the socket does not take at once. m_ioLock guards the clients, their output and the
 * tasks; m_lock guards hooks, counts and recorded packets, and signals m_changed for the WaitFor
 * calls. The two locks are never held together, and hooks and tasks run with neither held, so they
 * can send or post themselves.
 */
#include "support/FakeGameServer.h"
#include "support/ConnectionDrops.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/SocketManager.h"
#include "net/ZPacket.h"

namespace {

// Guards g_dropHooks, which is shared by the servers of the process and keyed by their address.
std::mutex g_dropLock;
std::map<const FakeGameServer*, std::function<void(int)>> g_dropHooks;

// Returns a copy, so the hook runs after g_dropLock is released and may itself call
// OnConnectionDropped.
std::function<void(int)> dropHookOf(const FakeGameServer* server) {
    std::lock_guard<std::mutex> lock(g_dropLock);
    auto it = g_dropHooks.find(server);
    return it == g_dropHooks.end() ? std::function<void(int)>() : it->second;
}

} // namespace

void OnConnectionDropped(FakeGameServer& server, std::function<void(int connection)> hook) {
    std::lock_guard<std::mutex> lock(g_dropLock);
    if (hook)
        g_dropHooks[&server] = std::move(hook);
    else
        g_dropHooks.erase(&server);
}

FakeGameServer::FakeGameServer(std::string greeting)
    : m_greeting(greeting.empty() ? std::string(SocketManager::kDefaultGreeting) : std::move(greeting)) {}

// Stop joins the thread first, so no hook is running when the entry goes. Without the erase, a
// later server at the same address would inherit the hook.
FakeGameServer::~FakeGameServer() {
    Stop();
    OnConnectionDropped(*this, nullptr);
}

// Works without Start: the kernel then completes connections into the backlog, and they wait there
// until Run accepts them. When already listening it returns true and ignores the port given.
bool FakeGameServer::Listen(uint16_t port) {
    if (m_listenFd >= 0) return true;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0) return false;
    int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, kListenBacklog) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // For port 0 the kernel picks a free port, so the real number has to be read back.
    socklen_t length = sizeof address;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    {
        // Clearing m_stop lets a stopped server listen and start again.
        std::lock_guard<std::mutex> lock(m_ioLock);
        m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        m_stop = false;
    }
    return true;
}

bool FakeGameServer::Start(uint16_t port) {
    if (m_thread.joinable()) return true;
    if (!Listen(port)) return false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Must be called from outside the server's thread, because it joins it. Clients still open are
// closed here and not through CloseClient, so no hook hears of them; queued output and tasks are
// discarded.
void FakeGameServer::Stop() {
    if (m_thread.joinable()) {
        {
            // The lock is released before the join: Run needs it to read m_stop, and holding it
            // here would deadlock.
            std::lock_guard<std::mutex> lock(m_ioLock);
            m_stop = true;
            Wake();
        }
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_ioLock);
    for (Client& client : m_clients) ::close(client.fd);
    m_clients.clear();
    m_tasks.clear();
    if (m_listenFd >= 0) ::close(m_listenFd);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
}

void FakeGameServer::OnConnect(ConnectHook hook) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_onConnect = std::move(hook);
}

void FakeGameServer::KeepRequests(bool keep) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_keepRequests = keep;
}

void FakeGameServer::OnRequest(RequestHook hook) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_onRequest = std::move(hook);
}

void FakeGameServer::OnOverflow(OverflowHook hook) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_onOverflow = std::move(hook);
}

// Compared at the next write; output already queued is not checked again by this call.
void FakeGameServer::SetOutputLimit(size_t bytes) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    m_outputLimit = bytes;
}

// The payload size goes in low byte first: 300 bytes (0x012C) gives 0x2C at 2 and 0x01 at 3. Only
// its low 16 bits are stored, so a payload must stay within 65535 bytes. Head bytes not set here
// stay zero.
std::vector<uint8_t> FakeGameServer::Frame(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes(ZPACKET_HEAD_SIZE + payload.size(), 0);
    bytes[0] = ZPACKET_MARK1;
    bytes[1] = ZPACKET_MARK2;
    bytes[2] = uint8_t(payload.size());
    bytes[3] = uint8_t(payload.size() >> 8);
    bytes[8] = group;
    bytes[9] = cmd;
    std::copy(payload.begin(), payload.end(), bytes.begin() + ZPACKET_HEAD_SIZE);
    return bytes;
}

bool FakeGameServer::Send(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    return SendBytes(Frame(group, cmd, payload));
}

// True means the bytes were written or queued, not that the client received them.
bool FakeGameServer::SendTo(int connection, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    // Zero would mean the newest greeted client to WriteLocked, so it is refused here.
    if (connection <= 0) return false;
    std::vector<uint8_t> bytes = Frame(group, cmd, payload);
    bool written;
    {
        std::lock_guard<std::mutex> lock(m_ioLock);
        written = WriteLocked(connection, bytes, 0);
    }
    if (written) {
        // Taken only after m_ioLock is released, which keeps the two locks from nesting.
        std::lock_guard<std::mutex> lock(m_lock);
        if (std::find(m_keepSent.begin(), m_keepSent.end(), std::make_pair(group, cmd)) != m_keepSent.end())
            m_sent.push_back({connection, group, cmd, payload, std::move(bytes)});
    }
    return written;
}

// Applies to later SendTo calls only; Send and SendBytes record nothing.
void FakeGameServer::KeepSent(uint8_t group, uint8_t cmd) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_keepSent.emplace_back(group, cmd);
}

std::vector<FakeGameServer::Request> FakeGameServer::Sent() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sent;
}

bool FakeGameServer::SendBytes(const std::vector<uint8_t>& bytes, size_t chunk) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    return WriteLocked(0, bytes, chunk);
}

// The caller holds m_ioLock. A nonzero chunk splits the bytes into separate send calls: 10 bytes
// with chunk 4 go as 4, 4 and 2.
bool FakeGameServer::WriteLocked(int connection, const std::vector<uint8_t>& bytes, size_t chunk) {
    Client* target = nullptr;
    // There is no break, so with connection 0 the last match wins, which is the newest greeted
    // client.
    for (Client& client : m_clients)
        if (client.greeted && (connection == 0 || client.id == connection)) target = &client;
    if (!target || target->overflowed) return false;
    if (chunk == 0) chunk = bytes.size();
    const bool wasIdle = target->out.empty();
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const size_t piece = std::min(chunk, bytes.size() - at);
        target->out.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + piece));
        target->queued += piece;
    }
    // Behind an earlier wait the bytes keep their order: only the server thread writes then.
    if (wasIdle && !FlushLocked(*target)) return false;
    // Tested after the flush, so that only bytes the socket did not take count against the limit.
    // queued keeps its value when the queue is cleared, because CloseClient reports it to the
    // overflow hook.
    if (target->queued > m_outputLimit) {
        // The server thread closes it; what waited is never written.
        target->overflowed = true;
        target->out.clear();
        target->outDone = 0;
        Wake();
        return false;
    }
    // Run may be asleep in a poll that does not watch this socket for writing; waking it makes it
    // rebuild the list with POLLOUT.
    if (!target->out.empty()) Wake();
    return true;
}

// The caller holds m_ioLock. Returns false only when the connection failed; a full socket is true
// with the rest still queued. outDone is the offset into the front piece: if 1000 of 4096 bytes
// are taken, the next send starts at 1000 with 3096 left. MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of a SIGPIPE that would end the test process.
bool FakeGameServer::FlushLocked(Client& client) {
    while (!client.out.empty()) {
        const std::vector<uint8_t>& piece = client.out.front();
        const ssize_t n = ::send(client.fd, piece.data() + client.outDone, piece.size() - client.outDone,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) return false;
        client.outDone += size_t(n);
        client.queued -= size_t(n);
        if (client.outDone == piece.size()) {
            client.out.pop_front();
            client.outDone = 0;
        }
    }
    if (client.closeWhenFlushed) ::shutdown(client.fd, SHUT_RDWR);
    return true;
}

// The caller holds m_ioLock, which keeps m_wakeFd from being closed meanwhile. Several wakes
// before Run reads the counter add up and cost it one pass.
void FakeGameServer::Wake() {
    if (m_wakeFd < 0) return;
    uint64_t one = 1;
    ssize_t ignored = ::write(m_wakeFd, &one, sizeof one);
    (void)ignored;
}

// Takes the newest client, greeted or not, and lets its queued bytes go out first. It shuts the
// socket down instead of closing it: Run then reads the end of the stream and removes the client
// on its own thread.
void FakeGameServer::DropClient() {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (m_clients.empty()) return;
    Client& newest = m_clients.back();
    newest.closeWhenFlushed = true;
    if (newest.out.empty()) ::shutdown(newest.fd, SHUT_RDWR);
}

void FakeGameServer::Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    // Before Listen and after Stop the task is dropped silently. One posted between Listen and
    // Start waits for the first pass of Run.
    if (m_stop || m_wakeFd < 0) return;
    m_tasks.push_back(std::move(task));
    Wake();
}

// Each pass runs tasks, closes overflowed clients, polls, serves the clients and accepts last.
void FakeGameServer::Run() {
    using Clock = std::chrono::steady_clock;
    std::vector<pollfd> fds;
    std::vector<int> overflowed;
    std::vector<std::function<void()>> tasks;
    bool acceptPaused = false;
    Clock::time_point acceptRetry;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_ioLock);
            if (m_stop) return;
            // Swapped out so the tasks run without the lock. A task posted by a task lands in
            // m_tasks, and its Wake makes the coming poll return at once.
            tasks.swap(m_tasks);
        }
        for (const auto& task : tasks) task();
        tasks.clear();
        {
            std::lock_guard<std::mutex> lock(m_ioLock);
            if (m_stop) return;
            // Ids are collected, not indexes, because each CloseClient shifts the clients behind
            // the one removed.
            overflowed.clear();
            for (const Client& client : m_clients)
                if (client.overflowed) overflowed.push_back(client.id);
        }
        if (!overflowed.empty()) acceptPaused = false;
        // Clients are only added or removed on this thread, so indexes stay valid here.
        for (int id : overflowed)
            for (size_t i = 0; i < m_clients.size(); ++i)
                if (m_clients[i].id == id) {
                    CloseClient(i);
                    break;
                }
        {
            // Slot 0 is the wake descriptor, slot 1 the listener, and client i sits in slot i + 2.
            std::lock_guard<std::mutex> lock(m_ioLock);
            fds.clear();
            fds.push_back({m_wakeFd, POLLIN, 0});
            fds.push_back({acceptPaused ? -1 : m_listenFd, POLLIN, 0});  // poll skips a negative fd
            for (const Client& client : m_clients)
                fds.push_back({client.fd, short(POLLIN | (client.out.empty() ? 0 : POLLOUT)), 0});
        }
        int timeoutMs = -1;
        // A connection that could not be accepted keeps the listener readable, so polling it would
        // spin. It is left out until the retry time, and the timeout ends the sleep then.
        if (acceptPaused) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(acceptRetry - Clock::now());
            timeoutMs = int(std::max<long long>(0, left.count()));
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) return;
        if (acceptPaused && Clock::now() >= acceptRetry) acceptPaused = false;
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            ssize_t ignored = ::read(m_wakeFd, &count, sizeof count);
            (void)ignored;
        }
        // Backwards, because closing a client moves only those behind it, which are already done.
        // With three clients, i runs 4, 3, 2 and index 2, 1, 0.
        for (size_t i = fds.size(); i-- > 2;) {
            size_t index = i - 2;
            bool open = true;
            if (fds[i].revents & POLLOUT) {
                std::lock_guard<std::mutex> lock(m_ioLock);
                open = FlushLocked(m_clients[index]);
            }
            // A hangup or error also goes through Read, where recv hands over remaining data
            // before it reports the end.
            if (open && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) open = Read(m_clients[index]);
            if (!open) {
                CloseClient(index);
                acceptPaused = false;  // a descriptor is free for whoever waits
            }
        }
        // After the client loop, since new clients have no slot in this pass's list.
        if (!acceptPaused && (fds[1].revents & POLLIN) && !Accept()) {
            acceptPaused = true;
            acceptRetry = Clock::now() + std::chrono::milliseconds(kAcceptRetryMs);
        }
    }
}

// Takes connections until none is waiting. Returns false only when descriptors or memory ran out,
// which makes Run pause accepting.
bool FakeGameServer::Accept() {
    int taken = 0;
    bool stalled = false;
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && errno == EINTR) continue;
        if (fd < 0) {
            stalled = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
            break;
        }
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard<std::mutex> lock(m_ioLock);
        Client client;
        client.fd = fd;
        client.id = ++m_nextId;
        m_clients.push_back(std::move(client));
        ++taken;
    }
    if (taken == 0 && !stalled) return true;
    std::lock_guard<std::mutex> lock(m_lock);
    // Counts connections before their greeting too, unlike m_connections.
    m_live += taken;
    m_acceptStalls += stalled;
    m_changed.notify_all();
    return !stalled;
}

// Runs on the server's thread; false tells Run to close the client. One call receives at most 4096
// bytes, and poll reports the socket again if more is waiting.
bool FakeGameServer::Read(Client& client) {
    uint8_t chunk[4096];
    ssize_t n = ::recv(client.fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    client.buffer.insert(client.buffer.end(), chunk, chunk + n);
    if (!client.greeted) {
        // The greeting may arrive in parts, so it is judged only once four bytes are there.
        if (client.buffer.size() < 4) return true;
        if (std::memcmp(client.buffer.data(), m_greeting.data(), 4) != 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_badGreetings;
            m_changed.notify_all();
            return false;
        }
        client.buffer.erase(client.buffer.begin(), client.buffer.begin() + 4);
        {
            // WriteLocked reads greeted from other threads. It is set before the connect hook
            // runs, so the hook can already send to this client.
            std::lock_guard<std::mutex> lock(m_ioLock);
            client.greeted = true;
        }
        ConnectHook hook;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_connections;
            hook = m_onConnect;
            m_changed.notify_all();
        }
        if (hook) hook(*this, client.id);
    }
    size_t pos = 0;
    // Takes out each complete packet. With two whole packets and 3 more bytes in the buffer, both
    // are handled and the 3 bytes stay for the next call.
    while (client.buffer.size() - pos >= ZPACKET_HEAD_SIZE) {
        const uint8_t* head = client.buffer.data() + pos;
        size_t total = ZPACKET_HEAD_SIZE + ZPacketDeclaredSize(head);
        if (client.buffer.size() - pos < total) break;
        Request request{client.id, head[8], head[9],
                        std::vector<uint8_t>(head + ZPACKET_HEAD_SIZE, head + total),
                        std::vector<uint8_t>(head, head + total)};
        pos += total;
        RequestHook hook;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // With keeping off the request hook still runs, but Requests, CountOf and the request
            // waits do not see the packet.
            if (m_keepRequests) m_requests.push_back(request);
            hook = m_onRequest;
            m_changed.notify_all();
        }
        if (hook) hook(*this, request);
    }
    client.buffer.erase(client.buffer.begin(), client.buffer.begin() + long(pos));
    return true;
}

// Server thread only. The client is removed first, so a hook that sends to this id gets false.
void FakeGameServer::CloseClient(size_t index) {
    int id = 0;
    bool greeted = false;
    bool overflowed = false;
    size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(m_ioLock);
        id = m_clients[index].id;
        greeted = m_clients[index].greeted;
        overflowed = m_clients[index].overflowed;
        queued = m_clients[index].queued;
        ::close(m_clients[index].fd);
        m_clients.erase(m_clients.begin() + long(index));
    }
    if (overflowed) {
        OverflowHook hook;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Not signalled here: the notify at the end wakes the waiters, after the hooks have
            // run.
            ++m_overflows;
            hook = m_onOverflow;
        }
        if (hook) hook(*this, id, queued);
    }
    const std::function<void(int)> hook = greeted ? dropHookOf(this) : nullptr;
    // Before the count drops, so a test that saw the drop also sees its consequences.
    if (hook) hook(id);
    std::lock_guard<std::mutex> lock(m_lock);
    --m_live;
    m_changed.notify_all();
}

std::vector<FakeGameServer::Request> FakeGameServer::Requests() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

size_t FakeGameServer::RequestCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests.size();
}

int FakeGameServer::Connections() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connections;
}

int FakeGameServer::BadGreetings() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_badGreetings;
}

int FakeGameServer::LiveClients() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_live;
}

int FakeGameServer::Overflows() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_overflows;
}

int FakeGameServer::AcceptStalls() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_acceptStalls;
}

// pred runs with m_lock held, so it must read the members directly; calling a getter such as
// CountOf would lock the same mutex twice. It is tested once before waiting and again at the
// timeout, whose result is returned.
template <class Pred>
bool FakeGameServer::WaitFor(int timeoutMs, Pred pred) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

// Counts from the start of the recording, not from this call: with 2 requests kept, waiting for 2
// returns at once.
bool FakeGameServer::WaitForRequests(size_t count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_requests.size() >= count; });
}

size_t FakeGameServer::CountOf(uint8_t group, uint8_t cmd) {
    std::lock_guard<std::mutex> lock(m_lock);
    size_t n = 0;
    for (const Request& r : m_requests) n += r.group == group && r.cmd == cmd;
    return n;
}

bool FakeGameServer::WaitForRequest(uint8_t group, uint8_t cmd, size_t count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] {
        size_t n = 0;
        for (const Request& r : m_requests) n += r.group == group && r.cmd == cmd;
        return n >= count;
    });
}

bool FakeGameServer::WaitForConnections(int count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_connections >= count; });
}

bool FakeGameServer::WaitForBadGreetings(int count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_badGreetings >= count; });
}

// Waits for equality because m_live rises and falls. A value held only briefly can pass before the
// waiter wakes, whereas the other counts only grow and are compared with >=.
bool FakeGameServer::WaitForLiveClients(int count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_live == count; });
}

bool FakeGameServer::WaitForOverflows(int count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_overflows >= count; });
}

bool FakeGameServer::WaitForAcceptStalls(int count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_acceptStalls >= count; });
}
