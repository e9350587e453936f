/*
 * Fills packet headers and makes malloc-backed copies of received packets, which have to be
 * released through Free, not delete.
 */
#include "net/ZPacket.h"

#include <cstdlib>
#include <cstring>

void ZPacket::SetHead(uint8_t group, uint8_t cmd, uint16_t size) {
    byMark1 = ZPACKET_MARK1;
    byMark2 = ZPACKET_MARK2;
    wSize = size;
    dwReserved = 0;
    byGroup = group;
    byCmd = cmd;
}

ZPacket* ZPacket::Clone(const void* bytes, size_t available) {
    if (available < ZPACKET_HEAD_SIZE) return nullptr;
    const uint8_t* head = static_cast<const uint8_t*>(bytes);
    // A declared length of 5 needs 15 bytes; with 14 available the copy is refused, not cut short.
    size_t total = ZPACKET_HEAD_SIZE + ZPacketDeclaredSize(head);
    if (available < total) return nullptr;
    void* copy = std::malloc(total);
    if (!copy) return nullptr;
    std::memcpy(copy, bytes, total);
    return static_cast<ZPacket*>(copy);
}

void ZPacket::Free(ZPacket* packet) {
    std::free(packet);
}
