/*
 * Keeps the test server's accounts, roles, places, honours and notices in one SQLite file, reached
 * through a single connection that m_lock guards. Open creates the missing tables, and the other
 * methods then lock, prepare a Statement, bind its values in the order of the question marks, and
 * step it. A store that isn't open or a statement that fails comes back as false, an empty value
 * or NoAccount, with the SQLite message on stderr when preparing or opening failed. Password
 * hashing runs outside the lock because it is slow on purpose. Writers read sqlite3_changes under
 * the same lock, since that count belongs to the connection and not to a statement.
 */
#include "TestStore.h"

#include <cstdio>
#include <ctime>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

namespace {

// The count isn't stored with the account, so changing it makes the hashes already in a store file
// stop matching their passwords.
const int kHashRounds = 20000;
const size_t kSaltBytes = 16;
// As long as one SHA-256 output, so PBKDF2 derives a single block. CheckLogin compares lengths
// first, so accounts stored with another length would no longer match.
const size_t kHashBytes = 32;

// Open runs these in order on every new connection. SQLite keeps foreign_keys per connection, so
// without the first line the ON DELETE CASCADE clauses below could do nothing. IF NOT EXISTS
// leaves existing tables as they are, which also means that a column added to a CREATE here
// doesn't reach a store file that already has the table. An index has to follow its table.
const char* const kSchema[] = {
    "PRAGMA foreign_keys = ON",
    // One flush per commit instead of the rollback journal's several: a crowd registering at
    // once waits on the disk far less, and every acknowledged write is still on it.
    "PRAGMA journal_mode = WAL",
    "PRAGMA synchronous = FULL",
    "CREATE TABLE IF NOT EXISTS accounts ("
    " id INTEGER PRIMARY KEY,"
    " name BLOB NOT NULL UNIQUE,"
    " salt BLOB NOT NULL,"
    " hash BLOB NOT NULL,"
    " area_lock INTEGER NOT NULL DEFAULT -1,"
    " banned INTEGER NOT NULL DEFAULT 0,"
    " back_key BLOB NOT NULL DEFAULT '',"
    " created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS roles ("
    " id INTEGER PRIMARY KEY,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " line INTEGER NOT NULL,"
    " name BLOB NOT NULL UNIQUE,"
    " level INTEGER NOT NULL DEFAULT 1,"
    " job INTEGER NOT NULL,"
    " country INTEGER NOT NULL,"
    " sex INTEGER NOT NULL,"
    " created INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS roles_by_account ON roles(account_id, line)",
    "CREATE TABLE IF NOT EXISTS notices (line INTEGER PRIMARY KEY, text BLOB NOT NULL)",
    "CREATE TABLE IF NOT EXISTS role_places ("
    " role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
    " map INTEGER NOT NULL,"
    " x INTEGER NOT NULL,"
    " y INTEGER NOT NULL)",
    // Store files from before it keep no honour: their roles get it at their next entry.
    "CREATE TABLE IF NOT EXISTS role_honours ("
    " role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
    " honour INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS guilds ("
    " id INTEGER PRIMARY KEY,"
    " name BLOB NOT NULL UNIQUE,"
    " level INTEGER NOT NULL,"
    " resource INTEGER NOT NULL,"
    " research INTEGER NOT NULL,"
    " notice BLOB NOT NULL,"
    " country INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS guild_members ("
    " role_id INTEGER PRIMARY KEY,"
    " guild_id INTEGER NOT NULL REFERENCES guilds(id) ON DELETE CASCADE,"
    " name BLOB NOT NULL, level INTEGER NOT NULL, job INTEGER NOT NULL,"
    " duty INTEGER NOT NULL, contribute INTEGER NOT NULL, skills BLOB NOT NULL)",
    "CREATE TABLE IF NOT EXISTS guild_applications ("
    " role_id INTEGER NOT NULL,"
    " guild_id INTEGER NOT NULL REFERENCES guilds(id) ON DELETE CASCADE,"
    " name BLOB NOT NULL, level INTEGER NOT NULL, job INTEGER NOT NULL,"
    " PRIMARY KEY(role_id, guild_id))",
    // Friends, friend requests and mail; the other side may be a village player, no role.
    "CREATE TABLE IF NOT EXISTS friendships ("
    " low INTEGER NOT NULL, high INTEGER NOT NULL, gift INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(low, high))",
    "CREATE TABLE IF NOT EXISTS friend_requests ("
    " recipient INTEGER NOT NULL, sender INTEGER NOT NULL, created INTEGER NOT NULL,"
    " PRIMARY KEY(recipient, sender))",
    "CREATE TABLE IF NOT EXISTS mails ("
    " id INTEGER PRIMARY KEY, recipient INTEGER NOT NULL, sender_id INTEGER NOT NULL,"
    " sender_name BLOB NOT NULL, text BLOB NOT NULL, state INTEGER NOT NULL, gold INTEGER NOT NULL,"
    " item1 INTEGER NOT NULL, count1 INTEGER NOT NULL, item2 INTEGER NOT NULL, count2 INTEGER NOT NULL,"
    " expire INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS mails_by_recipient ON mails(recipient)",
    // The extension values of attached pieces; mails stored before it simply have none.
    "CREATE TABLE IF NOT EXISTS mail_items ("
    " mail_id INTEGER NOT NULL REFERENCES mails(id) ON DELETE CASCADE, slot INTEGER NOT NULL,"
    " ex BLOB NOT NULL, PRIMARY KEY(mail_id, slot))",
    "CREATE TABLE IF NOT EXISTS social_seeds (role INTEGER NOT NULL, kind INTEGER NOT NULL, PRIMARY KEY(role, kind))",
    "CREATE TABLE IF NOT EXISTS mentor_teachers (role INTEGER PRIMARY KEY, created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS mentorships ("
    " id INTEGER PRIMARY KEY, teacher INTEGER NOT NULL, student INTEGER NOT NULL,"
    " student_gift INTEGER NOT NULL, teacher_gift INTEGER NOT NULL, value INTEGER NOT NULL,"
    " UNIQUE(teacher, student))",
    "CREATE TABLE IF NOT EXISTS mentor_requests ("
    " id INTEGER PRIMARY KEY, teacher INTEGER NOT NULL, student INTEGER NOT NULL, UNIQUE(teacher, student))",
    // Reward claims: a flag's bits for a period (a month for the monthly ones, 0 for good).
    "CREATE TABLE IF NOT EXISTS reward_flags ("
    " role_id INTEGER NOT NULL, flag INTEGER NOT NULL, period INTEGER NOT NULL, value INTEGER NOT NULL,"
    " PRIMARY KEY(role_id, flag))",
    // Bags and purses: a role's row in role_bags marks its bag as dealt, even when emptied.
    "CREATE TABLE IF NOT EXISTS role_bags (role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS role_items ("
    " role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE, idx INTEGER NOT NULL,"
    " base INTEGER NOT NULL, count INTEGER NOT NULL, place INTEGER NOT NULL, pos INTEGER NOT NULL,"
    " ex BLOB NOT NULL, PRIMARY KEY(role_id, idx))",
    "CREATE TABLE IF NOT EXISTS role_online ("
    " role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
    " day INTEGER NOT NULL, step INTEGER NOT NULL, seconds INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS role_bound_diamonds ("
    " role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE, amount INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS role_life_skills ("
    " role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
    " skill INTEGER NOT NULL, vigor INTEGER NOT NULL, learned INTEGER NOT NULL)",
    // Pets and mounts: a role's row in role_stables marks its starting ones as dealt, even
    // when all were released. Store files from before these tables deal them once more.
    "CREATE TABLE IF NOT EXISTS role_stables ("
    " role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
    " worn INTEGER NOT NULL, next_id INTEGER NOT NULL, mode INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS role_pets ("
    " role_id INTEGER NOT NULL REFERENCES role_stables(role_id) ON DELETE CASCADE, pos INTEGER NOT NULL,"
    " id INTEGER NOT NULL, name BLOB NOT NULL, base INTEGER NOT NULL, level INTEGER NOT NULL,"
    " variat INTEGER NOT NULL, exp INTEGER NOT NULL, hp INTEGER NOT NULL, life INTEGER NOT NULL,"
    " strengthen BLOB NOT NULL, skills BLOB NOT NULL, skill_levels BLOB NOT NULL, PRIMARY KEY(role_id, pos))",
    "CREATE TABLE IF NOT EXISTS role_horses ("
    " role_id INTEGER NOT NULL REFERENCES role_stables(role_id) ON DELETE CASCADE, pos INTEGER NOT NULL,"
    " id INTEGER NOT NULL, name BLOB NOT NULL, base INTEGER NOT NULL, level INTEGER NOT NULL,"
    " exp INTEGER NOT NULL, devour INTEGER NOT NULL, cult BLOB NOT NULL, pending BLOB NOT NULL,"
    " PRIMARY KEY(role_id, pos))",
    "CREATE TABLE IF NOT EXISTS role_purses ("
    " role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
    " gold INTEGER NOT NULL, diamonds INTEGER NOT NULL)",
};

}  // namespace

