#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/ODSocket.h"
#include "net/PacketPool.h"

struct ZPacket;
class SendPacketPool;

// The one connection to the game server: its receive thread connects, sends the
// greeting, reads and frames packets; its send thread writes requests. The frame thread
// only asks (Connect, DisConnect, SendPacket) and collects (Filp, GetPacket).
// Threads run from Start() to Stop(); nothing starts them at load time.
class SocketManager : public ODSocket {
public:
    static constexpr size_t kRecvBufferSize = 409600;
    static constexpr int kReadSize = 2048;
    static constexpr size_t kHostSize = 35;  // 34 characters and the terminator
    static constexpr const char* kDefaultGreeting = "DUSK";

    SocketManager();
    ~SocketManager();

    void Start();
    // Stops and joins both threads, drops the connection and frees every queued packet.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    // Asks the receive thread to connect (or to reconnect to a new address); never blocks.
    int Connect(const char* host, int port);
    void DisConnect();
    // Copies the packet for the send thread; dropped while the link flag is 0.
    void SendPacket(const ZPacket* packet);
    // Send thread: writes the whole packet on the connection `serial` names (see
    // ODSocket::SendShared); -1 when the write failed or that connection is gone.
    int _handleSendPacket(ZPacket* packet, uint32_t serial);
    ZPacket* GetPacket() { return m_packetPool.GetNextPacket(); }
    void Filp() { m_packetPool.Flip(); }
    // The receive thread's loop.
    void PacketProcess();

    int GetState() const { return m_nState.load(); }
    uint8_t GetLink() const { return m_byLink.load(); }
    uint8_t GetReconnect() const { return m_byReconnect.load(); }
    std::string GetHost();
    int GetPort();

    // The four letters every connection starts with; shared with the server, so it is a
    // setting (start-up code sets it from its configuration) with a default.
    void SetGreeting(const char* greeting);
    std::string GetGreeting();

    // Frames bytes as if the receive thread had read them (in reads of at most 2,048 bytes).
    // Only while the receive thread is not running: the fuzz target and benchmarks use it.
    void FeedBytes(const void* bytes, size_t length);
    // Bytes read but not yet framed.
    int BufferedLength() const { return m_nBufLen; }

    // Waits for the next change of the connection or the next batch of received packets.
    uint64_t EventSeq();
    bool WaitEvent(uint64_t seen, int timeoutMs);
    // Waits until the send queue is empty and no write is in flight.
    bool WaitSendIdle(int timeoutMs);

private:
    void _frame();
    void _dropConnection();
    void _attemptConnect();
    void _wake();
    void _drainWake();
    void _waitWake(int fd);
    void _notify();

    std::unique_ptr<uint8_t[]> m_pRecvBuf;
    int m_nBufLen = 0;
    std::atomic<int> m_nState{-1};
    PacketPool m_packetPool;
    std::unique_ptr<SendPacketPool> m_pSendPool;
    std::atomic<uint8_t> m_byLink{0};
    char m_szHost[kHostSize] = {0};
    int m_nPort = 0;
    std::atomic<uint8_t> m_byReconnect{0};
    char m_szGreeting[5] = {0};

    std::mutex m_ctlLock;  // host, port, greeting and the flag transitions
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    int m_wakeFd = -1;

    std::mutex m_eventLock;
    std::condition_variable m_event;
    uint64_t m_eventSeq = 0;
};
