#pragma once
#include <string>
#include <vector>

namespace engine {

// Resolves resource names ("cfg/itemcfg.txt") against the resource root and the search
// path, and reads whole files. A name that would leave the root (absolute, "..", a drive
// or backslash trick) is refused: it resolves to nothing.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Absolute folder of the resource tree; a trailing '/' is added when missing.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return m_root; }

    // Sub-folders of the root searched in order before the root itself.
    void setSearchPaths(const std::vector<std::string>& subdirs);
    void addSearchPath(const std::string& subdir);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Folder of the files packaged with the application, read where the resource tree lacks
    // a name (before the tree is extracted on a first start); "" = none.
    void setPackagedRoot(const std::string& dir);
    const std::string& getPackagedRoot() const { return m_packaged; }
    // Folder for files the program writes (user defaults, downloads).
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return m_writable; }

    // True when the name stays inside the tree it is resolved against.
    static bool isSafeRelativeName(const std::string& name);

    // Full path of an existing resource, or "" when it is missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file; false (and out emptied) when missing, refused or unreadable.
    bool getFileData(const std::string& name, std::vector<unsigned char>& out) const;

    // When on (the default), a resource asked for by getFileData that is missing or refused
    // is reported in the log; the game switches this off at start-up.
    void setPopupNotify(bool notify) { m_popupNotify = notify; }
    bool isPopupNotify() const { return m_popupNotify; }

    // Reads an absolute path (already resolved); false when unreadable.
    static bool readFile(const std::string& path, std::vector<unsigned char>& out);

private:
    std::string m_root;
    std::string m_writable;
    std::string m_packaged;
    std::vector<std::string> m_searchPaths;
    bool m_popupNotify = true;
};

} // namespace engine
