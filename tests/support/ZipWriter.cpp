/*
 * Builds the archive in memory in one pass: local headers and data go to one string while the
 * matching directory records gather in a second, which is appended before the end record. Names
 * are written as given, without any check, and sizes and offsets are 32-bit fields.
 */
#include "support/ZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>

namespace {

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so 0x04034b50 becomes the bytes 50 4B 03 04.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

void ZipWriter::add(const std::string& name, const std::string& data) { m_entries.push_back({name, data}); }

std::string ZipWriter::bytes() const {
    std::string out, central;
    for (const auto& e : m_entries) {
        const auto crc = static_cast<uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        const auto size = static_cast<uint32_t>(e.data.size());
        // Taken before the local header is appended, since the directory record must point at that
        // header's first byte.
        const auto offset = static_cast<uint32_t>(out.size());
        // Local header: version 10, no flags, stored, no time, crc, sizes, name.
        put32(out, 0x04034b50);
        // The last field is a DOS date, whose month and day count from 1: 0x21 is month 1, day 1.
        put16(out, 10); put16(out, 0); put16(out, 0); put16(out, 0); put16(out, 0x21);
        put32(out, crc); put32(out, size); put32(out, size);
        put16(out, static_cast<uint32_t>(e.name.size())); put16(out, 0);
        out += e.name;
        out += e.data;
        // Central directory record for the same entry.
        put32(central, 0x02014b50);
        put16(central, 0x031E); put16(central, 10); put16(central, 0); put16(central, 0);
        put16(central, 0); put16(central, 0x21);
        put32(central, crc); put32(central, size); put32(central, size);
        put16(central, static_cast<uint32_t>(e.name.size())); put16(central, 0); put16(central, 0);
        put16(central, 0); put16(central, 0);
        // The upper 16 bits are the mode: 0x41ED is octal 40755, a folder, and 0x81A4 is octal
        // 100644, a regular file.
        put32(central, !e.name.empty() && e.name.back() == '/' ? 0x41ED0010u : 0x81A40000u);  // unix mode, folder flag
        put32(central, offset);
        central += e.name;
    }
    // One entry "a" holding "hi" puts the directory at 33: a 30-byte header, the name and two data
    // bytes.
    const auto centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0); put16(out, 0);
    put16(out, static_cast<uint32_t>(m_entries.size())); put16(out, static_cast<uint32_t>(m_entries.size()));
    put32(out, static_cast<uint32_t>(central.size())); put32(out, centralOffset);
    put16(out, 0);
    return out;
}

bool ZipWriter::save(const std::string& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const std::string data = bytes();
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(f);
}
