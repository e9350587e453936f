/*
 * Wraps one socket descriptor for connecting with a time limit, sending from several threads and
 * tearing down without closing it under a shared writer. Create makes the descriptor, Connect
 * tries it and replaces it between tries, and SetOpen admits shared writers under a new serial.
 * SendShared registers as a writer under the mutex but sends outside it. Close only stops the
 * traffic, while Release waits for registered writers and then gives the descriptor back.
 */
#include "net/ODSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>


ODSocket::~ODSocket() {
    Release();
}

bool ODSocket::Create(int family, int type, int protocol) {
    std::unique_lock<std::mutex> lock(m_lock);
    ReleaseLocked(lock);
    // Kept because Connect calls Create again with the same values for each retry.
    m_family = family;
    m_type = type;
    m_protocol = protocol;
    int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    m_sock.store(fd);
    return fd >= 0;
}

// Writes the first IPv4 address found; out needs 16 bytes, 15 for the longest dotted form and one
// for the NUL.
bool ODSocket::DnsParse(const char* host, char* out) {
    if (!host || !out) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // s_addr is in network order, so its bytes read from left to right on any machine.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&address->sin_addr.s_addr);
    std::snprintf(out, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    ::freeaddrinfo(found);
    return true;
}

bool ODSocket::Connect(const char* host, uint16_t port) {
    if (!host || !*host) return false;
    char dotted[16] = {0};
    // atoi gives 0 for a name that starts with a letter, which goes to the resolver; a leading
    // non-zero number is taken as a dotted address.
    if (std::atoi(host) == 0) {
        if (!DnsParse(host, dotted)) return false;
    } else {
        std::snprintf(dotted, sizeof dotted, "%s", host);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, dotted, &address.sin_addr) != 1) return false;

    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        // Checked before every try, so a cancel that arrives between tries creates no further
        // socket.
        if (m_cancelFlag && m_cancelFlag->load()) return false;
        // A socket whose connect failed is in an unspecified state: each try gets a new one.
        if (attempt > 0 && !Create(m_family, m_type, m_protocol)) return false;
        if (ConnectOnce(address)) return true;
        sched_yield();
    }
    return false;
}

// Connects in non-blocking mode so that the wait can be limited and cancelled. Only success
// restores the old flags; a failed descriptor stays as it is until it is replaced or released.
bool ODSocket::ConnectOnce(const sockaddr_in& address) {
    int fd = m_sock.load();
    if (fd < 0) return false;
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (rc != 0 && errno != EINPROGRESS) return false;
    if (rc != 0) {
        int waitedMs = 0;
        for (;;) {
            pollfd fds[2] = {{fd, POLLOUT, 0}, {m_cancelFd, POLLIN, 0}};
            int slice = 100;
            // Without a cancel descriptor only the first entry is polled.
            int n = ::poll(fds, m_cancelFd >= 0 ? 2 : 1, slice);
            if (n < 0 && errno != EINTR) return false;
            // Errors and hang-ups end the wait as well; SO_ERROR below tells them from success. A
            // finished connect is taken before a cancel seen in the same round.
            if (n > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) break;
            if (m_cancelFd >= 0 && (fds[1].revents & POLLIN)) {
                if (m_cancelFlag && m_cancelFlag->load()) return false;
                // A wake-up without the cancel flag is read away, or the next poll would return at
                // once for the same signal.
                uint64_t drained;
                ssize_t ignored = ::read(m_cancelFd, &drained, sizeof drained);
                (void)ignored;
            }
            // Counted in poll slices: the engine clock may be stepped by hand in tests.
            waitedMs += slice;
            // A round that wakes early still counts as a full 100 ms, so the real wait can be
            // shorter than the limit.
            if (waitedMs >= kConnectTimeoutMs) return false;
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    }
    // Blocking mode has to return, because WriteAll would treat a full send buffer on a
    // non-blocking socket as a failure.
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

int ODSocket::Send(const void* buffer, int length, int flags) {
    // This path does not count as a writer, so Release does not wait for it.
    return WriteAll(m_sock.load(), buffer, length, flags);
}

int ODSocket::SendShared(const void* buffer, int length, int flags, uint32_t serial) {
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        fd = m_sock.load();
        // The serial turns away a sender that still belongs to an earlier opening, even if a new
        // socket is already open.
        if (!m_open || fd < 0 || serial != m_openSerial.load()) return -1;
        // Counted under the same lock as the check, so ReleaseLocked either sees this writer or
        // has already closed the door to it.
        ++m_writers;
    }
    // Sent without the mutex, so a blocked send cannot hold up Close or Release.
    int result = WriteAll(fd, buffer, length, flags);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (--m_writers == 0) m_idle.notify_all();
    }
    return result;
}

void ODSocket::SetOpen(bool open) {
    std::lock_guard<std::mutex> lock(m_lock);
    bool opened = open && m_sock.load() >= 0;
    // The serial rises only on the change from closed to open; opening twice keeps it, and opening
    // without a socket leaves the state closed.
    if (opened && !m_open) m_openSerial.store(m_openSerial.load() + 1);
    m_open = opened;
}

int ODSocket::WriteAll(int fd, const void* buffer, int length, int flags) {
    if (fd < 0 || length < 0) return -1;
    const char* p = static_cast<const char*>(buffer);
    int sent = 0;
    // send may take only part: of 1000 bytes it may accept 600, and the next round offers the
    // other 400. MSG_NOSIGNAL turns a lost peer into an error return instead of SIGPIPE.
    while (sent < length) {
        ssize_t n = ::send(fd, p + sent, size_t(length - sent), flags | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        sent += int(n);
    }
    return length;
}

int ODSocket::Recv(void* buffer, int length, int flags) {
    int fd = m_sock.load();
    if (fd < 0) return -1;
    ssize_t n;
    do {
        n = ::recv(fd, buffer, size_t(length), flags);
    } while (n < 0 && errno == EINTR);
    // 0 means that the peer has ended its side, and -1 an error or no socket.
    return int(n);
}

void ODSocket::Close() {
    std::lock_guard<std::mutex> lock(m_lock);
    int fd = m_sock.load();
    // Shutting down wakes blocked calls but keeps the descriptor number taken, so no other thread
    // can hit a reused one.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void ODSocket::Release() {
    std::unique_lock<std::mutex> lock(m_lock);
    ReleaseLocked(lock);
}

void ODSocket::ReleaseLocked(std::unique_lock<std::mutex>& lock) {
    int fd = m_sock.load();
    if (fd < 0) return;
    // Cleared before waiting so that no new writer can register and the count can fall to 0.
    m_open = false;
    if (m_writers > 0) {
        ::shutdown(fd, SHUT_RDWR);  // ends a blocked write at once
        // The wait gives up the mutex, which the writers need in order to sign off.
        m_idle.wait(lock, [this] { return m_writers == 0; });
    }
    // Withdrawn before the close, so later calls read -1 and not a number the system may hand out
    // again.
    m_sock.store(-1);
    ::close(fd);
}
