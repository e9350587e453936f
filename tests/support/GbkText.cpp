/*
 * Converts a zero-terminated UTF-8 text to GBK with one iconv call and reports failures through
 * gtest.
 */
#include "support/GbkText.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <vector>

std::string GbkText(const char* utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no GBK";
        return {};
    }
    std::vector<char> in(utf8, utf8 + std::strlen(utf8));
    std::vector<char> out(in.size() * 2 + 4);
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // ADD_FAILURE does not stop the test, so the bytes converted before the bad sequence are still
    // returned.
    if (r == static_cast<size_t>(-1)) ADD_FAILURE() << "not convertible to GBK: " << utf8;
    return std::string(out.data(), op - out.data());
}
