/*
 * Creates a uniquely named temporary directory and deletes it recursively; a failed creation
 * leaves the path empty.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <filesystem>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "duskmere-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}
