#pragma once
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"

// Points the file utilities at a test's folder for the life of the object, and puts back the
// root and search paths that stood before, also when a failed assertion leaves the test early.
class ScopedResourceRoot {
public:
    // The search paths stay as they are.
    explicit ScopedResourceRoot(const std::string& root) {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        m_paths = fu->getSearchPaths();
        fu->setResourceRoot(root);
    }
    // With these search paths instead; {} for the folder's own top level alone.
    ScopedResourceRoot(const std::string& root, const std::vector<std::string>& searchPaths)
        : ScopedResourceRoot(root) {
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
    }
    ~ScopedResourceRoot() {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(m_root);
        fu->setSearchPaths(m_paths);
    }
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

private:
    std::string m_root;
    std::vector<std::string> m_paths;
};

// Loads a table that a test wrote into its folder, the root there meanwhile; the loader's
// answer is passed on.
template <class Table>
decltype(auto) LoadTable(Table& table, const std::string& dir, const char* name) {
    ScopedResourceRoot at(dir, {});
    return table.LoadFile(name);
}
