/*
 * Keeps the list of who is playing: it is filled as roles enter, move and leave, and searched by
 * role, name or connection. Whatever touches the list does so under m_lock, and lookups hand out
 * copies, so a caller can go through entries or send to them without holding the lock. Such a copy
 * can be out of date, and its server pointer is good only as long as that line exists.
 */
#include "RoleRoster.h"

#include "LineServer.h"

void RoleRoster::Enter(LineServer& line, const Session& session, const TestStore::Role& role) {
    Entry e;
    e.roleId = role.id;
    e.name = role.name;
    e.country = role.country;
    e.job = role.job;
    e.sex = role.sex;
    e.level = role.level;
    e.line = line.Index();
    e.server = &line;
    e.connection = session.connection;
    std::lock_guard<std::mutex> lock(m_lock);
    // One entry per role and one role per connection: older ones are replaced.
    for (size_t i = m_entries.size(); i-- > 0;) {
        // Going from the back keeps the indexes still to be visited right after an erase. Two
        // entries can go in one call: the role's old one and another role's on this connection.
        const Entry& old = m_entries[i];
        if (old.roleId == role.id || (old.server == &line && old.connection == session.connection))
            m_entries.erase(m_entries.begin() + long(i));
    }
    m_entries.push_back(e);
}

void RoleRoster::Place(uint32_t roleId, int map, int x, int y) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (Entry& e : m_entries) {
        if (e.roleId != roleId) continue;
        e.map = map;
        e.x = x;
        e.y = y;
    }
}

bool RoleRoster::Leave(const LineServer& line, int connection, Entry* gone) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // A connection number counts only together with its line. When the role has since entered
        // on another connection, nothing matches here and its newer entry stays.
        if (m_entries[i].server != &line || m_entries[i].connection != connection) continue;
        if (gone) *gone = m_entries[i];
        m_entries.erase(m_entries.begin() + long(i));
        return true;
    }
    return false;
}

void RoleRoster::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.clear();
}

bool RoleRoster::Find(uint32_t roleId, Entry* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Entry& e : m_entries) {
        if (e.roleId != roleId) continue;
        if (out) *out = e;
        return true;
    }
    return false;
}

bool RoleRoster::FindByName(const std::string& name, Entry* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Entry& e : m_entries) {
        // An empty name finds nobody, not even an entry without a name.
        if (name.empty() || e.name != name) continue;
        if (out) *out = e;
        return true;
    }
    return false;
}

bool RoleRoster::FindConnection(const LineServer& line, int connection, Entry* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Entry& e : m_entries) {
        if (e.server != &line || e.connection != connection) continue;
        if (out) *out = e;
        return true;
    }
    return false;
}

std::vector<RoleRoster::Entry> RoleRoster::All() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries;
}

size_t RoleRoster::Count() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.size();
}

bool RoleRoster::Send(const Entry& to, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    if (!to.server) return false;
    // The session is made up for this send and carries just the connection and the role id.
    Session session;
    session.connection = to.connection;
    session.roleId = to.roleId;
    return to.server->Send(session, group, cmd, payload);
}
