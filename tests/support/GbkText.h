#pragma once
#include <string>

// GBK bytes of a UTF-8 text, so tests can write Chinese readably and compare it with what
// the tables hold. Converts through iconv; an unconvertible text fails the calling test.
std::string GbkText(const char* utf8);
