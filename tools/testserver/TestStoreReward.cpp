/*
 * Stores reward flags per role and each role's online progress for a day, one row per role in the
 * latter case.
 */
#include "TestStore.h"

#include <sqlite3.h>

// Gives 0 both for a flag never set and for one stored under another period: with 3 saved for
// period 10, period 11 reads 0, so a new period starts afresh without a write.
uint32_t TestStore::RewardFlag(uint32_t roleId, uint16_t flag, uint32_t period) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT value FROM reward_flags WHERE role_id = ? AND flag = ? AND period = ?");
    st.Bind(roleId).Bind(flag).Bind(period);
    return st.Step() ? uint32_t(st.Int(0)) : 0;
}

// The conflict key leaves period out, so a newer period replaces the older one instead of sitting
// beside it.
bool TestStore::SetRewardFlag(uint32_t roleId, uint16_t flag, uint32_t period, uint32_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "INSERT INTO reward_flags(role_id, flag, period, value) VALUES(?, ?, ?, ?)"
                 " ON CONFLICT(role_id, flag) DO UPDATE SET period = excluded.period, value = excluded.value");
    st.Bind(roleId).Bind(flag).Bind(period).Bind(value);
    return st.Run();
}

bool TestStore::FindOnlineDay(uint32_t roleId, OnlineDay* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    Statement st(m_db, "SELECT day, step, seconds FROM role_online WHERE role_id = ?");
    st.Bind(roleId);
    if (!st.Step()) return false;
    if (out) {
        out->day = uint32_t(st.Int(0));
        out->step = uint8_t(st.Int(1));
        out->seconds = uint32_t(st.Int(2));
    }
    return true;
}

bool TestStore::SaveOnlineDay(uint32_t roleId, const OnlineDay& online) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    // Selecting from roles inserts nothing for an unknown role, which makes the change count 0 and
    // the result false.
    Statement st(m_db,
                 "INSERT INTO role_online(role_id, day, step, seconds) SELECT id, ?, ?, ? FROM roles WHERE id = ?"
                 " ON CONFLICT(role_id) DO UPDATE SET day = excluded.day, step = excluded.step, seconds = excluded.seconds");
    st.Bind(online.day).Bind(online.step).Bind(online.seconds).Bind(roleId);
    return st.Run() && sqlite3_changes(m_db) == 1;
}
