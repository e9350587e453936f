#include "data/TableLoadList.h"

#include <algorithm>

// Skills, states, items, equipment, mall and shop, quests, VIP, awards, crafting, help.
#include "data/EquipConfig.h"
#include "data/FaqHelpCfg.h"
#include "data/GameAwardConfig.h"
#include "data/ItemConfig.h"
#include "data/MakeSkillConfig.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/VipConfig.h"

// Mounts, pets, positions, monsters, maps, dungeons, titles and the other tables.

namespace {

std::vector<TableLoadStep> sortedSteps() {
    std::vector<TableLoadStep> steps = {
        // Skills, states, items, equipment, mall and shop, quests, VIP, awards, crafting, help.
        {1, "cfg/SkillConfig.txt", &LoadTableStep<SkillConfig, &SkillConfig::LoadFile>},
        {2, "cfg/jobskill.txt", &LoadTableStep<SkillConfig, &SkillConfig::LoadFileJob>},
        {3, "cfg/StateConfig.txt", &LoadTableStep<StateConfig, &StateConfig::LoadFile>},
        {4, "cfg/itemcfg.txt", &LoadTableStep<ItemConfig, &ItemConfig::LoadFile>},
        {5, "cfg/EquipConfig.txt", &LoadTableStep<EquipConfig, &EquipConfig::LoadFile>},
        {12, "cfg/EquipStarCfg.txt", &LoadTableStep<EquipStarConfig, &EquipStarConfig::LoadFile>},
        {13, "cfg/EquipAbsorbCfg.txt", &LoadTableStep<EquipEatConfig, &EquipEatConfig::LoadFile>},
        {21, "cfg/questcfg.txt", &LoadTableStep<QuestCfg, &QuestCfg::LoadFile>},
        {26, "cfg/VipConfig.txt", &LoadTableStep<VipConfig, &VipConfig::LoadFile>},
        {31, "cfg/GameAwardCfg.txt", &LoadTableStep<GameAwardConfig, &GameAwardConfig::LoadFile>},
        {33, "cfg/EquipAttachCfg.txt", &LoadTableStep<EquipAttrConfig, &EquipAttrConfig::LoadFile>},
        {37, "cfg/makeitem.txt", &LoadTableStep<MakeSkillConfig, &MakeSkillConfig::LoadFile>},
        {39, "cfg/EquipGroupCfg.TXT", &LoadTableStep<EquipGroupConfig, &EquipGroupConfig::LoadFile>},
        {40, "cfg/VipAwardcfg.txt", &LoadTableStep<VipAwardConfig, &VipAwardConfig::LoadFile>},
        {41, "cfg/FaqHelpCfg.txt", &LoadTableStep<FaqHelpCfg, &FaqHelpCfg::LoadFile>},

        // Mounts, pets, positions, monsters, maps, dungeons, titles and the other tables.
    };
    std::stable_sort(steps.begin(), steps.end(),
                     [](const TableLoadStep& a, const TableLoadStep& b) { return a.order < b.order; });
    return steps;
}

} // namespace

const std::vector<TableLoadStep>& GetTableLoadList() {
    static const std::vector<TableLoadStep> steps = sortedSteps();
    return steps;
}

void LoadTableList() {
    for (const TableLoadStep& step : GetTableLoadList()) step.load(step.path);
}