// A failed prepare leaves m_stmt null, and the other methods accept that: binds do nothing, Step
// and Run return false, Int gives 0 and Blob an empty string. Callers can therefore chain their
// binds and check only the final result, even before Open or after Close, when db is null.
TestStore::Statement::Statement(sqlite3* db, const char* sql) {
    if (!db || sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store: cannot prepare a statement: %s\n", db ? sqlite3_errmsg(db) : "no store");
        m_stmt = nullptr;
    }
}

// Finalizing null does nothing. In the store's methods the Statement is declared after the lock
// guard, so it is destroyed first and the lock still covers this call.
TestStore::Statement::~Statement() { sqlite3_finalize(m_stmt); }

// m_next is the position of the next question mark and moves on with each bind, so the order of a
// chain must match the order of the marks in the SQL text.
TestStore::Statement& TestStore::Statement::Bind(int64_t value) {
    if (m_stmt) sqlite3_bind_int64(m_stmt, m_next, value);
    ++m_next;
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be passed. Zero
// bytes inside the value survive because the length is given. An empty string is bound as a blob
// of length zero, not as NULL, and so satisfies the NOT NULL columns.
TestStore::Statement& TestStore::Statement::BindBlob(const std::string& value) {
    if (m_stmt) sqlite3_bind_blob(m_stmt, m_next, value.data(), int(value.size()), SQLITE_TRANSIENT);
    ++m_next;
    return *this;
}

// The end of the rows and an error both give false, so readers treat a failed query like a missing
// row.
bool TestStore::Statement::Step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }

