#include "state/SkillCenter.h"

#include "data/SkillConfig.h"
#include "state/SkillObj.h"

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
    while (pListSkill->nCount > 0) delete static_cast<SkillObj*>(pListSkill->Delete(pListSkill->nCount - 1));
    pListRage->Clear();
}
