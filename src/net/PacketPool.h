#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

struct ZPacket;

// Double-buffered queue of received packets: the receive thread appends to the incoming
// list under the mutex; the frame thread swaps the lists and then reads the outgoing list
// without holding it.
class PacketPool {
public:
    PacketPool() = default;
    ~PacketPool();
    PacketPool(const PacketPool&) = delete;
    PacketPool& operator=(const PacketPool&) = delete;

    void AddPacket(ZPacket* packet);
    // Swaps the lists unless the outgoing list still holds packets.
    void Flip();
    ZPacket* GetNextPacket();
    // Frees every queued packet of both lists.
    void Clear();

private:
    std::vector<ZPacket*> m_incoming;
    std::vector<ZPacket*> m_outgoing;
    size_t m_nextOut = 0;  // first unread entry of m_outgoing
    std::mutex m_lock;
};
