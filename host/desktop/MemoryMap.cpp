/*
 * Turns the kernel's smaps listing into megabytes per owner. ReadSelf fetches the text and the
 * executable's path and hands both to Parse, which rebuilds the group table from zero and adds
 * each mapping's Rss to the group its header line chose. MB and Summary read that table
 * afterwards.
 */
#include "MemoryMap.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace host {

namespace {

// Parse pairs these with the results of groupOf by name, so the spelling must agree in both;
// Summary prints them in this order.
const char* const kGroups[] = {"heap",    "other anonymous", "GL driver",      "Java VM",
                               "program", "fonts",           "other libraries"};

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The group of a mapping by its path ("" for anonymous memory).
const char* groupOf(const std::string& path, const std::string& program) {
    // Has to come before the '[' test below, which would also take "[heap]".
    if (path == "[heap]") return "heap";
    if (path.empty() || path[0] == '[') return "other anonymous";  // [anon:...], stacks, [vdso]
    if (path == program) return "program";
    // Mesa's software renderer and its code generator, and the GL dispatch libraries.
    if (contains(path, "/dri/") || contains(path, "libLLVM") || contains(path, "libgallium") ||
        contains(path, "libglapi") || contains(path, "libEGL") || contains(path, "libGLES") ||
        contains(path, "libGLdispatch"))
        return "GL driver";
    if (contains(path, "/jvm/")) return "Java VM";
    if (contains(path, ".ttf") || contains(path, ".ttc") || contains(path, ".otf")) return "fonts";
    return "other libraries";
}

} // namespace

bool MemoryMap::ReadSelf() {
    std::ifstream in("/proc/self/smaps");
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    char exe[4096];
    // readlink adds no terminator, so the string is built from n. On failure program stays empty
    // and matches no path, because groupOf deals with empty paths first.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    Parse(text.str(), n > 0 ? std::string(exe, size_t(n)) : std::string());
    return true;
}

void MemoryMap::Parse(const std::string& smaps, const std::string& program) {
    m_groups.clear();
    for (const char* g : kGroups) m_groups.push_back({g, 0});
    m_total = 0;
    std::istringstream in(smaps);
    std::string line;
    // Points into m_groups, which no longer grows once the loop above has filled it.
    Group* current = nullptr;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        long kb = 0;
        // "Rss: 2048 kB" adds 2.0 to the group of the latest header line and to the total.
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) {
            if (current) current->mb += double(kb) / 1024.0;
            m_total += double(kb) / 1024.0;
            continue;
        }
        // A mapping's first line: "start-end perms offset dev inode [path]"; the other lines
        // are "Key: value" and have no '-' in their first word.
        const size_t space = line.find(' ');
        const std::string first = line.substr(0, space);
        // An empty first word has no '-', so back() is not reached for it.
        if (first.find('-') == std::string::npos || first.back() == ':') continue;
        std::istringstream fields(line);
        std::string range, perms, offset, dev, inode, path;
        fields >> range >> perms >> offset >> dev >> inode;
        // Takes the rest of the line, not one word, so a path with spaces stays whole.
        std::getline(fields, path);
        const size_t start = path.find_first_not_of(' ');
        path = start == std::string::npos ? std::string() : path.substr(start);
        const std::string name = groupOf(path, program);
        current = nullptr;
        for (Group& g : m_groups)
            if (g.name == name) current = &g;
    }
}

double MemoryMap::MB(const std::string& group) const {
    for (const Group& g : m_groups)
        if (g.name == group) return g.mb;
    return 0;
}

std::string MemoryMap::Summary() const {
    char part[64];
    // Each figure is rounded by itself, so the parts may not add up: two groups of 1.4 print as 1
    // and 1 under a total of 3.
    std::snprintf(part, sizeof part, "%.0f MB:", m_total);
    std::string s = part;
    const char* sep = " ";
    for (const Group& g : m_groups) {
        std::snprintf(part, sizeof part, "%s%s %.0f", sep, g.name.c_str(), g.mb);
        s += part;
        sep = ", ";
    }
    return s;
}

} // namespace host
