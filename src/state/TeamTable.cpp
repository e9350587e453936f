/*
 * Answers questions about the team by scanning its five slots, where a member id of 0 marks an
 * empty one. Nothing is cached, so results follow the slots as they are written.
 */
#include "state/TeamTable.h"

#include <cstring>

namespace {
constexpr int kStudentMaxLv = 45;
}

void TeamTable::Clear() { std::memset(slots, 0, sizeof slots); }

int TeamTable::GetTeamCount() const {
    int n = 0;
    for (const _TeamNet& s : slots)
        if (s.dwUin) ++n;
    return n;
}

int TeamTable::GetTeamedCount() const {
    int n = 0;
    for (const _TeamNet& s : slots)
        if (s.dwUin && s.byState != STATE_INVITED) ++n;
    return n;
}

uint32_t TeamTable::GetLeadID() const {
    for (const _TeamNet& s : slots)
        if (s.dwUin && s.byState == STATE_LEADER) return s.dwUin;
    return 0;
}

int TeamTable::GetMyTeamState(uint32_t myUin) const {
    // With members 7 and 9 and 9 leading, player 7 gets 0 and player 9 gets 2.
    for (const _TeamNet& s : slots)
        if (s.dwUin && s.dwUin != myUin && s.byState == STATE_LEADER) return 0;
    return 2;
}

int TeamTable::IsTeamMember(uint32_t uin) const {
    // Empty slots hold id 0, so without this test 0 would match one.
    if (!uin) return 0;
    for (const _TeamNet& s : slots)
        if (s.dwUin == uin) return 1;
    return 0;
}

const _TeamNet* TeamTable::GetStudentInfo() const {
    for (const _TeamNet& s : slots)
        if (s.dwUin && s.nLv <= kStudentMaxLv) return &s;
    return nullptr;
}

_TeamNet* TeamTable::Find(uint32_t uin) {
    if (!uin) return nullptr;
    for (_TeamNet& s : slots)
        if (s.dwUin == uin) return &s;
    return nullptr;
}

int TeamTable::AverageLevel(int fallback) const {
    int64_t sum = 0;
    int n = 0;
    for (const _TeamNet& s : slots) {
        if (!s.dwUin) continue;
        sum += s.nLv;
        ++n;
    }
    if (n == 0) return fallback;
    // The division drops the fraction, then one byte is kept: an average of 260 gives 4.
    return int(uint8_t(int32_t(sum / n)));
}
