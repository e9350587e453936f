#pragma once
#include <cstdint>
#include <map>

#include "core/xnList.h"
#include "data/CSingleton.h"
#include "data/tempstring.h"

// One material of a recipe.
struct MakeSkillNeed {
    int item = 0;   // "needitem%d"
    int count = 0;  // "needcount%d"
};

// One crafting recipe of "cfg/makeitem.txt".
struct MakeSkillTag {
    xnList* pListNeed;     // of MakeSkillNeed*, "needcnt" entries
    int product = 0;       // "getitem"
    int productCount = 0;  // "getitemcount"
    int id = 0;            // section name
    int skill = 0;         // "type": life skill 0 to 4
    int level = 0;         // "lvl"
    uint32_t jobMask = 0;  // "job1", default "00000": no job
    int target1 = 0;       // "make1": first target of the match-three board
    int target2 = 0;       // "make2"
    int vigor = 0;         // "needvigor"
    int gold = 0;          // "needgold"
    tempstring group;      // "sort", default "缺省"

    MakeSkillTag();
    ~MakeSkillTag();
    MakeSkillTag(const MakeSkillTag&) = delete;
    MakeSkillTag& operator=(const MakeSkillTag&) = delete;
};

class MakeSkillConfig : public CSingleton<MakeSkillConfig> {
public:
    typedef std::map<int, MakeSkillTag*> RecipeMap;      // by recipe id, ascending
    typedef std::map<tempstring, RecipeMap> GroupMap;    // by group name, byte order
    typedef std::map<int, GroupMap> SkillMap;            // by life skill

    MakeSkillConfig() = default;
    ~MakeSkillConfig() override;

    // A later recipe with the same skill, group and id replaces the earlier one (freed).
    void LoadFile(const char* path);
    // Appends to out, by ascending id, the recipes of the skill and group that job may make.
    // When the skill has recipes but not in group, group becomes the skill's first group.
    void GetMakeList(int skill, int job, tempstring& group, xnList* out) const;
    // The groups of a skill in display order, or null when it has no recipe.
    const GroupMap* GetGroups(int skill) const;

    SkillMap mapSkill;
};
