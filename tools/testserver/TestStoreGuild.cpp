/*
 * Keeps guilds, their members and the applications to join them in three SQLite tables. Every
 * method except the two row readers takes m_lock, prepares one statement, binds its values in
 * placeholder order and runs it, so callers on different threads take turns on the one connection.
 * ReadGuild and ReadMember turn rows into structs and rely on the column lists declared first.
 * Each write touches one table, so making an applicant a member takes two calls: SaveMember and
 * RemoveApplication.
 */
#include "TestStore.h"

#include <sqlite3.h>

namespace {

// ReadGuild fetches these by position, id at 0 through country at 6, so a change of order here
// must be matched there.
const char kGuildColumns[] = "id, name, level, resource, research, notice, country";
// Tied in the same way to ReadMember, role_id at 0 through skills at 7.
const char kMemberColumns[] = "role_id, guild_id, name, level, job, duty, contribute, skills";

}  // namespace

// Copies the row the statement stands on, so Step must have returned true first. It takes no lock
// itself; the caller already holds m_lock.
TestStore::Guild TestStore::ReadGuild(Statement& st) {
    Guild g;
    g.id = uint32_t(st.Int(0));
    g.name = st.Blob(1);
    // The cast keeps the low eight bits, so a stored 256 would come back as 0.
    g.level = uint8_t(st.Int(2));
    g.resource = uint32_t(st.Int(3));
    g.research = uint8_t(st.Int(4));
    g.notice = st.Blob(5);
    g.country = uint8_t(st.Int(6));
    return g;
}

TestStore::GuildMember TestStore::ReadMember(Statement& st) {
    GuildMember m;
    m.roleId = uint32_t(st.Int(0));
    m.guildId = uint32_t(st.Int(1));
    m.name = st.Blob(2);
    m.level = uint8_t(st.Int(3));
    m.job = uint8_t(st.Int(4));
    m.duty = uint8_t(st.Int(5));
    m.contribute = int32_t(st.Int(6));
    m.skills = st.Blob(7);
    return m;
}

// Ignores the id in guild on the way in and replaces it with the new row's id. If the insert
// fails, guild is left unchanged.
bool TestStore::AddGuild(Guild& guild) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT INTO guilds(name, level, resource, research, notice, country) VALUES(?, ?, ?, ?, ?, ?)");
    st.BindBlob(guild.name).Bind(guild.level).Bind(guild.resource).Bind(guild.research).BindBlob(guild.notice)
        .Bind(guild.country);
    if (!st.Run()) return false;
    // This value belongs to the connection, not to the statement, so it has to be read before the
    // lock is released and another insert can replace it.
    guild.id = uint32_t(sqlite3_last_insert_rowid(m_db));
    return true;
}

// Name and country are not written: they keep what AddGuild stored, whatever guild holds now.
bool TestStore::SaveGuild(const Guild& guild) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE guilds SET level = ?, resource = ?, research = ?, notice = ? WHERE id = ?");
    st.Bind(guild.level).Bind(guild.resource).Bind(guild.research).BindBlob(guild.notice).Bind(guild.id);
    // SQLite counts matched rows even if their values stay the same, so saving identical data
    // gives true and an unknown id gives false.
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// A null out asks only whether the guild exists. When the result is false, out is not written.
bool TestStore::FindGuild(uint32_t id, Guild* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, (std::string("SELECT ") + kGuildColumns + " FROM guilds WHERE id = ?").c_str());
    st.Bind(id);
    if (!st.Step()) return false;
    if (out) *out = ReadGuild(st);
    return true;
}

std::vector<TestStore::Guild> TestStore::ListGuilds() {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, (std::string("SELECT ") + kGuildColumns + " FROM guilds ORDER BY id").c_str());
    std::vector<Guild> out;
    while (st.Step()) out.push_back(ReadGuild(st));
    return out;
}

bool TestStore::DeleteGuild(uint32_t id) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM guilds WHERE id = ?");
    st.Bind(id);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// The role is the conflict key, so a role has one membership at most. Saving role 7 with guild 1
// and then with guild 2 leaves a single row, in guild 2.
bool TestStore::SaveMember(const GuildMember& m) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "INSERT INTO guild_members(role_id, guild_id, name, level, job, duty, contribute, skills)"
                 " VALUES(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(role_id) DO UPDATE SET guild_id = excluded.guild_id,"
                 " name = excluded.name, level = excluded.level, job = excluded.job, duty = excluded.duty,"
                 " contribute = excluded.contribute, skills = excluded.skills");
    st.Bind(m.roleId).Bind(m.guildId).BindBlob(m.name).Bind(m.level).Bind(m.job).Bind(m.duty).Bind(m.contribute)
        .BindBlob(m.skills);
    return st.Run();
}

bool TestStore::FindMember(uint32_t roleId, GuildMember* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, (std::string("SELECT ") + kMemberColumns + " FROM guild_members WHERE role_id = ?").c_str());
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (out) *out = ReadMember(st);
    return true;
}

// Highest duty value first, with role_id settling ties: roles 5, 8 and 9 with duties 0, 3 and 3
// come out as 8, 9, 5.
std::vector<TestStore::GuildMember> TestStore::ListMembers(uint32_t guildId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 (std::string("SELECT ") + kMemberColumns + " FROM guild_members WHERE guild_id = ? ORDER BY duty DESC, role_id")
                     .c_str());
    st.Bind(guildId);
    std::vector<GuildMember> out;
    while (st.Step()) out.push_back(ReadMember(st));
    return out;
}

bool TestStore::RemoveMember(uint32_t roleId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM guild_members WHERE role_id = ?");
    st.Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Stores only the identity part of a; duty, contribute and skills are dropped. A row ignored as a
// duplicate still gives true, because the change count is not consulted, and the earlier row keeps
// its name and level.
bool TestStore::AddApplication(const GuildMember& a) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT OR IGNORE INTO guild_applications(role_id, guild_id, name, level, job) VALUES(?, ?, ?, ?, ?)");
    st.Bind(a.roleId).Bind(a.guildId).BindBlob(a.name).Bind(a.level).Bind(a.job);
    return st.Run();
}

// Needs both ids, since a role may have applications at several guilds and only one is withdrawn
// here.
bool TestStore::RemoveApplication(uint32_t roleId, uint32_t guildId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM guild_applications WHERE role_id = ? AND guild_id = ?");
    st.Bind(roleId).Bind(guildId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Fills the fields by hand because these rows have five columns where ReadMember expects eight.
// Duty, contribute and skills are not set from the database.
std::vector<TestStore::GuildMember> TestStore::ListApplications(uint32_t guildId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT role_id, guild_id, name, level, job FROM guild_applications WHERE guild_id = ? ORDER BY role_id");
    st.Bind(guildId);
    std::vector<GuildMember> out;
    while (st.Step()) {
        GuildMember m;
        m.roleId = uint32_t(st.Int(0));
        m.guildId = uint32_t(st.Int(1));
        m.name = st.Blob(2);
        m.level = uint8_t(st.Int(3));
        m.job = uint8_t(st.Int(4));
        out.push_back(m);
    }
    return out;
}

std::vector<uint32_t> TestStore::AppliedGuilds(uint32_t roleId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT guild_id FROM guild_applications WHERE role_id = ? ORDER BY guild_id");
    st.Bind(roleId);
    std::vector<uint32_t> out;
    while (st.Step()) out.push_back(uint32_t(st.Int(0)));
    return out;
}
