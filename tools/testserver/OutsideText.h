#pragma once
#include <string>

// Texts that come from clients (names, login ids): a name is checked before it is stored,
// and every such text goes into the log escaped, so that no byte a client sends can break a
// log line or forge one.
class OutsideText {
public:
    // Whole GBK characters only (ASCII, or a lead and a trail byte that GBK maps), none of
    // them a control character.
    static bool IsCleanGbk(const std::string& text);
    // For the log: GBK characters as UTF-8, printable ASCII as it is with a backslash before
    // a backslash or a double quote, every other byte as \xNN.
    static std::string ForLog(const std::string& text);
};
