/*
 * Carries outgoing packets to a single writing thread, which frees each one after one attempt,
 * successful or not. The queue and both flags are guarded by m_lock, which the thread gives up
 * while it writes or sleeps.
 */
#include "net/SendPacketPool.h"

#include <chrono>

#include "net/SocketManager.h"
#include "net/ZPacket.h"

SendPacketPool::SendPacketPool(SocketManager* owner) : m_owner(owner) {}

SendPacketPool::~SendPacketPool() {
    Stop();
}

void SendPacketPool::Start() {
    if (m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = false;
    }
    m_thread = std::thread([this] { UpdateSendPacket(); });
}

void SendPacketPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Set under the lock, so the thread cannot miss it between testing m_stop and starting to
        // wait.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    // The thread has been joined, so nobody else owns what is left.
    for (const Queued& queued : m_queue) ZPacket::Free(queued.packet);
    m_queue.clear();
    // Callers of WaitIdle would otherwise sleep until their time-out, as the thread no longer
    // signals.
    m_idle.notify_all();
}

void SendPacketPool::AddSendPacket(ZPacket* packet, uint32_t serial) {
    if (!packet) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(Queued{packet, serial});
    }
    m_wake.notify_one();
}

void SendPacketPool::UpdateSendPacket() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
        if (m_queue.empty()) {
            m_idle.notify_all();
            // Needs no predicate: the loop tests m_stop and the queue again after any wake-up,
            // even a spurious one.
            m_wake.wait(lock);
            continue;
        }
        Queued queued = m_queue.front();
        m_queue.pop_front();
        // Tells WaitIdle that an empty queue is not yet idle while this packet is being written.
        m_writing = true;
        lock.unlock();
        m_owner->_handleSendPacket(queued.packet, queued.serial);  // a failed write just drops it
        ZPacket::Free(queued.packet);
        lock.lock();
        m_writing = false;
    }
}

bool SendPacketPool::WaitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_queue.empty() && !m_writing; });
}
