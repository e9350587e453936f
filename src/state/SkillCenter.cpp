/*
 * Keeps learned skills and bar skills as two separate sets of objects, so one skill can exist
 * twice, each copy with its own level and ready tick. SetSkill fills the first set and SetActSkill
 * the second. CheckUserSkill takes the bar copy, or the learned one when the bar has none, and
 * tests cooldown, life, magic and rage in that order. ResetSkillCD restarts the cooldown on the
 * bar copy alone.
 */
#include "state/SkillCenter.h"

#include "core/xnTime.h"
#include "data/SkillConfig.h"
#include "state/SkillObj.h"
#include "state/UserData.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"

namespace {

// "生命量不足", "魔法值不足", "怒气值不足"
const char kNoHp[] = "\xc9\xfa\xc3\xfc\xc1\xbf\xb2\xbb\xd7\xe3";  // 生命量不足
const char kNoMp[] = "\xc4\xa7\xb7\xa8\xd6\xb5\xb2\xbb\xd7\xe3";  // 魔法值不足
const char kNoSp[] = "\xc5\xad\xc6\xf8\xd6\xb5\xb2\xbb\xd7\xe3";  // 怒气值不足

// Auto-play casts by itself and keeps trying: it is not told why a skill waits.
void Refuse(const char* tip) {
    if (!pMainMenu || (pMainMenu->pAutoMenu && pMainMenu->pAutoMenu->bActive)) return;
    pMainMenu->PopTipMsg("%s", tip);
}

// Costs as percentages of a maximum; 64-bit so large maxima cannot overflow.
int Percent(int64_t max, int cost) { return int(max * cost / 100); }

} // namespace

SkillCenter::SkillCenter() : pListSkill(xnList::Create()), pListRage(xnList::Create()) {}

SkillCenter::~SkillCenter() {
    ClearSkill();
    pListSkill->Free();
    pListRage->Free();
}

SkillObj* SkillCenter::SetSkill(unsigned short id, unsigned char level) {
    if (SkillObj* known = GetSkill(id)) {
        known->SetLv(level);
        return known;
    }
    auto* skill = new SkillObj(id, level);
    // Dropped before it reaches a list, so each learned skill has a pBase.
    if (!skill->pBase) {
        delete skill;
        return nullptr;
    }
    pListSkill->Add(skill);
    if (skill->pBase->type == kRageType) pListRage->Add(skill);
    return skill;
}

void SkillCenter::RemoveSkill(unsigned short id) {
    SkillObj* skill = GetSkill(id);
    if (!skill) return;
    // The skill leaves both lists before it is deleted, or pListRage would keep a dangling pointer
    // to a rage skill.
    pListSkill->Remove(skill);
    pListRage->Remove(skill);
    delete skill;
}

SkillObj* SkillCenter::GetSkill(unsigned short id) const {
    for (int i = 0; i < pListSkill->nCount; ++i) {
        auto* skill = static_cast<SkillObj*>(pListSkill->pItems[i]);
        if (skill->pBase && skill->pBase->id == id) return skill;
    }
    return nullptr;
}

void SkillCenter::ClearSkill() {
    ClearActSkill();
    while (pListSkill->nCount > 0) delete static_cast<SkillObj*>(pListSkill->Delete(pListSkill->nCount - 1));
    // These entries point at skills deleted just above, so they are only forgotten.
    pListRage->Clear();
}

SkillObj* SkillCenter::GetActiveSkill(unsigned short id) const {
    const int slot = CheckSkillSetting(id);
    return slot ? pActSkill[slot - 1] : nullptr;
}

int SkillCenter::CheckSkillSetting(unsigned short id) const {
    for (int i = 0; i < kBarSlots; ++i)
        if (pActSkill[i] && pActSkill[i]->pBase && pActSkill[i]->pBase->id == id) return i + 1;
    return 0;
}

void SkillCenter::SetActSkill(unsigned short id, unsigned char level, unsigned char slot, int cooldownMs) {
    if (slot >= kBarSlots) return;
    SkillObj*& here = pActSkill[slot];
    // Another skill in the slot is deleted; the same skill stays and only gets a new level and
    // tick.
    if (here && (!here->pBase || here->pBase->id != id)) {
        delete here;
        here = nullptr;
    }
    // Clears the id from the other slots: moving a skill from slot 2 to slot 5 empties slot 2.
    for (int i = 0; i < kBarSlots; ++i) {
        if (i == slot || !pActSkill[i] || !pActSkill[i]->pBase || pActSkill[i]->pBase->id != id) continue;
        delete pActSkill[i];
        pActSkill[i] = nullptr;
    }
    if (here) {
        here->SetLv(level);
    } else {
        here = new SkillObj(id, level);
        // An unknown id leaves the slot empty, since its former skill is already gone.
        if (!here->pBase) {
            delete here;
            here = nullptr;
            return;
        }
    }
    here->dwReadyTick = xnGetTickCount() + uint32_t(cooldownMs);
}

void SkillCenter::ClearActSkill() {
    for (SkillObj*& skill : pActSkill) {
        delete skill;
        skill = nullptr;
    }
}

void SkillCenter::ResetSkillCD(unsigned short id) {
    SkillObj* skill = GetActiveSkill(id);
    // Level 0 has no level record and so no lvcd; its tick stays as it is.
    if (skill && skill->pLvInfo) skill->dwReadyTick = xnGetTickCount() + uint32_t(skill->pLvInfo->lvcd);
    if (pChar) {
        pChar->skillTick = 0;
        pChar->skillId = 0;
    }
}

SkillObj* SkillCenter::CheckUserSkill(unsigned short id) const {
    SkillObj* skill = GetActiveSkill(id);
    if (!skill) skill = GetSkill(id);
    if (!skill || !skill->pBase) return nullptr;
    // The signed difference survives a wrap of the tick counter: ready at 5 with the clock at
    // 0xFFFFFFF0 gives 21, still waiting. A tick of 0 counts as ready.
    if (skill->dwReadyTick && int32_t(skill->dwReadyTick - xnGetTickCount()) > 0) return nullptr;
    const SkillBase* base = skill->pBase;
    // "costisper" 0 means the costs are percentages.
    const bool percent = base->costisper == 0;

    if (int cost = base->hpcost) {
        const MapAIObj* me = UserData::GetMyMapObj();
        // An hpcost of 10 with maxHp 2000 costs 200, and having exactly 200 life is enough.
        if (percent) cost = Percent(me ? me->maxHp : 0, cost);
        if (!me || me->hp < cost) {
            Refuse(kNoHp);
            return nullptr;
        }
    }
    // The level's own magic cost goes first; mpcost serves when there is no level record or it
    // gives 0.
    int mpCost = skill->pLvInfo ? skill->pLvInfo->lvmp : 0;
    if (!mpCost) mpCost = base->mpcost;
    if (mpCost) {
        if (percent) mpCost = Percent(pChar ? pChar->maxMp : 0, mpCost);
        if (!pChar || pChar->mp < mpCost) {
            Refuse(kNoMp);
            return nullptr;
        }
    }
    if (int cost = base->spcost) {
        // Rage percentages are taken of a fixed 50 and not of a player value: 30 becomes 15.
        if (percent) cost = Percent(50, cost);
        if (!pChar || pChar->fury < cost) {
            Refuse(kNoSp);
            return nullptr;
        }
    }
    return skill;
}
