/*
 * Looks up the table entry once, at construction, and the level record again on each SetLv; an
 * unknown id leaves both pointers null.
 */
#include "state/SkillObj.h"

#include "core/xnTime.h"
#include "data/SkillConfig.h"

SkillObj::SkillObj(unsigned short id, unsigned char level)
    : pBase(SkillConfig::GetInstance() ? SkillConfig::GetInstance()->GetSkillBase(id) : nullptr),
      pLvInfo(nullptr),
      byLv(0),
      dwReadyTick(xnGetTickCount()) {
    if (pBase) SetLv(level);
}

void SkillObj::SetLv(unsigned char level) {
    byLv = level;
    pLvInfo = pBase ? pBase->GetSELv(level, true) : nullptr;
}

bool SkillObj::CheckTargetRange(int distance) const {
    if (!pBase) return false;
    // The bound is strict: a distance equal to atkrange is out of range.
    return pBase->aoetype == 0 || pBase->aoetype == 3 || distance < pBase->atkrange;
}
