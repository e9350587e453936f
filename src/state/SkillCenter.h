#pragma once
#include <cstdint>

#include "core/xnList.h"

class SkillObj;

// The skills the player has learned, as group 50 reports them, the rage skills among them,
// and the seven skill-bar slots the map packets fill; decides whether a skill may be cast
// now. Skills missing from the skill table are not kept.
enum { MAX_SKILL_ICON = 35 };  // skill icons a job can show

class SkillCenter {
public:
    static constexpr uint8_t kRageType = 4;
    static constexpr int kBarSlots = 7;

    SkillCenter();
    ~SkillCenter();
    SkillCenter(const SkillCenter&) = delete;
    SkillCenter& operator=(const SkillCenter&) = delete;

    // Learns a skill or changes its level; null when the id is not in the table.
    SkillObj* SetSkill(unsigned short id, unsigned char level);
    void RemoveSkill(unsigned short id);
    SkillObj* GetSkill(unsigned short id) const;
    // Empties the bar and deletes every learned skill.
    void ClearSkill();

    // The bar skill of that id in the lowest slot holding it, or null.
    SkillObj* GetActiveSkill(unsigned short id) const;
    // 1 to 7: the bar slot plus one holding the skill; 0 when it is not on the bar.
    int CheckSkillSetting(unsigned short id) const;
    // Puts a skill on a bar slot (0 to 6), ready after cooldownMs; a skill sits in one slot.
    void SetActSkill(unsigned short id, unsigned char level, unsigned char slot, int cooldownMs);
    void ClearActSkill();
    // The server confirmed a cast: the bar skill's cooldown restarts; the player record's
    // last skill command is forgotten either way.
    void ResetSkillCD(unsigned short id);
    // The skill when it may be cast now (off cooldown, life, magic and rage enough), else
    // null; a cost that is not met shows its tip.
    SkillObj* CheckUserSkill(unsigned short id) const;

    xnList* pListSkill;  // of SkillObj*, in the order learned; owned
    xnList* pListRage;   // the learned skills of type 4; not owned
    SkillObj* pActSkill[kBarSlots] = {};  // the bar; owned, separate from the learned ones
};
