#pragma once
#include <cstdint>
#include <string>

#include "core/xnList.h"
#include "data/CSingleton.h"

struct SkillCondition {
    uint8_t contype = 0;
    uint8_t conefftype = 0;
    uint16_t conval = 0;
    uint16_t conid = 0;
};

// A state a skill applies: the state is stateid + the level's lvstl.
struct SkillState {
    int statedest = 0;
    int stateid = 0;
};

// One level of a skill; keys are the stems with the level number ("lvcd3").
struct SEffLvInfo {
    uint8_t lvlimit = 0;   // character level needed to learn this level
    uint16_t lvitem = 0;
    int lvmp = 0;          // MP cost; 0: the skill's mpcost
    int lvx = 0;
    uint8_t spmtype1 = 0;
    int lvy1 = 0;
    uint8_t spmtype2 = 0;
    int lvy2 = 0;
    int lvcd = 0;          // cooldown ms
    uint8_t lvstl = 0;     // added to every state entry's stateid
    uint8_t connum = 0;
    uint16_t lvrange = 0;
    uint8_t lvmax = 0;
    uint16_t lvbite = 0;
    std::string lvdesc;    // default "不详"; marks $1 $2 $3
};

// One skill of "cfg/SkillConfig.txt".
struct SkillBase {
    uint16_t id = 0;
    uint8_t type = 0;       // 0 passive, 3 no shortcut, 4 rage, else active
    uint16_t cdpos = 0;
    std::string name;
    uint16_t ico = 0;       // picture "skill/%d.png"
    uint8_t job = 0;
    int lvlgold = 0;
    uint16_t lvlitem = 0;
    uint16_t preskillid = 0;
    uint8_t preskilllv = 0;
    uint8_t lvpoint = 0;
    uint8_t costisper = 0;  // 0: costs are percentages
    int mpcost = 0;
    int hpcost = 0;
    int spcost = 0;
    uint16_t itemcost = 0;
    uint16_t seff = 0;
    uint16_t feff = 0;
    uint16_t eeff = 0;
    int edelay = 0;
    uint8_t seffdir = 0;
    uint8_t onlyenemy = 0;
    xnList* pListCondition;  // of SkillCondition*
    uint16_t atkrange = 0;   // 9999: acts on the caster
    uint8_t aoetype = 0;     // 0: cast without a target
    uint16_t aoerange = 0;
    uint8_t aoemaxobj = 0;
    uint8_t acttype = 0;
    uint8_t stype = 0;       // 0 and 3: own side
    xnList* pListState;      // of SkillState*
    xnList* pListLv;         // of SEffLvInfo*, level 1 first

    SkillBase();
    ~SkillBase();
    SkillBase(const SkillBase&) = delete;
    SkillBase& operator=(const SkillBase&) = delete;

    // Level record (1 = first); null for 0 and, unless clamp, above the last level.
    SEffLvInfo* GetSELv(unsigned char level, bool clamp) const;
};

class SkillConfig : public CSingleton<SkillConfig> {
public:
    static const int JOB_COUNT = 5;
    static const int JOB_SLOTS = 12;

    SkillConfig();
    ~SkillConfig() override;

    void LoadFile(const char* path);
    // Job lists from "skill1".."skill12" of sections 0 to 4; run after LoadFile.
    void LoadFileJob(const char* path);

    SkillBase* GetSkillBase(int id) const;
    SkillBase* GetJobSkill(unsigned char job, unsigned char index) const;

    xnList* pListJob[JOB_COUNT];  // of SkillBase*, not owned
    xnList* pList;                // of SkillBase*, file order, owned
};
