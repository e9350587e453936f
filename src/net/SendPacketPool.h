#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

struct ZPacket;
class SocketManager;

// The send queue and its thread. The thread sleeps on the condition until packets are
// queued, then writes them one by one through its owner without holding the queue's
// mutex, so a request queued during a slow write never waits for the network.
class SendPacketPool {
public:
    explicit SendPacketPool(SocketManager* owner);
    ~SendPacketPool();
    SendPacketPool(const SendPacketPool&) = delete;
    SendPacketPool& operator=(const SendPacketPool&) = delete;

    void Start();
    // Ends the thread after the write in progress; queued packets are freed unsent.
    void Stop();

    // Takes ownership of a heap packet, asked for on the connection `serial` names.
    void AddSendPacket(ZPacket* packet, uint32_t serial = 0);
    // The send thread's loop.
    void UpdateSendPacket();
    // Waits until the queue is empty and no write is in progress; false on time-out.
    bool WaitIdle(int timeoutMs);

private:
    struct Queued {
        ZPacket* packet;
        uint32_t serial;
    };
    std::deque<Queued> m_queue;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::mutex m_lock;
    SocketManager* m_owner;
    std::thread m_thread;
    bool m_stop = false;
    bool m_writing = false;
};
