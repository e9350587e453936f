/*
 * Reads crafting recipes, one per config section, into a nested map from skill to group to recipe
 * id, and picks out those a job may make. The map owns the recipes. GetMakeList finds the skill
 * through GetGroups, settles on one group and hands out pointers into the map, which go stale when
 * a later load replaces the recipe.
 */
#include "data/MakeSkillConfig.h"

#include "data/CfgReader.h"

namespace {
const char kDefaultGroup[] = "\xC8\xB1\xCA\xA1";  // 缺省
}

MakeSkillTag::MakeSkillTag() : pListNeed(xnList::Create()) {}
MakeSkillTag::~MakeSkillTag() { FreeRecordList<MakeSkillNeed>(pListNeed); }

MakeSkillConfig::~MakeSkillConfig() {
    for (auto& skill : mapSkill)
        for (auto& group : skill.second)
            for (auto& recipe : group.second) delete recipe.second;
    mapSkill.clear();
}

void MakeSkillConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* r = new MakeSkillTag;
        r->id = cfg.SectionId();
        int n = cfg.Count("needcnt", "0");
        for (int i = 1; i <= n; ++i) {
            auto* need = new MakeSkillNeed;
            need->item = cfg.IntN("needitem%d", i, "0");
            need->count = cfg.IntN("needcount%d", i, "0");
            r->pListNeed->Add(need);
        }
        r->product = cfg.Int("getitem", "0");
        r->productCount = cfg.Int("getitemcount", "0");
        r->skill = cfg.Int("type", "0");
        r->level = cfg.Int("lvl", "0");
        r->jobMask = cfg.Mask("job1", "00000", 5);
        r->target1 = cfg.Int("make1", "0");
        r->target2 = cfg.Int("make2", "0");
        r->vigor = cfg.Int("needvigor", "0");
        r->gold = cfg.Int("needgold", "0");
        r->group = tempstring(cfg.Text("sort", kDefaultGroup));
        // The index operators create missing levels and leave a new slot null, so the delete does
        // nothing for a new key and frees the old recipe for a repeated one.
        MakeSkillTag*& slot = mapSkill[r->skill][r->group][r->id];
        delete slot;
        slot = r;
    }
}

const MakeSkillConfig::GroupMap* MakeSkillConfig::GetGroups(int skill) const {
    auto it = mapSkill.find(skill);
    return it == mapSkill.end() ? nullptr : &it->second;
}

void MakeSkillConfig::GetMakeList(int skill, int job, tempstring& group, xnList* out) const {
    if (skill > 4 || out == nullptr) return;
    const GroupMap* groups = GetGroups(skill);
    if (groups == nullptr || groups->empty()) return;
    auto g = groups->find(group);
    if (g == groups->end()) {
        g = groups->begin();
        // Written back before the job check, so the caller learns the group used even if nothing
        // is added.
        group = g->first;
    }
    // Keeps the shift below in range for 32 bits; job 2 tests mask value 4.
    if (job < 0 || job >= 32) return;
    for (const auto& recipe : g->second)
        if (recipe.second->jobMask & (1u << job)) out->Add(recipe.second);
}

MakeSkillConfig theMakeSkillConfig;
