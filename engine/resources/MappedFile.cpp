/*
 * Maps a regular, non-empty file read-only and unmaps it when the object goes, so pointers taken
 * from data() must not outlive the MappedFile.
 */
#include "engine/resources/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<MappedFile> MappedFile::open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    void* p = MAP_FAILED;
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
        // mmap refuses a length of zero, so an empty file is turned away here with its own reason.
        error = "not a file with contents";
    } else {
        p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // errno is turned into text before close, which may change it.
        if (p == MAP_FAILED) error = std::strerror(errno);
    }
    ::close(fd);  // the mapping stays valid without the descriptor
    if (p == MAP_FAILED) return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const uint8_t*>(p), size_t(st.st_size)));
}

MappedFile::~MappedFile() { ::munmap(const_cast<uint8_t*>(m_data), m_size); }

} // namespace engine
