/*
 * Ties an object's lifetime to its place in the packet center's list and sends through the
 * center's socket, which queues a clone, so the caller keeps its own packet.
 */
#include "net/PacketListener.h"

#include "net/PacketCenter.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"

PacketListener::PacketListener() {
    g_packetCenter.AddListener(this);
}

PacketListener::~PacketListener() {
    g_packetCenter.RemoveListener(this);
}

int PacketListener::PacketProcess(ZPacket*) {
    return 0;
}

void PacketListener::SendPacket(ZPacket* packet) {
    g_packetCenter.Socket().SendPacket(packet);
}

void PacketListener::SendCmd(uint8_t group, uint8_t cmd) {
    PacketWriter writer(group, cmd, 11);
    SendPacket(writer.Packet());
}
