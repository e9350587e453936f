#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Thin client wrapper over one BSD socket descriptor (-1 when there is none).
// Only the receive thread creates, connects, reads and releases descriptors. Close() may be
// called from any thread and only shuts the connection down, which wakes a blocked read or
// write. Writes from the send thread go through SendShared, which holds a use on the
// descriptor, so it is never closed (and its number reused) under a write in flight.
class ODSocket {
public:
    ODSocket() = default;
    ~ODSocket();
    ODSocket(const ODSocket&) = delete;
    ODSocket& operator=(const ODSocket&) = delete;

    int Init() { return 0; }
    // A new descriptor; any previous one is released first.
    bool Create(int family, int type, int protocol);
    // Connects to a dotted address or a host name; up to 11 tries, each on a fresh
    // descriptor, each bounded by a time-out. Ends early when the cancel descriptor
    // (see SetCancel) becomes readable while the cancel flag is set.
    bool Connect(const char* host, uint16_t port);
    // Writes all bytes; -1 as soon as one write fails or writes nothing. Never raises SIGPIPE.
    int Send(const void* buffer, int length, int flags);
    // Send from another thread: fails at once unless the connection was opened for
    // shared writes (SetOpen), so nothing overtakes the greeting on a new connection, and
    // unless it is still the connection `serial` (OpenSerial when the write was asked for)
    // names, so requests meant for a dropped connection never reach the next one.
    int SendShared(const void* buffer, int length, int flags, uint32_t serial);
    void SetOpen(bool open);
    // Counts the connections opened for shared writes.
    uint32_t OpenSerial() const { return m_openSerial.load(); }
    int Recv(void* buffer, int length, int flags);
    // Shuts the connection down in both directions (the descriptor stays until Release).
    void Close();
    // Closes the descriptor.
    void Release();

    // First IPv4 address of a host name as dotted text (out: 16 bytes).
    static bool DnsParse(const char* host, char* out);

    int GetSocket() const { return m_sock.load(); }
    // An eventfd/pipe read end polled during Connect, and the flag that makes a wake-up
    // on it abort the attempt.
    void SetCancel(int fd, const std::atomic<bool>* flag) { m_cancelFd = fd; m_cancelFlag = flag; }

    static constexpr int kConnectTries = 11;
    static constexpr int kConnectTimeoutMs = 5000;

private:
    bool ConnectOnce(const struct sockaddr_in& address);
    int WriteAll(int fd, const void* buffer, int length, int flags);
    void ReleaseLocked(std::unique_lock<std::mutex>& lock);

    std::atomic<int> m_sock{-1};
    std::mutex m_lock;                 // guards descriptor changes, m_open and m_writers
    std::condition_variable m_idle;    // signalled when the last shared write ends
    int m_writers = 0;
    bool m_open = false;
    std::atomic<uint32_t> m_openSerial{0};  // written under m_lock
    int m_family = 2, m_type = 1, m_protocol = 0;
    int m_cancelFd = -1;
    const std::atomic<bool>* m_cancelFlag = nullptr;
};
