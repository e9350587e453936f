#pragma once
#include <cstdint>

#include "core/xnList.h"

class SkillObj;

// The skills the player has learned, as group 50 reports them, and the rage skills among
// them. Skills missing from the skill table are not kept.
class SkillCenter {
public:
    static constexpr uint8_t kRageType = 4;

    SkillCenter();
    ~SkillCenter();
    SkillCenter(const SkillCenter&) = delete;
    SkillCenter& operator=(const SkillCenter&) = delete;

    // Learns a skill or changes its level; null when the id is not in the table.
    SkillObj* SetSkill(unsigned short id, unsigned char level);
    void RemoveSkill(unsigned short id);
    SkillObj* GetSkill(unsigned short id) const;
    void ClearSkill();

    xnList* pListSkill;  // of SkillObj*, in the order learned; owned
    xnList* pListRage;   // the learned skills of type 4; not owned
};
