/*
 * Keeps settings as a map of strings in memory and stores them in an XML file as escaped key/value
 * attributes. Getters and setters take m_mutex, then reach the map through find() or put(), which
 * load the file on first use; the private helpers expect the lock to be held already. Numbers and
 * booleans are converted to text on the way in and parsed on the way out, so the stored type is
 * not recorded and a getter falls back to its default when the text does not fit. Changes reach
 * the disk only through flush().
 */
#include "engine/storage/UserDefaults.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kRoot = "userDefaults";
constexpr const char* kEntry = "entry";

// Takes lower case too, although encode() writes capitals; -1 makes decode() reject the escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The error_code overload does not throw: a lookup that fails counts as no file.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

UserDefaults* UserDefaults::getInstance() {
    static UserDefaults instance;
    return &instance;
}

// The result is plain ASCII whatever the input, so it is valid in a file declared as UTF-8, and a
// zero byte becomes "%00" instead of cutting the text short at c_str(). Example: "50%" gives
// "50%25", and byte 0xD6 gives "%D6" (high half 13, low half 6).
std::string UserDefaults::encode(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // Unsigned, so that bytes from 0x80 up give a shift and table index of 0 to 15, not a negative
    // one.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '%') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

// On false, out holds whatever was decoded before the bad escape, so callers must drop it. "%D6"
// gives 13 * 16 + 6 = 214, the byte encode() started from.
bool UserDefaults::decode(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must be there: "%4" has size 2, and 0 + 2 >= 2 fails it, while "%41" has
        // size 3 and passes.
        if (i + 2 >= text.size()) return false;
        const int hi = hexValue(text[i + 1]);
        const int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(char(hi * 16 + lo));
        i += 2;
    }
    return true;
}

// Changes not yet flushed are lost. An empty path brings back the default location at the next
// load.
void UserDefaults::setFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
    m_values.clear();
    m_corruptPath.clear();
    m_loaded = false;
}

std::string UserDefaults::getFilePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_path;
}

// Call with m_mutex held. The flag is set before load(), so a missing or damaged file is handled
// once and not tried again on each access.
void UserDefaults::ensureLoaded() {
    if (m_loaded) return;
    m_loaded = true;
    if (m_path.empty()) m_path = FileUtils::getInstance()->getWritablePath() + kFileName;
    load();
}

void UserDefaults::load() {
    m_values.clear();
    // No file is the normal first start, not damage: the store is just empty.
    if (!fileExists(m_path)) return;

    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(m_path.c_str());
    const pugi::xml_node root = doc.child(kRoot);
    // Well-formed XML without the expected root counts as damaged too, not only a parse error.
    if (!parsed || !root) {
        // Keep the damaged file for inspection and start empty; the next flush replaces it.
        std::string aside = m_path + ".corrupt";
        // Earlier copies are kept by moving to the next free name: with ".corrupt" and
        // ".corrupt.1" present, this one becomes ".corrupt.2". The numbers stop at 99.
        for (int n = 1; fileExists(aside) && n < 100; ++n) aside = m_path + ".corrupt." + std::to_string(n);
        std::error_code ec;
        std::filesystem::rename(m_path, aside, ec);
        if (ec) {
            logf(LogLevel::Error, "UserDefaults: damaged store could not be moved aside: %s", ec.message().c_str());
        } else {
            m_corruptPath = aside;
        }
        logf(LogLevel::Warn, "UserDefaults: damaged store (%s), starting empty",
             parsed ? "no store element" : parsed.description());
        return;
    }

    size_t skipped = 0;
    for (pugi::xml_node entry = root.child(kEntry); entry; entry = entry.next_sibling(kEntry)) {
        const pugi::xml_attribute k = entry.attribute("k");
        const pugi::xml_attribute v = entry.attribute("v");
        std::string key, value;
        // One bad entry costs only itself; the rest still load. If a key appears twice, the later
        // entry wins.
        if (!k || !v || !decode(k.value(), key) || !decode(v.value(), value)) {
            ++skipped;
            continue;
        }
        m_values[key] = value;
    }
    if (skipped) logf(LogLevel::Warn, "UserDefaults: %zu malformed entries skipped", skipped);
}

// The pointer leads into m_values, so it may be used only while the lock is held and before the
// entry is changed or erased.
const std::string* UserDefaults::find(const std::string& key) {
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void UserDefaults::put(const std::string& key, std::string value) {
    ensureLoaded();
    m_values[key] = std::move(value);
}

bool UserDefaults::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* v = find(key);
    if (!v) return defaultValue;
    if (*v == "true") return true;
    if (*v == "false") return false;
    return defaultValue;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* v = find(key);
    if (!v || v->empty()) return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(v->c_str(), &end, 10);
    // The whole text must be a number: "12px" stops at 'p' and gives the default. The explicit int
    // bounds matter where long is 64 bits wide, since ERANGE alone would let 3000000000 through.
    if (*end != '\0' || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return defaultValue;
    return int(n);
}

double UserDefaults::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* v = find(key);
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    return *end == '\0' ? d : defaultValue;
}

// Takes no lock here: getDoubleForKey() locks, and std::mutex must not be locked twice by one
// thread.
float UserDefaults::getFloatForKey(const std::string& key, float defaultValue) {
    return float(getDoubleForKey(key, double(defaultValue)));
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void UserDefaults::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    put(key, value ? "true" : "false");
}

void UserDefaults::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    put(key, std::to_string(value));
}

void UserDefaults::setDoubleForKey(const std::string& key, double value) {
    char buf[64];
    // 17 significant digits are enough for any finite double to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    std::lock_guard<std::mutex> lock(m_mutex);
    put(key, buf);
}

void UserDefaults::setFloatForKey(const std::string& key, float value) {
    char buf[64];
    // Nine digits do the same for a float: 0.1f is stored as "0.100000001" and narrows back to
    // 0.1f.
    std::snprintf(buf, sizeof buf, "%.9g", double(value));
    std::lock_guard<std::mutex> lock(m_mutex);
    put(key, buf);
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    put(key, value);
}

bool UserDefaults::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return find(key) != nullptr;
}

void UserDefaults::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    m_values.erase(key);
}

bool UserDefaults::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_flushes;
    // Without this, a flush before the first read would replace the existing file with an empty
    // store.
    ensureLoaded();
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& kv : m_values) {
        pugi::xml_node entry = root.append_child(kEntry);
        entry.append_attribute("k") = encode(kv.first).c_str();
        entry.append_attribute("v") = encode(kv.second).c_str();
    }

    std::error_code ec;
    const std::filesystem::path target(m_path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one file system, and
    // the old store is untouched until the new one has been written.
    const std::string temp = m_path + ".tmp";
    if (!doc.save_file(temp.c_str(), "  ")) {
        logf(LogLevel::Error, "UserDefaults: cannot write the store");
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        logf(LogLevel::Error, "UserDefaults: cannot replace the store: %s", ec.message().c_str());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void UserDefaults::reload() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loaded = false;
    // Cleared before loading, because load() sets it again if the file proves damaged. The path
    // itself is kept.
    m_corruptPath.clear();
    ensureLoaded();
}

std::string UserDefaults::getCorruptFilePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_corruptPath;
}

} // namespace engine
