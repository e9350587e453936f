#include "engine/resources/Container.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Anything above this is a corrupt header, not a texture.
constexpr size_t kMaxUnpacked = size_t(256) << 20;

uint32_t readBE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t readBE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
void putBE32(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v); }

bool inflateStream(const uint8_t* data, size_t size, int windowBits, size_t expected,
                   std::vector<uint8_t>& out, std::string& error) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, windowBits) != Z_OK) { error = "zlib init failed"; return false; }
    out.clear();
    out.resize(expected ? expected : size * 4 + 1024);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.total_out == out.size()) {
            if (expected || out.size() >= kMaxUnpacked) break;
            out.resize(std::min(out.size() * 2, kMaxUnpacked));
        }
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = uInt(out.size() - zs.total_out);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended early
    }
    size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        error = rc == Z_DATA_ERROR ? "corrupt compressed data" : "compressed data truncated or too large";
        out.clear();
        return false;
    }
    if (expected && produced != expected) {
        error = "unpacked size differs from the header";
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}

bool deflateStream(const uint8_t* data, size_t size, int windowBits, std::vector<uint8_t>& out, size_t skip) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(skip + deflateBound(&zs, uLong(size)) + 32);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    zs.next_out = out.data() + skip;
    zs.avail_out = uInt(out.size() - skip);
    int rc = deflate(&zs, Z_FINISH);
    out.resize(skip + zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END;
}

} // namespace

ContainerKind detectContainer(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "CCZ", 3) == 0) return ContainerKind::Ccz;
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) return ContainerKind::Gzip;
    return ContainerKind::Plain;
}

bool unpackContainer(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& error) {
    switch (detectContainer(data, size)) {
    case ContainerKind::Plain:
        out.assign(data, data + size);
        return true;
    case ContainerKind::Gzip:
        return inflateStream(data, size, 16 + MAX_WBITS, 0, out, error);
    case ContainerKind::Ccz: {
        // "CCZ!", compression type (BE16, 0 = zlib), version (BE16), reserved, unpacked length (BE32).
        if (size < 16) { error = "container header truncated"; return false; }
        if (data[3] != '!') { error = "encrypted container not supported"; return false; }
        if (readBE16(data + 4) != 0) { error = "unknown container compression"; return false; }
        if (readBE16(data + 6) > 2) { error = "unsupported container version"; return false; }
        size_t len = readBE32(data + 12);
        if (len == 0 || len > kMaxUnpacked) { error = "container claims an invalid size"; return false; }
        return inflateStream(data + 16, size - 16, MAX_WBITS, len, out, error);
    }
    }
    return false;
}

bool packCcz(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    if (!deflateStream(data, size, MAX_WBITS, out, 16)) return false;
    std::memcpy(out.data(), "CCZ!", 4);
    out[4] = 0; out[5] = 0;      // zlib
    out[6] = 0; out[7] = 2;      // version
    putBE32(out.data() + 8, 0);  // reserved
    putBE32(out.data() + 12, uint32_t(size));
    return true;
}

bool packGzip(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    return deflateStream(data, size, 16 + MAX_WBITS, out, 0);
}

} // namespace engine
