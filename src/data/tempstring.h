#pragma once

// Small owned character string ordered by its bytes; the key type of the maps keyed by
// text (crafting groups).
class tempstring {
public:
    tempstring();
    tempstring(const char* text);
    tempstring(const tempstring& other);
    tempstring& operator=(const tempstring& other);
    ~tempstring();

    const char* c_str() const { return m_text; }
    // strcmp order: unsigned bytes, a prefix before every longer text that starts with it.
    bool operator<(const tempstring& other) const;
    bool operator==(const tempstring& other) const;

private:
    char* m_text;
};
