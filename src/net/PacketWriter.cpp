/*
 * Fills a zeroed buffer of header plus payload; offsets count from the payload start. Packet()
 * points into that buffer, so the pointer must not outlive the writer.
 */
#include "net/PacketWriter.h"

#include <cstring>

#include "net/PacketReader.h"
#include "net/ZPacket.h"

PacketWriter::PacketWriter(uint8_t group, uint8_t cmd, uint16_t payloadSize)
    : m_bytes(ZPACKET_HEAD_SIZE + payloadSize, 0) {
    Packet()->SetHead(group, cmd, payloadSize);
}

bool PacketWriter::Fits(size_t offset, size_t count) const {
    size_t payload = m_bytes.size() - ZPACKET_HEAD_SIZE;
    // Subtracting after the first test avoids an overflow in offset + count. With a payload of 11,
    // offset 9 takes 2 bytes but not 4.
    return offset <= payload && count <= payload - offset;
}

void PacketWriter::PutU8(size_t offset, uint8_t value) {
    if (Fits(offset, 1)) m_bytes[ZPACKET_HEAD_SIZE + offset] = value;
}

void PacketWriter::PutU16(size_t offset, uint16_t value) {
    if (!Fits(offset, 2)) return;
    uint8_t* p = m_bytes.data() + ZPACKET_HEAD_SIZE + offset;
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

void PacketWriter::PutU32(size_t offset, uint32_t value) {
    if (!Fits(offset, 4)) return;
    uint8_t* p = m_bytes.data() + ZPACKET_HEAD_SIZE + offset;
    // Shifting fixes the order to low byte first on any host.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

void PacketWriter::PutText(size_t offset, size_t width, const char* text, size_t maxCopy) {
    if (!text || width == 0 || !Fits(offset, width)) return;
    // For width 16 the default copies at most 15 bytes; an explicit maxCopy of 16 may fill the
    // field and leave no terminator.
    size_t limit = maxCopy == size_t(-1) ? width - 1 : (maxCopy < width ? maxCopy : width);
    size_t length = strnlen(text, limit);
    length = PacketReader::GbkCutLength(text, length);
    uint8_t* field = m_bytes.data() + ZPACKET_HEAD_SIZE + offset;
    // Clears whatever an earlier write left behind a shorter text.
    std::memset(field, 0, width);
    std::memcpy(field, text, length);
}

void PacketWriter::PutBytes(size_t offset, const void* bytes, size_t count) {
    if (bytes && Fits(offset, count)) std::memcpy(m_bytes.data() + ZPACKET_HEAD_SIZE + offset, bytes, count);
}
