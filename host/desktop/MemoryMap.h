#pragma once
#include <string>
#include <vector>

namespace host {

// The resident memory of this process by owner, from its mappings (/proc/self/smaps): what
// the program holds on its heap and in other anonymous memory, and the pages of the files it
// maps, grouped by who supplies them (the GL driver, the Java VM, the program itself, the
// fonts it draws with, the other libraries). Pages written in a file's mapping count with that file.
class MemoryMap {
public:
    struct Group {
        std::string name;
        double mb = 0;
    };

    // Reads the mappings of this process; false when they cannot be read.
    bool ReadSelf();
    // Reads smaps text; program is the path of the running executable.
    void Parse(const std::string& smaps, const std::string& program);

    double TotalMB() const { return m_total; }
    const std::vector<Group>& Groups() const { return m_groups; }
    double MB(const std::string& group) const;
    // "266 MB: heap 137, other anonymous 20, GL driver 62, Java VM 26, program 2, fonts 4,
    // other libraries 13".
    std::string Summary() const;

private:
    double m_total = 0;
    std::vector<Group> m_groups;
};

} // namespace host
