/*
 * Loads and saves a role's stable: a header row with the worn id, next id and mode, plus lists of
 * pets and horses. FindStable takes a missing header to mean there is no stable, while SaveStable
 * rewrites header and lists inside one transaction. Fixed arrays are stored as blobs, passing
 * through valuesOf and PackValues on the way in and UnpackValues and fill on the way out. List
 * order survives because each row records its index as pos and the reads sort by it.
 */
#include "TestStore.h"

#include <sqlite3.h>

namespace {

// N is deduced from the argument, so an array that changes length needs no edit here.
template <class T, size_t N>
std::vector<int32_t> valuesOf(const T (&array)[N]) {
    return std::vector<int32_t>(array, array + N);
}

// A stored array back into its fixed fields: what the blob holds, the rest left zero.
template <class T, size_t N>
void fill(T (&array)[N], const std::vector<int32_t>& values) {
    // Both bounds matter: 3 stored values set indexes 0 to 2 of a five-element array, and 7 stored
    // values stop after index 4.
    for (size_t i = 0; i < N && i < values.size(); ++i) array[i] = T(values[i]);
}

// Pets and mounts share their first columns: id, name, base and level (after the role and
// the position where they are written).
template <class Row, class T>
void readHead(Row& st, T& t) {
    // These take columns 0 to 3, so the callers carry on at index 4.
    t.id = uint32_t(st.Int(0));
    t.name = st.Blob(1);
    t.base = int32_t(st.Int(2));
    t.level = uint8_t(st.Int(3));
}

// Fills the first six placeholders and returns the statement, so the caller's next Bind lands on
// the seventh: variat for a pet, exp for a horse.
template <class Row, class T>
Row& bindHead(Row& st, uint32_t roleId, size_t pos, const T& t) {
    return st.Bind(roleId).Bind(int64_t(pos)).Bind(t.id).BindBlob(t.name).Bind(t.base).Bind(t.level);
}

}  // namespace

bool TestStore::FindStable(uint32_t roleId, Stable* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    // Built up locally and copied at the end, so a false result leaves the caller's object
    // unchanged.
    Stable stable;
    {
        Statement st(m_db, "SELECT worn, next_id, mode FROM role_stables WHERE role_id = ?");
        st.Bind(roleId);
        if (!st.Step()) return false;
        stable.worn = uint32_t(st.Int(0));
        stable.nextId = uint32_t(st.Int(1));
        stable.mode = uint8_t(st.Int(2));
    }
    // With a null out the header row has already answered the question, and the list queries are
    // skipped.
    if (!out) return true;
    {
        Statement st(m_db,
                     "SELECT id, name, base, level, variat, exp, hp, life, strengthen, skills, skill_levels"
                     " FROM role_pets WHERE role_id = ? ORDER BY pos");
        st.Bind(roleId);
        while (st.Step()) {
            Pet p;
            readHead(st, p);
            p.variat = uint8_t(st.Int(4));
            p.exp = int32_t(st.Int(5));
            p.hp = int32_t(st.Int(6));
            p.life = int32_t(st.Int(7));
            fill(p.strengthen, UnpackValues(st.Blob(8)));
            fill(p.skills, UnpackValues(st.Blob(9)));
            fill(p.skillLvs, UnpackValues(st.Blob(10)));
            stable.pets.push_back(p);
        }
    }
    Statement st(m_db,
                 "SELECT id, name, base, level, exp, devour, cult, pending FROM role_horses WHERE role_id = ? ORDER BY pos");
    st.Bind(roleId);
    while (st.Step()) {
        Horse h;
        readHead(st, h);
        h.exp = int32_t(st.Int(4));
        h.devour = int32_t(st.Int(5));
        fill(h.cult, UnpackValues(st.Blob(6)));
        fill(h.pending, UnpackValues(st.Blob(7)));
        stable.horses.push_back(h);
    }
    *out = stable;
    return true;
}

bool TestStore::SaveStable(uint32_t roleId, const Stable& stable) {
    std::lock_guard<std::mutex> lock(m_lock);
    // IMMEDIATE asks for the write lock at once, so a database that is busy elsewhere fails here,
    // before any row has changed.
    if (!m_db || !Exec("BEGIN IMMEDIATE")) return false;
    bool ok;
    {
        // The values come from a SELECT on roles, so an unknown role yields no row, the change
        // count is 0 and the save is rolled back. The role id is bound last because its
        // placeholder stands in the WHERE clause.
        Statement mark(m_db,
                       "INSERT INTO role_stables(role_id, worn, next_id, mode) SELECT id, ?, ?, ? FROM roles WHERE id = ?"
                       " ON CONFLICT(role_id) DO UPDATE SET worn = excluded.worn, next_id = excluded.next_id,"
                       " mode = excluded.mode");
        mark.Bind(stable.worn).Bind(stable.nextId).Bind(stable.mode).Bind(roleId);
        ok = mark.Run() && sqlite3_changes(m_db) == 1;
    }
    // Old rows are cleared first; otherwise a pet or horse no longer in stable would stay in the
    // table.
    for (const char* sql : {"DELETE FROM role_pets WHERE role_id = ?", "DELETE FROM role_horses WHERE role_id = ?"}) {
        if (!ok) break;
        Statement clear(m_db, sql);
        clear.Bind(roleId);
        ok = clear.Run();
    }
    // Testing ok in the loop condition stops at the first failed insert, and the ROLLBACK below
    // then restores the deleted rows.
    for (size_t i = 0; ok && i < stable.pets.size(); ++i) {
        const Pet& p = stable.pets[i];
        Statement st(m_db,
                     "INSERT INTO role_pets(role_id, pos, id, name, base, level, variat, exp, hp, life, strengthen,"
                     " skills, skill_levels) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bindHead(st, roleId, i, p).Bind(p.variat);
        st.Bind(p.exp).Bind(p.hp).Bind(p.life).BindBlob(PackValues(valuesOf(p.strengthen)));
        st.BindBlob(PackValues(valuesOf(p.skills))).BindBlob(PackValues(valuesOf(p.skillLvs)));
        ok = st.Run();
    }
    for (size_t i = 0; ok && i < stable.horses.size(); ++i) {
        const Horse& h = stable.horses[i];
        Statement st(m_db,
                     "INSERT INTO role_horses(role_id, pos, id, name, base, level, exp, devour, cult, pending)"
                     " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bindHead(st, roleId, i, h).Bind(h.exp);
        st.Bind(h.devour).BindBlob(PackValues(valuesOf(h.cult))).BindBlob(PackValues(valuesOf(h.pending)));
        ok = st.Run();
    }
    Exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}
