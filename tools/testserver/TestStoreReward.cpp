#include "TestStore.h"

#include <sqlite3.h>

uint32_t TestStore::RewardFlag(uint32_t roleId, uint16_t flag, uint32_t period) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT value FROM reward_flags WHERE role_id = ? AND flag = ? AND period = ?");
    st.Bind(roleId).Bind(flag).Bind(period);
    return st.Step() ? uint32_t(st.Int(0)) : 0;
}

bool TestStore::SetRewardFlag(uint32_t roleId, uint16_t flag, uint32_t period, uint32_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "INSERT INTO reward_flags(role_id, flag, period, value) VALUES(?, ?, ?, ?)"
                 " ON CONFLICT(role_id, flag) DO UPDATE SET period = excluded.period, value = excluded.value");
    st.Bind(roleId).Bind(flag).Bind(period).Bind(value);
    return st.Run();
}