// True means that the statement ran to its end, not that it changed anything: an UPDATE that
// matches no row also succeeds. Writers that need a hit check sqlite3_changes as well.
bool TestStore::Statement::Run() {
    if (!m_stmt) return false;
    int rc;
    // Rows that the statement may return are stepped over, as only the final code tells whether it
    // completed.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

// Columns count from 0, while the parameters of Bind count from 1. SQLite turns a NULL column into
// 0.
int64_t TestStore::Statement::Int(int column) { return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0; }

std::string TestStore::Statement::Blob(int column) {
    if (!m_stmt) return "";
    // The pointer belongs to SQLite and is valid only until the next step or the finalize, hence
    // the copy below. The size is asked for after the data, because fetching the blob may convert
    // the column first. A blob of length zero comes back as a null pointer and becomes an empty
    // string.
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data && size > 0 ? std::string(static_cast<const char*>(data), size_t(size)) : std::string();
}

TestStore::~TestStore() { Close(); }

// A store that is already open stays as it is and gives true, even when another folder is passed.
// An empty folder means the working directory.
bool TestStore::Open(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_db) return true;
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + kFileName;
    // SQLITE_OPEN_CREATE makes a missing file, but not a missing folder, which ends in the failure
    // branch.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store: cannot open %s: %s\n", path.c_str(), m_db ? sqlite3_errmsg(m_db) : "no memory");
        // SQLite usually hands out a handle even when opening fails, and it has to be closed after
        // its message was read. It is null only when memory ran out, and closing null does
        // nothing.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // When another connection holds the file locked, statements wait up to 2000 ms before they
    // fail as busy. It is set before the schema so that those statements wait too.
    sqlite3_busy_timeout(m_db, 2000);
    for (const char* sql : kSchema)
        if (!Exec(sql)) {
            // Back to the closed state, so that a later Open can try again. No transaction
            // surrounds the list, so tables created before the failing statement stay in the file.
            sqlite3_close(m_db);
            m_db = nullptr;
            return false;
        }
    return true;
}

