/*
 * Converts text between encodings through iconv and handles GBK text by whole characters. Both the
 * general converter and the two GBK/UTF-8 shortcuts go through convertWith; the shortcuts keep an
 * open converter and a result buffer per thread, while the general one opens and closes its own
 * each time.
 */
#include "core/TextConvert.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const size_t kConvertBufSize = 4096;

// Runs an open converter over the source; the last byte of out is kept for the NUL.
int convertWith(iconv_t cd, const char* src, size_t srcLen, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    std::memset(out, 0, outSize);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    // Puts the converter back in its initial state, since a cached one may have stopped in the
    // middle of an earlier text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Empty or null input counts as converted and leaves an empty string.
    if (!src || srcLen == 0)
        return 1;
    char* in = const_cast<char*>(src);
    size_t inLeft = srcLen;
    char* dst = out;
    size_t dstLeft = outSize - 1;
    size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    bool whole = r != size_t(-1) && inLeft == 0;
    // iconv only writes whole characters, but a stateful target may leave a partial
    // shift sequence; nothing here uses one.
    return whole ? 1 : 0;
}

// One converter per direction and thread, opened once.
struct CachedConverter {
    iconv_t cd;
    // iconv_open takes the target encoding first, so the arguments swap here.
    CachedConverter(const char* from, const char* to) : cd(iconv_open(to, from)) {}
    ~CachedConverter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

} // namespace

int IConvConvert(const char* fromCode, const char* toCode, const char* src, size_t srcLen,
                 char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    // Cleared before the encoding names are checked, so out is a valid empty string on those
    // failures too.
    std::memset(out, 0, outSize);
    if (!fromCode || !toCode)
        return 0;
    iconv_t cd = iconv_open(toCode, fromCode);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    int ok = convertWith(cd, src, srcLen, out, outSize);
    iconv_close(cd);
    return ok;
}

char* IConvConvert_GBKToUTF8(const char* gbk)
{
    thread_local char buf[kConvertBufSize];
    thread_local CachedConverter conv("GBK", "utf-8");
    // The result of convertWith is dropped: text needing more than 4095 bytes comes back cut short
    // without a sign.
    convertWith(conv.cd, gbk, gbk ? std::strlen(gbk) : 0, buf, sizeof(buf));
    return buf;
}

char* IConvConvert_UTF8ToGBK(const char* utf8)
{
    thread_local char buf[kConvertBufSize];
    thread_local CachedConverter conv("utf-8", "GBK");
    convertWith(conv.cd, utf8, utf8 ? std::strlen(utf8) : 0, buf, sizeof(buf));
    return buf;
}

unsigned int _mbsnextc(const unsigned char* p)
{
    if (!p)
        return 0;
    // The bytes 0xB0 0xA1 give 176 * 256 + 161 = 45217.
    if (p[0] >= 0x81)
        return p[0] * 256u + p[1];
    return p[0];
}

size_t GBKFitLength(const char* text, size_t maxBytes)
{
    if (!text)
        return 0;
    size_t i = 0;
    while (text[i]) {
        // A lead byte right before the NUL counts as one byte, so the scan cannot step over the
        // end. For "A" and one double-byte character, a limit of 2 gives 1.
        size_t w = (static_cast<unsigned char>(text[i]) >= 0x81 && text[i + 1]) ? 2 : 1;
        if (i + w > maxBytes)
            break;
        i += w;
    }
    return i;
}

char* itoa(int value, char* buf, int /*radix*/)
{
    // The longest value, "-2147483648", takes 11 characters and the NUL.
    if (buf)
        std::snprintf(buf, 12, "%d", value);
    return buf;
}

int gfun_ReplaceStr(char* text)
{
    if (text) {
        for (; *text; text++) {
            if (*text == '%')
                *text = '#';
        }
    }
    return 1;
}
