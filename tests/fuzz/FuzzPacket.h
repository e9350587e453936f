#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/ZPacket.h"

// A heap copy of exactly header and payload, as the receive thread hands them over; the
// caller frees it with ZPacket::Free. Null when the framing refuses it.
inline ZPacket* FuzzPacket(uint8_t group, uint8_t cmd, const uint8_t* payload, size_t length) {
    std::vector<uint8_t> buffer(ZPACKET_HEAD_SIZE + length, 0);
    buffer[0] = ZPACKET_MARK1;
    buffer[1] = ZPACKET_MARK2;
    buffer[2] = uint8_t(length);
    buffer[3] = uint8_t(length >> 8);
    buffer[8] = group;
    buffer[9] = cmd;
    if (length) std::memcpy(buffer.data() + ZPACKET_HEAD_SIZE, payload, length);
    return ZPacket::Clone(buffer.data(), buffer.size());
}
