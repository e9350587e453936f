/*
 * Maps resource names to files under the configured directories and reads them whole. getFileData
 * resolves a name through fullPathForFilename, which refuses names with a ".." component, and
 * passes the path to readFile, which opens the path it is given without that check. Directories
 * are stored empty or with a trailing slash, so paths are built by plain joining.
 */
#include "engine/base/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::string withSlash(const std::string& dir) {
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) { m_root = withSlash(dir); }

void FileUtils::setSearchPaths(const std::vector<std::string>& subdirs) {
    m_searchPaths.clear();
    for (const auto& s : subdirs) addSearchPath(s);
}

void FileUtils::addSearchPath(const std::string& subdir) {
    // Refused subdirectories are dropped without a log line.
    if (subdir.empty() || !isSafeRelativeName(subdir)) return;
    m_searchPaths.push_back(withSlash(subdir));
}

void FileUtils::setWritablePath(const std::string& dir) { m_writable = withSlash(dir); }

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.find('\0') != std::string::npos) return false;
    if (name.size() > 1 && name[1] == ':') return false;
    // Each component between separators; both separators count, so "a\..\b" is refused too.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Only a component of exactly two dots is refused: in "a/../b" the second one runs from 2
        // to 4 and matches, while "a..b" and "..." pass.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeRelativeName(name) || m_root.empty()) return std::string();
    // Search paths are tried in the order added, then the root itself, then the packaged root, so
    // an earlier copy hides a later one.
    for (const auto& sub : m_searchPaths) {
        std::string candidate = m_root + sub + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = m_root + name;
    if (isRegularFile(candidate)) return candidate;
    if (!m_packaged.empty() && isRegularFile(m_packaged + name)) return m_packaged + name;
    return std::string();
}

void FileUtils::setPackagedRoot(const std::string& dir) {
    m_packaged = dir;
    if (!m_packaged.empty() && m_packaged.back() != '/') m_packaged += '/';
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::getFileData(const std::string& name, std::vector<unsigned char>& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        // A refused name is always logged, a missing file only when m_popupNotify is set.
        if (!isSafeRelativeName(name))
            logf(LogLevel::Warn, "FileUtils: refused resource name outside the root: %s", name.c_str());
        else if (m_popupNotify)
            logf(LogLevel::Warn, "FileUtils: missing resource: %s", name.c_str());
        return false;
    }
    return readFile(path, out);
}

bool FileUtils::readFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Sized once: grown by doubling, a file's buffer would hold up to twice its bytes.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        // Only a hint: the loop below reads to the end of the file whatever size was reported.
        if (size > 0) out.reserve(size_t(size));
        std::rewind(f);
    }
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error, and ferror tells them apart. An empty file
    // succeeds with out empty, while a failed read discards the bytes already gathered.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

} // namespace engine
