/*
 * Decodes little-endian integers and GBK text from a payload by byte offset. The accessors go
 * through Check, whose short mark is never reset, so one test after the last read covers them all.
 * While a watch is set on the thread, the same path records how far the reads reached.
 */
#include "net/PacketReader.h"

#include <cstdint>
#include <cstring>

#include "net/ZPacket.h"

PacketReader::PacketReader(const ZPacket* packet)
    : m_data(packet ? packet->data : nullptr), m_size(packet ? packet->wSize : 0) {}

void PacketReader::Note(size_t offset, size_t count) {
    s_watch->asked = true;
    // Saturates instead of wrapping, so a huge count cannot pass for a small reach.
    const size_t end = count > SIZE_MAX - offset ? SIZE_MAX : offset + count;
    if (end > s_watch->reach) s_watch->reach = end;
}

bool PacketReader::Check(size_t offset, size_t count) {
    if (Has(offset, count)) return true;  // a miss counts as a refusal there
    m_short = true;
    if (s_watch) s_watch->shortSeen = true;
    return false;
}

uint8_t PacketReader::U8(size_t offset) {
    return Check(offset, 1) ? m_data[offset] : 0;
}

uint16_t PacketReader::U16(size_t offset) {
    if (!Check(offset, 2)) return 0;
    // Low byte first: the bytes 34 12 give 0x1234.
    return uint16_t(m_data[offset] | (m_data[offset + 1] << 8));
}

uint32_t PacketReader::U32(size_t offset) {
    if (!Check(offset, 4)) return 0;
    const uint8_t* p = m_data + offset;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

size_t PacketReader::GbkCutLength(const char* text, size_t length) {
    size_t i = 0;
    while (i < length) {
        // A byte with the top bit set leads a two-byte character. For B0 A1 B0 with length 3, the
        // last lead byte has no partner and the result is 2.
        size_t step = (static_cast<unsigned char>(text[i]) & 0x80) ? 2 : 1;
        if (i + step > length) break;
        i += step;
    }
    return i;
}

static size_t FieldTextLength(const uint8_t* field, size_t width) {
    if (width == 0) return 0;  // also covers the empty reader, whose data may be null
    const void* zero = std::memchr(field, 0, width);
    size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - field) : width;
    return PacketReader::GbkCutLength(reinterpret_cast<const char*>(field), length);
}

std::string PacketReader::Text(size_t offset, size_t width) {
    if (!Check(offset, width)) return std::string();
    const uint8_t* field = m_data + offset;
    return std::string(reinterpret_cast<const char*>(field), FieldTextLength(field, width));
}

std::string PacketReader::TailText(size_t offset) {
    // A count of zero only demands offset <= m_size, which is why the exact end passes.
    if (!Check(offset, 0)) return std::string();
    const uint8_t* field = m_data + offset;
    return std::string(reinterpret_cast<const char*>(field), FieldTextLength(field, m_size - offset));
}

bool PacketReader::CopyText(size_t offset, size_t width, char* dst, size_t dstSize) {
    if (!dst || dstSize == 0) return false;
    // Terminated before the check, so a short field still leaves an empty string.
    dst[0] = 0;
    if (!Check(offset, width)) return false;
    const uint8_t* field = m_data + offset;
    size_t length = FieldTextLength(field, width);
    // One byte is kept for the terminator. Two double-byte characters into dstSize 4 leave room
    // for 3 bytes, and the cut lowers that to 2.
    if (length > dstSize - 1) length = GbkCutLength(reinterpret_cast<const char*>(field), dstSize - 1);
    if (length > 0) std::memcpy(dst, field, length);
    dst[length] = 0;
    return true;
}

const uint8_t* PacketReader::Bytes(size_t offset, size_t count) {
    return Check(offset, count) ? m_data + offset : nullptr;
}
