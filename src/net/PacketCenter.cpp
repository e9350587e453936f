#include "net/PacketCenter.h"

#include "core/xnList.h"
#include "core/xnTime.h"
#include "engine/base/Log.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"

namespace {
// Listeners may be built or destroyed by static objects in other files, before the center
// exists or after it is gone; they are then simply not recorded. Constant-initialised.
bool s_centerAlive = false;
}  // namespace

PacketCenter g_packetCenter;

PacketCenter::PacketCenter() : m_pListeners(xnList::Create()) {
    s_centerAlive = true;
}

PacketCenter::~PacketCenter() {
    DisConnectServer();
    m_socket.Stop();
    s_centerAlive = false;
    m_pListeners->Free();
    m_pListeners = nullptr;
}

void PacketCenter::Start() {
    m_socket.Start();
}

void PacketCenter::Stop() {
    m_socket.Stop();
    byLink = 0;
}

int PacketCenter::ConnectServer(const char* host, int port) {
    if (!m_socket.IsRunning()) {
        // Start-up normally starts the threads; a connect before that must not be lost.
        engine::logf(engine::LogLevel::Warn, "packet center: connect before start, starting the socket threads");
        m_socket.Start();
    }
    return m_socket.Connect(host, port);
}

void PacketCenter::DisConnectServer() {
    byLink = 0;
    m_socket.DisConnect();
}

int PacketCenter::Update() {
    // While a reconnect is pending the state is still the old connection's: a request sent
    // now would go to it and be dropped.
    int state = m_socket.GetReconnect() ? 0 : m_socket.GetState();
    if (byLink && state <= 0) {
        byLink = 0;
        return 0;
    }
    if (state > 0) byLink = 1;
    if (byLink != 1) return 1;
    m_socket.Filp();
    while (ZPacket* packet = m_socket.GetPacket()) {
        PacketProcess(packet);
        ZPacket::Free(packet);
    }
    return 1;
}

int PacketCenter::PacketProcess(ZPacket* packet) {
    if (byLink != 1 || !packet) return 0;
    uint32_t now = xnGetTickCount();
    if (packet->byGroup == kMapGroup)
        dwLastMapRecvTick = now;
    else
        dwLastRecvTick = now;
    const unsigned long long refusals = PacketReader::Refusals(), lines = engine::logLineCount();
    int taken = 0;
    // Indexed walk re-reading the size: listeners may join or leave during dispatch.
    for (int i = 0; i < m_pListeners->nCount && !taken; ++i)
        taken = static_cast<PacketListener*>(m_pListeners->pItems[i])->PacketProcess(packet);
    // A packet shorter than its handler reads is said once: by the handler, or else here.
    if (PacketReader::Refusals() != refusals && engine::logLineCount() == lines)
        engine::logf(engine::LogLevel::Warn, "packet %u/%u: %u bytes, short of what its handler reads",
                     unsigned(packet->byGroup), unsigned(packet->byCmd), unsigned(packet->wSize));
    return taken ? 1 : 0;
}

void PacketCenter::AddListener(PacketListener* listener) {
    if (!s_centerAlive || !listener) return;
    m_pListeners->Add(listener);
}

void PacketCenter::RemoveListener(PacketListener* listener) {
    if (!s_centerAlive) return;
    m_pListeners->Remove(listener);  // keeps the order of the others
}

int PacketCenter::ListenerIndex(PacketListener* listener) {
    return m_pListeners->IndexOf(listener);
}

int PacketCenter::ListenerCount() const {
    return m_pListeners->nCount;
}
