#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "TestStore.h"

class LineServer;
struct Session;

// The roles in the game right now, one entry per role: who they are, where they stand and
// the connection that plays them. Groups read it to reach the other real players.
class RoleRoster {
public:
    struct Entry {
        uint32_t roleId = 0;
        std::string name;      // GBK
        uint8_t country = 1;
        uint8_t job = 1, sex = 0, level = 1;
        int map = 0;           // 0 until the map group placed the role
        int x = 0, y = 0;
        int line = 0;          // index of the line it plays on
        LineServer* server = nullptr;
        int connection = 0;
    };

    // A role entered on the session's connection; an older entry of the role is replaced.
    void Enter(LineServer& line, const Session& session, const TestStore::Role& role);
    // The role's map and position; nothing when it is not entered.
    void Place(uint32_t roleId, int map, int x, int y);
    // The connection closed: its entry goes (a newer connection of the role keeps its own).
    // False when that connection played no role.
    bool Leave(const LineServer& line, int connection, Entry* gone = nullptr);
    void Clear();

    bool Find(uint32_t roleId, Entry* out);
    // By the exact GBK name.
    bool FindByName(const std::string& name, Entry* out);
    bool FindConnection(const LineServer& line, int connection, Entry* out);
    std::vector<Entry> All();
    size_t Count();

    // To the entry's connection; false when it is gone.
    static bool Send(const Entry& to, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload);

private:
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};
