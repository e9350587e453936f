#pragma once
#include <string>
#include <vector>

// Writes small zip archives for tests, entries stored uncompressed under exactly the names
// given, hostile ones ("../x", "/abs") included, which ordinary zip tools refuse to write.
class ZipWriter {
public:
    // A name ending in '/' is a folder entry.
    void add(const std::string& name, const std::string& data = "");
    std::string bytes() const;
    bool save(const std::string& path) const;

private:
    struct Entry { std::string name, data; };
    std::vector<Entry> m_entries;
};
