#pragma once
#include <cstdint>

struct ZPacket;

// Base of every consumer of server packets: construction registers the object with the
// packet center (construction order is dispatch order), destruction unregisters it.
class PacketListener {
public:
    PacketListener();
    virtual ~PacketListener();
    PacketListener(const PacketListener&) = delete;
    PacketListener& operator=(const PacketListener&) = delete;

    // Nonzero when the packet was consumed; later listeners do not see it.
    virtual int PacketProcess(ZPacket* packet);

    // Queues a built packet for the send thread (dropped while the link is down).
    void SendPacket(ZPacket* packet);
    // A command without data of its own: 21 bytes, payload length 11, all payload zero.
    void SendCmd(uint8_t group, uint8_t cmd);

protected:
    struct Unlisted {};
    // For objects that join the listener list later (see ReconnectModel).
    explicit PacketListener(Unlisted) {}
};
