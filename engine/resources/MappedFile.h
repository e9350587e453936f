#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A whole file mapped read-only. Its pages are the file's own: only those read are resident,
// and the system can drop them again under pressure, where a copy on the heap stays.
class MappedFile {
public:
    // Null (with a reason in error) for a missing, unreadable or empty file.
    static std::unique_ptr<MappedFile> open(const std::string& path, std::string& error);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    MappedFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace engine
