/*
 * Passes received packets to the frame thread in arrival order; whoever takes one from
 * GetNextPacket must free it.
 */
#include "net/PacketPool.h"

#include "net/ZPacket.h"

PacketPool::~PacketPool() {
    Clear();
}

void PacketPool::AddPacket(ZPacket* packet) {
    if (!packet) return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_incoming.push_back(packet);
}

void PacketPool::Flip() {
    // Clearing now would leak the unread packets, so the swap waits until the last one is taken.
    if (m_nextOut < m_outgoing.size()) return;
    m_outgoing.clear();
    m_nextOut = 0;
    std::lock_guard<std::mutex> lock(m_lock);
    m_incoming.swap(m_outgoing);
}

ZPacket* PacketPool::GetNextPacket() {
    if (m_nextOut >= m_outgoing.size()) return nullptr;
    return m_outgoing[m_nextOut++];
}

void PacketPool::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Entries before m_nextOut already belong to their reader; freeing them here would free them
    // twice.
    for (size_t i = m_nextOut; i < m_outgoing.size(); ++i) ZPacket::Free(m_outgoing[i]);
    for (ZPacket* packet : m_incoming) ZPacket::Free(packet);
    m_outgoing.clear();
    m_incoming.clear();
    m_nextOut = 0;
}
