/*
 * Keeps each text in its own heap buffer, so no two objects share storage. The constructors go
 * through copyText, which turns null into an empty text; m_text is therefore never null and the
 * strcmp comparisons need no check.
 */
#include "data/tempstring.h"

#include <cstring>

namespace {
char* copyText(const char* text) {
    if (text == nullptr) text = "";
    size_t n = std::strlen(text);
    char* p = new char[n + 1];
    std::memcpy(p, text, n + 1);
    return p;
}
} // namespace

tempstring::tempstring() : m_text(copyText("")) {}
tempstring::tempstring(const char* text) : m_text(copyText(text)) {}
tempstring::tempstring(const tempstring& other) : m_text(copyText(other.m_text)) {}

tempstring& tempstring::operator=(const tempstring& other) {
    if (this != &other) {
        // Copies before freeing, so the old text survives when the allocation throws.
        char* p = copyText(other.m_text);
        delete[] m_text;
        m_text = p;
    }
    return *this;
}

tempstring::~tempstring() { delete[] m_text; }

bool tempstring::operator<(const tempstring& other) const { return std::strcmp(m_text, other.m_text) < 0; }
bool tempstring::operator==(const tempstring& other) const { return std::strcmp(m_text, other.m_text) == 0; }
