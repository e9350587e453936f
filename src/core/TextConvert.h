#pragma once
#include <cstddef>

// Converts srcLen bytes from one encoding to another into out (zeroed first, always
// NUL-terminated). Returns 1 when the whole source was converted, else 0; the output keeps
// what was converted before an invalid sequence or before it ran out of room, always
// ending on a whole character.
int IConvConvert(const char* fromCode, const char* toCode, const char* src, size_t srcLen,
                 char* out, size_t outSize);

// GBK <-> UTF-8 into one 4096-byte buffer per direction, overwritten by the next call in the
// same direction on the same thread: copy the result at once.
char* IConvConvert_GBKToUTF8(const char* gbk);
char* IConvConvert_UTF8ToGBK(const char* utf8);

// The GBK character at p: a lead byte of 0x81 or above gives lead * 256 + next byte.
unsigned int _mbsnextc(const unsigned char* p);
inline unsigned int _mbsnextc(const char* p) { return _mbsnextc(reinterpret_cast<const unsigned char*>(p)); }

// Length of the longest prefix of text, at most maxBytes long, that does not end inside a
// GBK double-byte character. Use it to cut text into fixed-width fields.
size_t GBKFitLength(const char* text, size_t maxBytes);

// Decimal only; the radix is ignored. buf needs 12 bytes.
char* itoa(int value, char* buf, int radix);

// Turns every "%" into "#" so the text can never act as a format; returns 1.
int gfun_ReplaceStr(char* text);
