#pragma once
#include <cstdint>

struct SkillBase;
struct SEffLvInfo;

// One skill of the player: its table entry, its level and when it may be cast again.
class SkillObj {
public:
    SkillObj(unsigned short id, unsigned char level);

    // Stores the level and its table record (the last one for levels beyond the table).
    void SetLv(unsigned char level);
    // True when the skill needs no target in range ("aoetype" 0 or 3) or the distance is
    // below its attack range.
    bool CheckTargetRange(int distance) const;

    SkillBase* pBase;      // null when the id is not in the skill table
    SEffLvInfo* pLvInfo;   // null for level 0
    uint8_t byLv;
    uint32_t dwReadyTick;  // usable from this tick on
};
