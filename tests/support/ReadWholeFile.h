#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The bytes of a whole file as they stand; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
