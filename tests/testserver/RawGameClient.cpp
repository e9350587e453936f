/*
 * Speaks the framed game protocol over a plain loopback TCP socket, with one background thread
 * reading whatever the server sends. The caller's thread connects and sends, while the reader cuts
 * the byte stream into packets and appends them to a shared list under m_lock, signalling
 * m_changed each time. Waits and getters look through that list without removing anything, so a
 * packet stays visible until the next successful connect clears it. Connecting has to come first,
 * since sends fail without a socket.
 */
#include "RawGameClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "login/AccountPacket.h"
#include "net/PacketWriter.h"
#include "net/SocketManager.h"
#include "net/ZPacket.h"

RawGameClient::~RawGameClient() { Close(); }

bool RawGameClient::Connect(uint16_t port, const std::string& greeting) {
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    {
        // Close has already joined the previous reader, so no late packet from the old connection
        // can land in the list after this clear.
        std::lock_guard<std::mutex> lock(m_lock);
        m_packets.clear();
        m_closed = false;
    }
    // Has to exist before the thread starts, because the reader polls it together with the socket.
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { _read(); });
    const std::string hello = greeting.empty() ? std::string(SocketManager::kDefaultGreeting) : greeting;
    // Just the first four bytes go out, with no packet header around them. MSG_NOSIGNAL turns a
    // broken connection into a failed send instead of a SIGPIPE that would end the process.
    return ::send(m_fd, hello.data(), 4, MSG_NOSIGNAL) == 4;
}

// Each step waits for the server's answer before the next goes out. A count of 1 is enough because
// Connect emptied the list.
bool RawGameClient::Enter(uint16_t port, const char* account, const char* password, uint32_t roleId) {
    using AP = AccountPacket;
    if (!Connect(port)) return false;
    if (!Send(AP::GameLogin(account, password, 1, "device-0002", 10))) return false;
    if (!WaitCount(AP::kGroup, AP::CMD_ROLE_LIST, 1)) return false;
    if (!Send(AP::EnterGame(roleId))) return false;
    return WaitCount(AP::kGroup, AP::CMD_ENTERED, 1);
}

bool RawGameClient::Send(const PacketWriter& request) {
    if (m_fd < 0) return false;
    const uint8_t* bytes = request.Bytes();
    size_t done = 0;
    while (done < request.TotalSize()) {
        const ssize_t n = ::send(m_fd, bytes + done, request.TotalSize() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The timeout applies to each wait for buffer space, not to the whole packet: with 200 ms, two
// stalls can take almost 400 ms. After a false return, part of the packet may already be sent.
bool RawGameClient::SendWithin(const PacketWriter& request, int timeoutMs) {
    if (m_fd < 0) return false;
    const uint8_t* bytes = request.Bytes();
    size_t done = 0;
    while (done < request.TotalSize()) {
        const ssize_t n = ::send(m_fd, bytes + done, request.TotalSize() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        pollfd writable{m_fd, POLLOUT, 0};
        if (::poll(&writable, 1, timeoutMs) <= 0 || (writable.revents & (POLLERR | POLLHUP))) return false;
    }
    return true;
}

// Ends the reader but keeps the socket open, so unread data piles up in the kernel buffers and the
// server's sends can stall. Sending still works, and m_closed stays false.
void RawGameClient::StopReading() {
    if (m_stopFd < 0) return;
    const uint64_t one = 1;
    if (::write(m_stopFd, &one, sizeof one) != sizeof one) return;
    if (m_thread.joinable()) m_thread.join();
}

bool RawGameClient::Send(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    PacketWriter w(group, cmd, uint16_t(payload.size()));
    if (!payload.empty()) w.PutBytes(0, payload.data(), payload.size());
    return Send(w);
}

// Shutdown comes first because it wakes a reader blocked in poll; the descriptors are closed only
// after the join, so the thread never polls a reused number. The -1 values make a repeated call
// harmless.
void RawGameClient::Close() {
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    if (m_stopFd >= 0) ::close(m_stopFd);
    m_fd = m_stopFd = -1;
}

void RawGameClient::_read() {
    std::vector<uint8_t> buffer;
    uint8_t chunk[4096];
    for (;;) {
        pollfd wait[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(wait, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (wait[1].revents & POLLIN) return;  // stalled on purpose: the connection stays open
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer.insert(buffer.end(), chunk, chunk + n);
        size_t pos = 0;
        std::vector<Packet> framed;
        while (buffer.size() - pos >= ZPACKET_HEAD_SIZE) {
            const uint8_t* head = buffer.data() + pos;
            // The declared size leaves out the header. With 30 bytes buffered and a first packet
            // of 20 in total, one packet is framed and the other 10 bytes wait for the next recv.
            const size_t total = ZPACKET_HEAD_SIZE + ZPacketDeclaredSize(head);
            if (buffer.size() - pos < total) break;
            framed.push_back({head[8], head[9], std::vector<uint8_t>(head + ZPACKET_HEAD_SIZE, head + total)});
            pos += total;
        }
        buffer.erase(buffer.begin(), buffer.begin() + long(pos));
        if (framed.empty()) continue;
        std::lock_guard<std::mutex> lock(m_lock);
        m_packets.insert(m_packets.end(), framed.begin(), framed.end());
        m_changed.notify_all();
    }
    // Reached when the peer closes, on a socket error or after Close shuts the socket down, but
    // not through StopReading.
    std::lock_guard<std::mutex> lock(m_lock);
    m_closed = true;
    m_changed.notify_all();
}

// Packets that arrived before the call count too. The matcher runs with m_lock held, so it must
// not call back into methods that take that lock.
bool RawGameClient::WaitPacket(const Match& match, Packet* out, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    const bool found = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const Packet& p : m_packets)
            if (match(p)) return true;
        return false;
    });
    if (found && out)
        for (const Packet& p : m_packets)
            if (match(p)) {
                *out = p;
                break;
            }
    return found;
}

// Counts over the whole list, not from the moment of the call: with one match already there, a
// count of 2 needs just one more.
bool RawGameClient::WaitMatches(const Match& match, size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const Packet& p : m_packets) n += match(p);
        return n >= count;
    });
}

bool RawGameClient::WaitCount(uint8_t group, uint8_t cmd, size_t count, int timeoutMs) {
    return WaitMatches([&](const Packet& p) { return p.group == group && p.cmd == cmd; }, count, timeoutMs);
}

std::vector<RawGameClient::Packet> RawGameClient::Received() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_packets;
}

std::vector<RawGameClient::Packet> RawGameClient::ReceivedOf(uint8_t group, uint8_t cmd) {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Packet> out;
    for (const Packet& p : m_packets)
        if (p.group == group && p.cmd == cmd) out.push_back(p);
    return out;
}
