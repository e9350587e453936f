#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ZPacket;

// Builds one request in a zero-filled buffer: the header is written at construction,
// payload fields by offset. Writes outside the declared payload are ignored, so a layout
// mistake can never run past the buffer.
class PacketWriter {
public:
    PacketWriter(uint8_t group, uint8_t cmd, uint16_t payloadSize);

    void PutU8(size_t offset, uint8_t value);
    void PutU16(size_t offset, uint16_t value);
    void PutU32(size_t offset, uint32_t value);
    // GBK text into a zero-filled field of `width` bytes: at most maxCopy bytes
    // (default width - 1, so it stays terminated; at most width), never splitting a
    // double-byte character.
    void PutText(size_t offset, size_t width, const char* text, size_t maxCopy = size_t(-1));
    void PutBytes(size_t offset, const void* bytes, size_t count);

    ZPacket* Packet() { return reinterpret_cast<ZPacket*>(m_bytes.data()); }
    const uint8_t* Bytes() const { return m_bytes.data(); }
    size_t TotalSize() const { return m_bytes.size(); }

private:
    bool Fits(size_t offset, size_t count) const;

    std::vector<uint8_t> m_bytes;
};
