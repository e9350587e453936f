#pragma once
#include <cstdint>

#include "net/SocketManager.h"

struct ZPacket;
struct xnList;
class PacketListener;

// Joins the socket layer to the client: owns the connection, the listener list and the
// receive times read by the link watch. Everything here runs on the frame thread.
class PacketCenter {
public:
    PacketCenter();
    ~PacketCenter();

    // Starts the socket threads; called once at library start-up (and by tests).
    void Start();
    // Stops them, drops the connection and every queued packet; the listeners stay.
    void Stop();

    int ConnectServer(const char* host, int port);
    void DisConnectServer();
    // Per-frame step: dispatches what the receive thread queued. 0 in the frame that
    // notices the connection is gone, else 1.
    int Update();
    // Offers one packet to the listeners in order; 1 when one consumed it.
    int PacketProcess(ZPacket* packet);

    void AddListener(PacketListener* listener);
    void RemoveListener(PacketListener* listener);
    int ListenerIndex(PacketListener* listener);
    int ListenerCount() const;

    SocketManager& Socket() { return m_socket; }

    uint8_t byLink = 0;                // 1 while the center sees a connection
    uint32_t dwLastRecvTick = 0;       // last packet of any group but 101; 0 = none
    uint32_t dwLastMapRecvTick = 0;    // last packet of group 101; 0 = none

    static constexpr uint8_t kMapGroup = 101;

private:
    xnList* m_pListeners;  // PacketListener* in registration order, not owned
    SocketManager m_socket;
};

extern PacketCenter g_packetCenter;
