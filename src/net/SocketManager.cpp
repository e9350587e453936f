/*
 * Runs one connection at a time on a receive thread, which connects, sends the greeting, reads the
 * stream and cuts it into packets for the pool. Connect and DisConnect only change flags under
 * m_ctlLock, shut the socket down and write to an eventfd; the loop in PacketProcess then acts on
 * the flags. m_nState shows what that loop reached: 1 connected, 0 after a failed attempt, -1
 * after a drop or stop. Requests go the other way, cloned and tagged with the connection's serial
 * for the send thread. State changes and framed packets raise an event counter that other threads
 * can wait on.
 */
#include "net/SocketManager.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "net/SendPacketPool.h"
#include "net/ZPacket.h"

SocketManager::SocketManager()
    : m_pRecvBuf(new uint8_t[kRecvBufferSize]), m_pSendPool(new SendPacketPool(this)) {
    std::memcpy(m_szGreeting, kDefaultGreeting, 4);
}

SocketManager::~SocketManager() {
    Stop();
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void SocketManager::Start() {
    if (m_thread.joinable()) return;
    // Made once and kept across Stop and Start. It must be non-blocking, since _drainWake reads it
    // even when no wake-up is pending.
    if (m_wakeFd < 0) m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_bStop.store(false);
    // Lets Stop break off a connection attempt through the same descriptor that wakes the loop.
    SetCancel(m_wakeFd, &m_bStop);
    m_pSendPool->Start();
    m_thread = std::thread([this] { PacketProcess(); });
}

void SocketManager::Stop() {
    // The flag goes first: the loop drains the eventfd and then reads the flag, so a wake-up sent
    // earlier could be used up before the stop is visible.
    m_bStop.store(true);
    _wake();
    Close();
    if (m_thread.joinable()) m_thread.join();
    Close();  // a connection made just before the stop must not hold a write forever
    m_pSendPool->Stop();
    Release();
    {
        std::lock_guard<std::mutex> lock(m_ctlLock);
        m_nState.store(-1);
        m_byLink.store(0);
        m_byReconnect.store(0);
    }
    // Touched without a lock, which is fine only because the receive thread has been joined.
    m_nBufLen = 0;
    m_packetPool.Clear();
    m_bStop.store(false);
    _notify();
}

int SocketManager::Connect(const char* host, int port) {
    {
        std::lock_guard<std::mutex> lock(m_ctlLock);
        // While a reconnect is pending, further calls change nothing; the host and port already
        // stored are used.
        if (m_byReconnect.load()) return 1;
        // A null host becomes an empty one, which _attemptConnect refuses without opening a
        // socket.
        std::snprintf(m_szHost, sizeof m_szHost, "%s", host ? host : "");
        m_nPort = port;
        bool wasLinked = m_byLink.load() != 0;
        Close();
        m_byLink.store(0);
        // A connection that still exists (even one already being dropped) must be replaced,
        // not reused: ask for a reconnect so the receive thread drops it first.
        if (wasLinked || m_nState.load() > 0)
            m_byReconnect.store(1);
        else
            m_byLink.store(1);
    }
    _wake();
    _notify();
    return 1;
}

void SocketManager::DisConnect() {
    {
        std::lock_guard<std::mutex> lock(m_ctlLock);
        // The descriptor itself stays open here; the receive thread finds m_byLink at 0 and
        // releases it in _dropConnection.
        Close();
        m_byLink.store(0);
    }
    _wake();
    _notify();
}

void SocketManager::SendPacket(const ZPacket* packet) {
    if (!packet || !m_byLink.load()) return;
    // Cloned because the caller's packet may sit in a PacketWriter that is gone before the send
    // thread gets to it.
    ZPacket* copy = ZPacket::Clone(packet, packet->TotalSize());
    // A request belongs to the connection open now; asked for while connecting, it belongs to
    // none that is still open and is dropped by the send thread.
    if (copy) m_pSendPool->AddSendPacket(copy, OpenSerial());
}

int SocketManager::_handleSendPacket(ZPacket* packet, uint32_t serial) {
    return SendShared(packet, int(packet->TotalSize()), 0, serial);
}

bool SocketManager::WaitSendIdle(int timeoutMs) {
    return m_pSendPool->WaitIdle(timeoutMs);
}

std::string SocketManager::GetHost() {
    std::lock_guard<std::mutex> lock(m_ctlLock);
    return m_szHost;
}

int SocketManager::GetPort() {
    std::lock_guard<std::mutex> lock(m_ctlLock);
    return m_nPort;
}

void SocketManager::SetGreeting(const char* greeting) {
    if (!greeting || std::strlen(greeting) != 4) {
        engine::logf(engine::LogLevel::Warn, "socket: greeting must be four letters, kept the old one");
        return;
    }
    std::lock_guard<std::mutex> lock(m_ctlLock);
    std::memcpy(m_szGreeting, greeting, 4);
}

std::string SocketManager::GetGreeting() {
    std::lock_guard<std::mutex> lock(m_ctlLock);
    // The length is given because SetGreeting copies four letters without a terminator.
    return std::string(m_szGreeting, 4);
}

void SocketManager::PacketProcess() {
    for (;;) {
        // Drain first, then look at the flags: a wake-up after this point is seen by poll.
        _drainWake();
        if (m_bStop.load()) break;
        if (m_nState.load() > 0) {
            bool drop;
            {
                std::lock_guard<std::mutex> lock(m_ctlLock);
                drop = m_byLink.load() != 1 || m_byReconnect.load();
                if (drop) m_byLink.store(0);  // a pending reconnect request is kept
            }
            if (drop) {
                _dropConnection();
                continue;
            }
            // There is no time-out, so a flag changed elsewhere is noticed only through _wake or
            // the shutdown of the socket.
            pollfd fds[2] = {{GetSocket(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
            // An interrupted poll is not an error: revents are still zero, so the test below
            // starts another pass.
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                // Called from the loop itself, this clears m_byLink, and the next pass takes the
                // drop branch.
                DisConnect();
                continue;
            }
            if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;  // woken: look again
            if (m_nBufLen + kReadSize > int(kRecvBufferSize)) {
                // Cannot happen while framing keeps at most one partial packet; never overrun.
                engine::logf(engine::LogLevel::Error, "socket: receive buffer overrun, dropping the link");
                m_nBufLen = 0;
                DisConnect();
                continue;
            }
            int n = Recv(m_pRecvBuf.get() + m_nBufLen, kReadSize, 0);
            if (n <= 0) {
                DisConnect();  // read error or end of stream
                continue;
            }
            m_nBufLen += n;
            _frame();
        } else {
            bool wanted;
            {
                std::lock_guard<std::mutex> lock(m_ctlLock);
                wanted = m_byLink.load() || m_byReconnect.load();
            }
            if (!wanted) {
                // Nothing is wanted, so sleep until Connect, DisConnect or Stop writes to the
                // eventfd.
                _waitWake(-1);
                continue;
            }
            _attemptConnect();
        }
    }
}

void SocketManager::_attemptConnect() {
    std::string host;
    int port;
    char greeting[4];
    {
        std::lock_guard<std::mutex> lock(m_ctlLock);
        // Copied so that the lock is free during the attempt, which can last many seconds; Connect
        // and DisConnect would otherwise block their callers that long.
        host = m_szHost;
        port = m_nPort;
        std::memcpy(greeting, m_szGreeting, 4);
    }
    Init();
    bool ok = false;
    // Checked before the cast: 65536 would turn into port 0 as a uint16_t.
    if (port > 0 && port <= 0xFFFF && !host.empty()) {
        Create(2, 1, 0);
        ok = ODSocket::Connect(host.c_str(), uint16_t(port));
        if (ok) ok = Send(greeting, 4, 0) == 4;
    }
    if (!ok) {
        Release();
    } else {
        m_nBufLen = 0;  // nothing of an earlier connection may prefix this stream
        SetOpen(true);
    }
    {
        std::lock_guard<std::mutex> lock(m_ctlLock);
        m_nState.store(ok ? 1 : 0);
        m_byLink.store(ok ? 1 : 0);
        m_byReconnect.store(0);
    }
    _notify();
}

void SocketManager::_dropConnection() {
    // A state of -1 sends the next pass of the loop to its unconnected branch, where a kept
    // reconnect request starts a new attempt.
    m_nState.store(-1);
    Release();  // waits for a write in flight, then closes the descriptor
    m_nBufLen = 0;
    _notify();
}

void SocketManager::_frame() {
    uint8_t* buffer = m_pRecvBuf.get();
    int pos = 0;
    bool framed = false;
    // The declared size can be read only once a whole header of 10 bytes is there.
    while (m_nBufLen - pos > 9) {
        // A declared payload of 11 gives a total of 21. With 30 bytes buffered, one packet is cut
        // off and 9 bytes stay for the next read.
        int total = int(ZPACKET_HEAD_SIZE) + ZPacketDeclaredSize(buffer + pos);
        if (m_nBufLen - pos < total) break;
        if (ZPacket* packet = ZPacket::Clone(buffer + pos, size_t(total))) {
            m_packetPool.AddPacket(packet);
            framed = true;
        }
        // Advances even when the clone failed, so the next header is still found at the right
        // place.
        pos += total;
    }
    if (pos > 0) {
        // The partial packet moves to the front, where the next read appends to it; source and
        // target may overlap, hence memmove.
        std::memmove(buffer, buffer + pos, size_t(m_nBufLen - pos));
        m_nBufLen -= pos;
    }
    if (framed) _notify();
}

// Puts bytes through the same framing without a socket. It uses the receive buffer and its length
// unlocked, so the receive thread must not be reading at the same time.
void SocketManager::FeedBytes(const void* bytes, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        // Framing after each chunk of at most kReadSize empties the buffer of whole packets before
        // more is added.
        size_t chunk = length < size_t(kReadSize) ? length : size_t(kReadSize);
        std::memcpy(m_pRecvBuf.get() + m_nBufLen, p, chunk);
        m_nBufLen += int(chunk);
        _frame();
        p += chunk;
        length -= chunk;
    }
}

void SocketManager::_wake() {
    if (m_wakeFd < 0) return;
    // An eventfd takes an 8-byte integer and adds it to a counter, so several wake-ups before a
    // drain merge into one.
    uint64_t one = 1;
    ssize_t ignored = ::write(m_wakeFd, &one, sizeof one);
    (void)ignored;
}

void SocketManager::_drainWake() {
    if (m_wakeFd < 0) return;
    uint64_t count;
    // One read resets the counter to zero, however many wake-ups it held.
    ssize_t ignored = ::read(m_wakeFd, &count, sizeof count);
    (void)ignored;
}

void SocketManager::_waitWake(int timeoutMs) {
    // Leaves the eventfd readable; the drain at the top of the loop resets it.
    pollfd fd = {m_wakeFd, POLLIN, 0};
    ::poll(&fd, 1, timeoutMs);
}

void SocketManager::_notify() {
    {
        std::lock_guard<std::mutex> lock(m_eventLock);
        // Raised under the lock, so a waiter cannot miss it between testing the number and going
        // to sleep.
        ++m_eventSeq;
    }
    m_event.notify_all();
}

uint64_t SocketManager::EventSeq() {
    std::lock_guard<std::mutex> lock(m_eventLock);
    return m_eventSeq;
}

// Take EventSeq before starting the action and pass it as seen: an event in between then makes
// this return at once. Returns false on time-out.
bool SocketManager::WaitEvent(uint64_t seen, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_eventLock);
    return m_event.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_eventSeq != seen; });
}
