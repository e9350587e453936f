#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct ZPacket;

// What the readers of one thread asked of their payloads while a watch is set: the furthest
// end of a field asked for (a check included), and whether a read found its payload short.
// It lets a caller that offers one packet learn the size its handlers read.
struct PacketReadWatch {
    size_t reach = 0;
    bool asked = false;      // a field, a check or the size was asked for
    bool shortSeen = false;  // a read went past the end
};

// The one reader of server payloads. Every read is checked against the payload length:
// a read past the end yields 0 (or an empty text) and marks the reader short, so a handler
// reads all its fields and then drops the packet once with IsShort().
class PacketReader {
public:
    explicit PacketReader(const ZPacket* packet);
    PacketReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    size_t Size() const {
        if (s_watch) s_watch->asked = true;
        return m_size;
    }
    bool IsShort() const { return m_short; }
    // True when [offset, offset + count) lies inside the payload (no mark on failure).
    bool Has(size_t offset, size_t count) const {
        if (s_watch) Note(offset, count);
        if (offset <= m_size && count <= m_size - offset) return true;
        s_refusals++;
        return false;
    }

    uint8_t U8(size_t offset);
    uint16_t U16(size_t offset);
    uint32_t U32(size_t offset);
    int8_t I8(size_t offset) { return int8_t(U8(offset)); }
    int16_t I16(size_t offset) { return int16_t(U16(offset)); }
    int32_t I32(size_t offset) { return int32_t(U32(offset)); }

    // Fixed-width GBK text field of `width` bytes: the text up to its first zero byte, or the
    // whole field cut at a character boundary when it has none. The whole field must lie
    // inside the payload, else "" and short.
    std::string Text(size_t offset, size_t width);
    // Zero-terminated text running at most to the end of the payload (trailing texts).
    // An offset past the end gives "" and marks short; an offset at the end gives "".
    std::string TailText(size_t offset);
    // Copies a fixed-width text field into dst (dstSize bytes, always terminated, cut at a
    // character boundary). Returns false (dst empty) when the field is short.
    bool CopyText(size_t offset, size_t width, char* dst, size_t dstSize);
    // Pointer to `count` raw bytes inside the payload, or null (and short).
    const uint8_t* Bytes(size_t offset, size_t count);

    // Length of the longest prefix of text[0, length) that ends on a GBK character boundary.
    static size_t GbkCutLength(const char* text, size_t length);

    // Sets (or with null ends) the watch of the calling thread's readers.
    static void Watch(PacketReadWatch* watch) { s_watch = watch; }
    // Reads and checks that the calling thread's readers found past their payload's end.
    static unsigned long long Refusals() { return s_refusals; }

private:
    bool Check(size_t offset, size_t count);
    static void Note(size_t offset, size_t count);

    static inline thread_local PacketReadWatch* s_watch = nullptr;
    static inline thread_local unsigned long long s_refusals = 0;

    const uint8_t* m_data;
    size_t m_size;
    bool m_short = false;
};
