#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/WaitFor.h"

class PacketWriter;

// A second player for the test server over a plain loopback socket: greets the line, sends
// requests built with the client's own builders and keeps every packet it is sent, read on
// its own thread. Waits are bounded condition waits.
class RawGameClient {
public:
    struct Packet {
        uint8_t group = 0;
        uint8_t cmd = 0;
        std::vector<uint8_t> payload;
    };
    using Match = std::function<bool(const Packet&)>;

    static constexpr int kWaitMs = kWaitLimitMs;  // a login crosses the server's password hashing

    RawGameClient() = default;
    ~RawGameClient();
    RawGameClient(const RawGameClient&) = delete;
    RawGameClient& operator=(const RawGameClient&) = delete;

    // Connects to 127.0.0.1:port and sends the greeting ("" = the client's default).
    bool Connect(uint16_t port, const std::string& greeting = "");
    // Game-line login, the role list, then entry with the role until the server accepts it.
    bool Enter(uint16_t port, const char* account, const char* password, uint32_t roleId);
    bool Send(const PacketWriter& request);
    bool Send(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload);
    // As Send, but false once the socket has taken nothing for timeoutMs (a server that
    // stopped reading) or failed (the server closed the connection).
    bool SendWithin(const PacketWriter& request, int timeoutMs);
    // The reading thread ends and the connection stays open: what the server sends from now
    // on piles up unread (a client that stalled).
    void StopReading();
    // Closes the connection (the server sees the end of the stream).
    void Close();

    // Until a packet that matches has come (counting every packet since the connection);
    // the first such packet is copied out.
    bool WaitPacket(const Match& match, Packet* out = nullptr, int timeoutMs = kWaitMs);
    // Until `count` packets that match have come.
    bool WaitMatches(const Match& match, size_t count, int timeoutMs = kWaitMs);
    // Until `count` packets of the group and command have come.
    bool WaitCount(uint8_t group, uint8_t cmd, size_t count, int timeoutMs = kWaitMs);
    std::vector<Packet> Received();
    std::vector<Packet> ReceivedOf(uint8_t group, uint8_t cmd);

private:
    void _read();

    int m_fd = -1;
    int m_stopFd = -1;  // tells the reading thread to end
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Packet> m_packets;
    bool m_closed = false;
};
