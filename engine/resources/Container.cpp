#include "engine/resources/Container.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Anything above this is a corrupt header, not a texture.
constexpr size_t kMaxUnpacked = size_t(256) << 20;

// The cast comes before the shift so that a first byte of 0x80 or more does not shift into the
// sign bit of an int.
uint32_t readBE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t readBE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
void putBE32(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v); }

constexpr uint32_t kAdlerBase = 65521;

#if defined(__SSE2__)
// 32 bytes a step: the byte sums by sum of absolute differences, the sums weighted by their
// place in the step kept per place in 16 bits and weighted once at the end.
void adlerBlock(const uint8_t* p, size_t steps, uint32_t& s1, uint32_t& s2) {
    const __m128i zero = _mm_setzero_si128();
    __m128i vs1 = zero, vs2 = zero, a = zero, b = zero, c = zero, d = zero;
    for (size_t i = 0; i < steps; ++i, p += 32) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        // Adds the byte sums of the earlier steps before this step's own go in: each earlier byte
        // counts once more for each of the 32 bytes that follow it, and the shift by 5 after the
        // loop supplies that 32.
        vs2 = _mm_add_epi32(vs2, vs1);
        vs1 = _mm_add_epi32(vs1, _mm_add_epi32(_mm_sad_epu8(x, zero), _mm_sad_epu8(y, zero)));
        a = _mm_add_epi16(a, _mm_unpacklo_epi8(x, zero));
        b = _mm_add_epi16(b, _mm_unpackhi_epi8(x, zero));
        c = _mm_add_epi16(c, _mm_unpacklo_epi8(y, zero));
        d = _mm_add_epi16(d, _mm_unpackhi_epi8(y, zero));
    }
    vs2 = _mm_slli_epi32(vs2, 5);
    vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(a, _mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25)));
    vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(b, _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17)));
    vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(c, _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9)));
    vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(d, _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1)));
    uint32_t l1[4], l2[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l1), vs1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l2), vs2);
    // Uses s1 as it was before the block, since it enters s2 once per byte, so this must come
    // before s1 is updated. The product is taken in 64 bits.
    const uint64_t sum2 = uint64_t(s2) + uint64_t(s1) * steps * 32 + l2[0] + l2[1] + l2[2] + l2[3];
    // The sums of absolute differences land in the low half of each 64-bit lane, so l1[1] and
    // l1[3] stay zero.
    s1 = uint32_t((uint64_t(s1) + l1[0] + l1[2]) % kAdlerBase);
    s2 = uint32_t(sum2 % kAdlerBase);
}
#endif

// The zlib stream's own check: a CCZ is unpacked as a raw stream and checked here, several
// times faster than zlib's byte-at-a-time sums over a screen-sized sheet.
uint32_t adler32Of(const uint8_t* p, size_t n) {
    uint32_t s1 = 1, s2 = 0;
#if defined(__SSE2__)
    // 4096 bytes (128 steps) keep every place sum within the signed 16 bits it is weighted in.
    constexpr size_t kSteps = 128;
    // At most 128 * 255 = 32640 gathers in one place, below 32767. Fewer than 32 bytes are left
    // for the loop below.
    while (n >= 32) {
        const size_t steps = std::min(kSteps, n / 32);
        adlerBlock(p, steps, s1, s2);
        p += steps * 32;
        n -= steps * 32;
    }
#endif
    while (n > 0) {
        // 5552 is the longest run for which s2 cannot overflow 32 bits before the modulo.
        const size_t chunk = std::min<size_t>(n, 5552);
        for (size_t i = 0; i < chunk; ++i) {
            s1 += p[i];
            s2 += s1;
        }
        s1 %= kAdlerBase;
        s2 %= kAdlerBase;
        p += chunk;
        n -= chunk;
    }
    return s2 << 16 | s1;
}

// Every byte of out up to its final size is written by inflate: with an expected size the
// stream must fill it exactly, otherwise out is cut to what was produced, and a failure
// empties it. So the buffer grows without a zero fill.
bool inflateStream(const uint8_t* data, size_t size, int windowBits, size_t expected, PixelBytes& out,
                   std::string& error) {
    // A zlib stream: its two-byte header is read here and its check computed after.
    const bool zlibStream = windowBits == MAX_WBITS;
    if (zlibStream) {
        if (size < 6 || (data[0] & 0x0F) != Z_DEFLATED || (data[0] >> 4) > 7 || (data[0] << 8 | data[1]) % 31 != 0) {
            error = "corrupt compressed data";
            return false;
        }
        if (data[1] & 0x20) { error = "compressed data needs a dictionary"; return false; }
        data += 2;
        size -= 2;
        windowBits = -MAX_WBITS;
    }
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
    const uint8_t* trailer = zs.next_in;
    const size_t trailerSize = zs.avail_in;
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
    if (zlibStream && (trailerSize < 4 || readBE32(trailer) != adler32Of(out.data(), produced))) {
        error = trailerSize < 4 ? "compressed data truncated or too large" : "incorrect data check";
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
    // deflateBound covers the worst case, which lets a single Z_FINISH call complete the stream.
    // The first skip bytes are left for the caller's header.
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
    // Only three letters are compared, so a CCZ with another fourth byte is still recognised and
    // gets its own error in unpackContainer instead of passing as plain data.
    if (size >= 4 && std::memcmp(data, "CCZ", 3) == 0) return ContainerKind::Ccz;
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) return ContainerKind::Gzip;
    return ContainerKind::Plain;
}

bool unpackContainer(const uint8_t* data, size_t size, PixelBytes& out, std::string& error) {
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
    // The header is written after deflating, since deflateStream sizes the buffer; the 16 matches
    // the offset unpackContainer reads from.
    if (!deflateStream(data, size, MAX_WBITS, out, 16)) return false;
    std::memcpy(out.data(), "CCZ!", 4);
    out[4] = 0; out[5] = 0;      // zlib
    out[6] = 0; out[7] = 2;      // version
    putBE32(out.data() + 8, 0);  // reserved
    putBE32(out.data() + 12, uint32_t(size));
    return true;
}

// Adding 16 to the window bits makes zlib write the gzip header and trailer itself, so no room is
// reserved.
bool packGzip(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    return deflateStream(data, size, 16 + MAX_WBITS, out, 0);
}

} // namespace engine
