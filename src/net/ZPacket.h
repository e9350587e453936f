#pragma once
#include <cstddef>
#include <cstdint>

// One protocol packet as it lies on the wire: a 10-byte header and N payload bytes,
// little-endian, no padding. Requests are built in a zero-filled buffer (PacketWriter);
// received packets are heap copies of exactly 10 + N bytes (Clone / Free).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire format is read in place");

constexpr size_t ZPACKET_HEAD_SIZE = 10;
constexpr size_t ZPACKET_MAX_DATA = 65535;
constexpr size_t ZPACKET_MAX_SIZE = ZPACKET_HEAD_SIZE + ZPACKET_MAX_DATA;  // 65,545
constexpr uint8_t ZPACKET_MARK1 = 0x12;
constexpr uint8_t ZPACKET_MARK2 = 0x34;

#pragma pack(push, 1)
struct ZPacket {
    uint8_t byMark1;      // 0x12 from every sender, not checked on receipt
    uint8_t byMark2;      // 0x34
    uint16_t wSize;       // payload length N
    uint32_t dwReserved;  // written as zero, ignored on receipt
    uint8_t byGroup;
    uint8_t byCmd;
    uint8_t data[ZPACKET_MAX_DATA];

    // Marks, length, zero reserved bytes, group and command.
    void SetHead(uint8_t group, uint8_t cmd, uint16_t size);
    size_t TotalSize() const { return ZPACKET_HEAD_SIZE + wSize; }

    // Heap copy of the 10 + N bytes at `bytes` (N read from the header); null on a short header.
    static ZPacket* Clone(const void* bytes, size_t available);
    static void Free(ZPacket* packet);
};
#pragma pack(pop)

static_assert(sizeof(ZPacket) == ZPACKET_MAX_SIZE, "packed header");
static_assert(offsetof(ZPacket, data) == ZPACKET_HEAD_SIZE, "packed header");

// Payload length declared by a header at `head` (at least 4 bytes).
inline uint16_t ZPacketDeclaredSize(const uint8_t* head) {
    return uint16_t(head[2] | (head[3] << 8));
}