// May be called repeatedly. Taking the lock waits for a running method to finish, and with it its
// Statement; sqlite3_close would refuse to close a connection that still has unfinalized
// statements.
void TestStore::Close() {
    std::lock_guard<std::mutex> lock(m_lock);
    sqlite3_close(m_db);
    m_db = nullptr;
}

// For SQL without parameters or results. The caller already holds m_lock, which can't be taken
// twice by one thread, so this must not lock.
bool TestStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "store: %s\n", error ? error : "statement failed");
    // The message was allocated by SQLite and has to go back through its own free, which accepts
    // null.
    sqlite3_free(error);
    return false;
}

// Random raw bytes from OpenSSL; an empty string signals that the generator failed, and callers
// must not store it.
std::string TestStore::NewSalt() {
    unsigned char salt[kSaltBytes];
    if (RAND_bytes(salt, int(sizeof salt)) != 1) return "";
    return std::string(reinterpret_cast<char*>(salt), sizeof salt);
}

// PBKDF2 with HMAC-SHA-256. The same password and salt give the same 32 raw bytes, which is how
// CheckLogin can repeat the stored result. The bytes are not text, so they are kept in a BLOB
// column. Empty on failure.
std::string TestStore::HashPassword(const std::string& password, const std::string& salt) {
    unsigned char out[kHashBytes];
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), kHashRounds, EVP_sha256(), int(sizeof out), out) != 1)
        return "";
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

