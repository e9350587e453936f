/*
 * Reads and writes what a role owns: its bag, purse, bound diamonds and life skill. Each public
 * method holds m_lock for its whole run and gives false when the database is not open; the mutex
 * is not recursive, so none of them may call another. The single-row values are upserted from a
 * SELECT on roles, while a bag is replaced as a whole inside one transaction, its extension values
 * passing through PackValues and UnpackValues.
 */
#include "TestStore.h"

#include <sqlite3.h>

std::string TestStore::PackValues(const std::vector<int32_t>& values) {
    std::string out;
    // Lowest byte first: 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF. An empty list gives
    // an empty blob.
    for (int32_t v : values)
        for (int b = 0; b < 4; ++b) out.push_back(char(uint8_t(uint32_t(v) >> (8 * b))));
    return out;
}

std::vector<int32_t> TestStore::UnpackValues(const std::string& blob) {
    std::vector<int32_t> out;
    // Takes whole groups of four only, so a 10-byte blob gives two values and its last two bytes
    // are ignored.
    for (size_t at = 0; at + 4 <= blob.size(); at += 4) {
        uint32_t v = 0;
        // The uint8_t step matters where char is signed: a byte of FF would otherwise widen to
        // FFFFFFFF and overwrite the higher bytes.
        for (int b = 0; b < 4; ++b) v |= uint32_t(uint8_t(blob[at + size_t(b)])) << (8 * b);
        out.push_back(int32_t(v));
    }
    return out;
}

bool TestStore::FindBag(uint32_t roleId, std::vector<BagItem>* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    {
        // The row in role_bags tells a stored but empty bag (true, no items) from one never stored
        // (false, out untouched).
        Statement dealt(m_db, "SELECT 1 FROM role_bags WHERE role_id = ?");
        dealt.Bind(roleId);
        if (!dealt.Step()) return false;
    }
    if (!out) return true;
    out->clear();
    Statement st(m_db, "SELECT idx, base, count, place, pos, ex FROM role_items WHERE role_id = ? ORDER BY idx");
    st.Bind(roleId);
    while (st.Step()) {
        BagItem item;
        item.index = int32_t(st.Int(0));
        item.base = int32_t(st.Int(1));
        item.count = int32_t(st.Int(2));
        item.place = int32_t(st.Int(3));
        item.pos = int32_t(st.Int(4));
        item.ex = UnpackValues(st.Blob(5));
        out->push_back(item);
    }
    return true;
}

bool TestStore::SaveBag(uint32_t roleId, const std::vector<BagItem>& items) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db || !Exec("BEGIN IMMEDIATE")) return false;
    bool ok;
    {
        // Selecting from roles means an unknown id inserts nothing, and OR IGNORE lets a second
        // save pass; known then tells whether the mark exists either way.
        Statement mark(m_db, "INSERT OR IGNORE INTO role_bags(role_id) SELECT id FROM roles WHERE id = ?");
        mark.Bind(roleId);
        Statement known(m_db, "SELECT 1 FROM role_bags WHERE role_id = ?");
        known.Bind(roleId);
        ok = mark.Run() && known.Step();
    }
    if (ok) {
        Statement clear(m_db, "DELETE FROM role_items WHERE role_id = ?");
        clear.Bind(roleId);
        ok = clear.Run();
    }
    // The first failed insert ends the loop, and the rollback then brings back the deleted items
    // and undoes a new mark.
    for (size_t i = 0; ok && i < items.size(); ++i) {
        const BagItem& item = items[i];
        Statement st(m_db, "INSERT INTO role_items(role_id, idx, base, count, place, pos, ex) VALUES(?, ?, ?, ?, ?, ?, ?)");
        st.Bind(roleId).Bind(item.index).Bind(item.base).Bind(item.count).Bind(item.place).Bind(item.pos);
        st.BindBlob(PackValues(item.ex));
        ok = st.Run();
    }
    Exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

bool TestStore::FindPurse(uint32_t roleId, uint32_t* gold, uint32_t* diamonds) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    Statement st(m_db, "SELECT gold, diamonds FROM role_purses WHERE role_id = ?");
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (gold) *gold = uint32_t(st.Int(0));
    if (diamonds) *diamonds = uint32_t(st.Int(1));
    return true;
}

bool TestStore::SavePurse(uint32_t roleId, uint32_t gold, uint32_t diamonds) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    // The role id is bound last because it stands in the WHERE clause, which SQLite also needs
    // here to parse ON CONFLICT after a SELECT.
    Statement st(m_db,
                 "INSERT INTO role_purses(role_id, gold, diamonds) SELECT id, ?, ? FROM roles WHERE id = ?"
                 " ON CONFLICT(role_id) DO UPDATE SET gold = excluded.gold, diamonds = excluded.diamonds");
    st.Bind(gold).Bind(diamonds).Bind(roleId);
    // An unknown role makes the statement succeed with 0 rows changed, so the count decides;
    // rewriting equal values still counts as 1. It must be read under the lock, before another
    // write on this connection resets it.
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::FindBoundDiamonds(uint32_t roleId, uint32_t* amount) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    Statement st(m_db, "SELECT amount FROM role_bound_diamonds WHERE role_id = ?");
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (amount) *amount = uint32_t(st.Int(0));
    return true;
}

bool TestStore::SaveBoundDiamonds(uint32_t roleId, uint32_t amount) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    Statement st(m_db,
                 "INSERT INTO role_bound_diamonds(role_id, amount) SELECT id, ? FROM roles WHERE id = ?"
                 " ON CONFLICT(role_id) DO UPDATE SET amount = excluded.amount");
    st.Bind(amount).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::FindLifeSkill(uint32_t roleId, LifeSkill* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    Statement st(m_db, "SELECT skill, vigor, learned FROM role_life_skills WHERE role_id = ?");
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (out) {
        out->skill = uint8_t(st.Int(0));
        out->vigor = uint32_t(st.Int(1));
        out->learned = uint32_t(st.Int(2));
    }
    return true;
}

bool TestStore::SaveLifeSkill(uint32_t roleId, const LifeSkill& life) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    Statement st(m_db,
                 "INSERT INTO role_life_skills(role_id, skill, vigor, learned) SELECT id, ?, ?, ? FROM roles WHERE id = ?"
                 " ON CONFLICT(role_id) DO UPDATE SET skill = excluded.skill, vigor = excluded.vigor,"
                 " learned = excluded.learned");
    st.Bind(uint32_t(life.skill)).Bind(life.vigor).Bind(life.learned).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}
