#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace engine {

// The key/value store for settings, the remembered account and versions. Kept in
// memory and written by flush() to "UserDefault.xml" in the writable folder; read back
// on first use after a restart. Keys and values are byte strings (GBK text and any other
// bytes round-trip). A file that cannot be read as a store loads as empty, is renamed
// aside (".corrupt") and is replaced at the next flush.
class UserDefaults {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    static UserDefaults* getInstance();

    // Where the store lives; by default the writable folder of FileUtils plus kFileName.
    // Setting a path drops what is in memory and loads that file on next use.
    void setFilePath(const std::string& path);
    std::string getFilePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);

    // Writes the whole store (to a temporary file, then renamed over the old one);
    // false with a log line when the folder cannot be written.
    bool flush();
    // Flushes since the process started, written or not.
    unsigned flushCount() const { return m_flushes; }
    // Forgets memory and reads the file again, as a restarted process would.
    void reload();
    // Where the last corrupt file was moved, or "" when none was found.
    std::string getCorruptFilePath();

    // The text encoding used in the file: bytes outside printable ASCII, and '%', as %XX.
    static std::string encode(const std::string& bytes);
    // False for a malformed escape.
    static bool decode(const std::string& text, std::string& out);

private:
    UserDefaults() = default;
    void ensureLoaded();
    void load();
    const std::string* find(const std::string& key);
    void put(const std::string& key, std::string value);

    std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    std::string m_path;
    std::string m_corruptPath;
    bool m_loaded = false;
    std::atomic<unsigned> m_flushes{0};
};

} // namespace engine