// False when the name is taken, when hashing fails or when the store can't write; the caller can't
// tell these apart.
bool TestStore::CreateAccount(const std::string& name, const std::string& password, int areaLock,
                              const std::string& backKey) {
    // Salt and hash are made before the lock is taken, so several registrations can hash at the
    // same time and other methods don't wait for the rounds.
    const std::string salt = NewSalt();
    const std::string hash = HashPassword(password, salt);
    if (salt.empty() || hash.empty()) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    // With OR IGNORE a taken name is no error: the insert is skipped, Run succeeds and the change
    // count is 0. The UNIQUE column decides, so no separate lookup is needed that another thread
    // could overtake.
    Statement st(m_db, "INSERT OR IGNORE INTO accounts(name, salt, hash, area_lock, back_key, created) "
                       "VALUES(?, ?, ?, ?, ?, ?)");
    st.BindBlob(name).BindBlob(salt).BindBlob(hash).Bind(areaLock).BindBlob(backKey).Bind(
        int64_t(std::time(nullptr)));
    // Run has to come first: after a failed statement the count would still be that of an earlier
    // one.
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Names are compared as bytes, so upper and lower case differ. Passing null for out only tests
// whether the account exists.
bool TestStore::FindAccount(const std::string& name, Account* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT id, area_lock, banned, back_key FROM accounts WHERE name = ?");
    st.BindBlob(name);
    if (!st.Step()) return false;
    if (out) {
        out->id = st.Int(0);
        out->name = name;
        out->areaLock = int(st.Int(1));
        out->banned = st.Int(2) != 0;
        out->backKey = st.Blob(3);
    }
    return true;
}

// The checks go from account to password to ban, so a banned account with a wrong password gives
// WrongPassword, and Banned is told only to someone who knows the password. out is filled for Ok
// and Banned and left untouched otherwise.
TestStore::Login TestStore::CheckLogin(const std::string& name, const std::string& password, Account* out) {
    std::string salt, hash;
    Account account;
    {
        // The lock covers only the copying of the row; the slow hash below works on the copies.
        std::lock_guard<std::mutex> lock(m_lock);
        Statement st(m_db, "SELECT id, salt, hash, area_lock, banned, back_key FROM accounts WHERE name = ?");
        st.BindBlob(name);
        if (!st.Step()) return Login::NoAccount;
        account.id = st.Int(0);
        account.name = name;
        salt = st.Blob(1);
        hash = st.Blob(2);
        account.areaLock = int(st.Int(3));
        account.banned = st.Int(4) != 0;
        account.backKey = st.Blob(5);
    }
    const std::string given = HashPassword(password, salt);
    // CRYPTO_memcmp takes the same time wherever the bytes differ. It reads hash.size() bytes from
    // both sides, so the lengths must be compared first; that also turns a failed, empty hash into
    // a mismatch.
    if (given.size() != hash.size() || CRYPTO_memcmp(given.data(), hash.data(), hash.size()) != 0)
        return Login::WrongPassword;
    if (out) *out = account;
    return account.banned ? Login::Banned : Login::Ok;
}

// A new password gets a new salt, and both go into one UPDATE, so a login never sees the new salt
// with the old hash.
bool TestStore::SetPassword(int64_t accountId, const std::string& password) {
    const std::string salt = NewSalt();
    const std::string hash = HashPassword(password, salt);
    if (salt.empty() || hash.empty()) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE accounts SET salt = ?, hash = ? WHERE id = ?");
    st.BindBlob(salt).BindBlob(hash).Bind(accountId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::SetBackKey(int64_t accountId, const std::string& backKey) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE accounts SET back_key = ? WHERE id = ?");
    st.BindBlob(backKey).Bind(accountId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// SQLite counts a matched row as changed even when the value stays the same, so setting the
// present value again gives true and false points to an unknown id or a failed write.
bool TestStore::SetAreaLock(int64_t accountId, int areaLock) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE accounts SET area_lock = ? WHERE id = ?");
    st.Bind(areaLock).Bind(accountId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Only the row is written here; the ban shows when CheckLogin or FindAccount next reads it.
bool TestStore::SetBanned(int64_t accountId, bool banned) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE accounts SET banned = ? WHERE id = ?");
    st.Bind(banned ? 1 : 0).Bind(accountId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Reads by position, so the SELECTs in ListRoles and FindRole must keep this column order: id,
// account_id, line, name, level, job, country, sex. The statement must stand on a row.
TestStore::Role TestStore::ReadRole(Statement& st) {
    Role r;
    r.id = uint32_t(st.Int(0));
    r.accountId = st.Int(1);
    r.line = int(st.Int(2));
    r.name = st.Blob(3);
    r.level = uint8_t(st.Int(4));
    r.job = uint8_t(st.Int(5));
    r.country = uint8_t(st.Int(6));
    r.sex = uint8_t(st.Int(7));
    return r;
}

// Oldest role first; created holds whole seconds, so id settles the order of roles made within the
// same second. An empty list also stands for a failed query.
std::vector<TestStore::Role> TestStore::ListRoles(int64_t accountId, int line) {
    std::vector<Role> roles;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "SELECT id, account_id, line, name, level, job, country, sex FROM roles"
                 " WHERE account_id = ? AND line = ? ORDER BY created, id");
    st.Bind(accountId).Bind(line);
    while (st.Step()) roles.push_back(ReadRole(st));
    return roles;
}

// The new id is one above the highest in the table. In an empty table MAX gives NULL, COALESCE
// falls back to kFirstRoleId - 1, and the first role gets kFirstRoleId; if the highest is
// kFirstRoleId + 4, the next gets kFirstRoleId + 5. The id is chosen inside the INSERT, so no
// other writer can come between.
bool TestStore::AddRole(Role& role) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "INSERT OR IGNORE INTO roles(id, account_id, line, name, level, job, country, sex, created)"
                 " VALUES((SELECT COALESCE(MAX(id), ?) + 1 FROM roles), ?, ?, ?, ?, ?, ?, ?, ?)");
    // The first question mark is the one inside the subquery, so the fallback id is bound before
    // the role's own values.
    st.Bind(int64_t(kFirstRoleId) - 1).Bind(role.accountId).Bind(role.line).BindBlob(role.name).Bind(role.level);
    st.Bind(role.job).Bind(role.country).Bind(role.sex).Bind(int64_t(std::time(nullptr)));
    // A taken name is skipped by OR IGNORE and shows as 0 changes. An unknown account breaks the
    // foreign key, which OR IGNORE doesn't cover, and makes Run fail. In both cases role.id keeps
    // its old value.
    if (!st.Run() || sqlite3_changes(m_db) != 1) return false;
    // An INTEGER PRIMARY KEY is SQLite's rowid, so this returns the id just chosen. It is a value
    // of the connection and must be read before the lock is released.
    role.id = uint32_t(sqlite3_last_insert_rowid(m_db));
    return true;
}

// The account id in the condition keeps one account from deleting another's role. Tables that
// reference roles with ON DELETE CASCADE lose their rows too, but sqlite3_changes leaves cascaded
// rows out, so the count is still 1.
bool TestStore::DeleteRole(int64_t accountId, uint32_t roleId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM roles WHERE id = ? AND account_id = ?");
    st.Bind(roleId).Bind(accountId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::FindRole(uint32_t roleId, Role* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT id, account_id, line, name, level, job, country, sex FROM roles WHERE id = ?");
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (out) *out = ReadRole(st);
    return true;
}

// The range is what ReadRole can carry in its uint8_t: a stored 256 would be read back as 0.
bool TestStore::SetRoleLevel(uint32_t roleId, int level) {
    if (level < 1 || level > 255) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE roles SET level = ? WHERE id = ?");
    st.Bind(level).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::SetRoleCountry(uint32_t roleId, int country) {
    if (country != 1 && country != 2) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE roles SET country = ? WHERE id = ?");
    st.Bind(country).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::SetRoleJob(uint32_t roleId, int job) {
    if (job < 1 || job > 4) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE roles SET job = ? WHERE id = ?");
    st.Bind(job).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// A name that another role holds is skipped by OR IGNORE, gives 0 changes and returns before the
// guild table is touched.
bool TestStore::RenameRole(uint32_t roleId, const std::string& name) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE OR IGNORE roles SET name = ? WHERE id = ?");
    st.BindBlob(name).Bind(roleId);
    if (!st.Run() || sqlite3_changes(m_db) != 1) return false;
    // guild_members keeps its own copy of the name, which has to follow. The change count isn't
    // checked, because a role without a guild has no row there and its renaming still succeeded.
    Statement member(m_db, "UPDATE guild_members SET name = ? WHERE role_id = ?");
    member.BindBlob(name).Bind(roleId);
    return member.Run();
}

// Inserts the place, or overwrites the one the role has; excluded names the row that was to be
// inserted. Selecting the id from roles means that an unknown role yields no row to insert, so it
// ends as 0 changes and false instead of a foreign key error. The role id is bound last because
// its mark stands in the WHERE clause.
bool TestStore::SavePlace(uint32_t roleId, const Place& place) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "INSERT INTO role_places(role_id, map, x, y) SELECT id, ?, ?, ? FROM roles WHERE id = ?"
                 " ON CONFLICT(role_id) DO UPDATE SET map = excluded.map, x = excluded.x, y = excluded.y");
    st.Bind(place.map).Bind(place.x).Bind(place.y).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// False when no place was saved for the role yet; out is then left unchanged.
bool TestStore::FindPlace(uint32_t roleId, Place* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT map, x, y FROM role_places WHERE role_id = ?");
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (out) {
        out->map = int(st.Int(0));
        out->x = int(st.Int(1));
        out->y = int(st.Int(2));
    }
    return true;
}

// Follows the same pattern as SavePlace, so an unknown role gives false and a second save replaces
// the first.
bool TestStore::SaveHonour(uint32_t roleId, uint32_t honour) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "INSERT INTO role_honours(role_id, honour) SELECT id, ? FROM roles WHERE id = ?"
                 " ON CONFLICT(role_id) DO UPDATE SET honour = excluded.honour");
    st.Bind(honour).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// False means that no honour was stored, which differs from true with a stored 0.
bool TestStore::FindHonour(uint32_t roleId, uint32_t* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT honour FROM role_honours WHERE role_id = ?");
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (out) *out = uint32_t(st.Int(0));
    return true;
}

std::string TestStore::Notice(int line) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT text FROM notices WHERE line = ? OR line = 0 ORDER BY line DESC LIMIT 1");
    st.Bind(line);
    return st.Step() ? st.Blob(0) : std::string();
}

bool TestStore::SetNotice(int line, const std::string& text) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT INTO notices(line, text) VALUES(?, ?) ON CONFLICT(line) DO UPDATE SET text = excluded.text");
    st.Bind(line).BindBlob(text);
    return st.Run();
}
