/*
 * Holds the list of configuration tables and loads them in a fixed order. Each row joins an order
 * number, a file path and a function that calls one loader of one config class. sortedSteps writes
 * the rows down and sorts them, GetTableLoadList keeps the sorted result, and LoadTableList walks
 * it. The order matters because some tables look up records from tables loaded earlier.
 */
#include "data/TableLoadList.h"

#include <algorithm>

// Skills, states, items, equipment, mall and shop, quests, VIP, awards, crafting, help.
#include "data/EquipConfig.h"
#include "data/FaqHelpCfg.h"
#include "data/GameAwardConfig.h"
#include "data/ItemConfig.h"
#include "data/MakeSkillConfig.h"
#include "data/MallConfig.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/VipConfig.h"

// Mounts, pets, positions, monsters, maps, dungeons, titles and the other tables.
#include "data/AchievementCfg.h"
#include "data/EnemyBaseCfg.h"
#include "data/GameActivityCfg.h"
#include "data/HorseBaseCfg.h"
#include "data/MCopyConfig.h"
#include "data/MentoringCfg.h"
#include "data/SlaveBaseCfg.h"
#include "data/TestLibraryCfg.h"
#include "data/TitleConfig.h"
#include "data/TransPointCfg.h"
#include "data/UserConfig.h"

namespace {

// The rows are grouped by subject, not by load order, so the numbers of the two groups interleave.
// Only the order number decides when a table is loaded; moving a row within the list changes
// nothing as long as its number stays the same.
std::vector<TableLoadStep> sortedSteps() {
    // The template arguments name the config class and the member function to run, so a class with
    // several files has several rows, as SkillConfig does. Its job table has number 2 because
    // LoadFileJob looks up skills that row 1 has loaded; with the numbers swapped, no id would
    // resolve and the job lists would stay empty. A new table that refers to another one needs a
    // higher number than that one.
    std::vector<TableLoadStep> steps = {
        // Skills, states, items, equipment, mall and shop, quests, VIP, awards, crafting, help.
        {1, "cfg/SkillConfig.txt", &LoadTableStep<SkillConfig, &SkillConfig::LoadFile>},
        {2, "cfg/jobskill.txt", &LoadTableStep<SkillConfig, &SkillConfig::LoadFileJob>},
        {3, "cfg/StateConfig.txt", &LoadTableStep<StateConfig, &StateConfig::LoadFile>},
        {4, "cfg/itemcfg.txt", &LoadTableStep<ItemConfig, &ItemConfig::LoadFile>},
        {5, "cfg/EquipConfig.txt", &LoadTableStep<EquipConfig, &EquipConfig::LoadFile>},
        {12, "cfg/EquipStarCfg.txt", &LoadTableStep<EquipStarConfig, &EquipStarConfig::LoadFile>},
        {13, "cfg/EquipAbsorbCfg.txt", &LoadTableStep<EquipEatConfig, &EquipEatConfig::LoadFile>},
        {19, "cfg/mallCfg.txt", &LoadTableStep<MallConfig, &MallConfig::LoadFile>},
        {20, "cfg/shopCfg.txt", &LoadTableStep<ShopConfig, &ShopConfig::LoadFile>},
        {21, "cfg/questcfg.txt", &LoadTableStep<QuestCfg, &QuestCfg::LoadFile>},
        {26, "cfg/VipConfig.txt", &LoadTableStep<VipConfig, &VipConfig::LoadFile>},
        {31, "cfg/GameAwardCfg.txt", &LoadTableStep<GameAwardConfig, &GameAwardConfig::LoadFile>},
        {33, "cfg/EquipAttachCfg.txt", &LoadTableStep<EquipAttrConfig, &EquipAttrConfig::LoadFile>},
        {37, "cfg/makeitem.txt", &LoadTableStep<MakeSkillConfig, &MakeSkillConfig::LoadFile>},
        {39, "cfg/EquipGroupCfg.TXT", &LoadTableStep<EquipGroupConfig, &EquipGroupConfig::LoadFile>},
        {40, "cfg/VipAwardcfg.txt", &LoadTableStep<VipAwardConfig, &VipAwardConfig::LoadFile>},
        {41, "cfg/FaqHelpCfg.txt", &LoadTableStep<FaqHelpCfg, &FaqHelpCfg::LoadFile>},

        // Mounts, pets, positions, monsters, maps, dungeons, titles and the other tables.
        {6, "cfg/HorseBase.txt", &LoadTableStep<HorseBaseCfg, &HorseBaseCfg::LoadFile>},
        {7, "cfg/HorseLvConfig.txt", &LoadTableStep<HorseBaseCfg, &HorseBaseCfg::LoadLvFile>},
        {8, "cfg/SlaveBase.txt", &LoadTableStep<SlaveBaseCfg, &SlaveBaseCfg::LoadFile>},
        {9, "cfg/SlaveLvConfig.txt", &LoadTableStep<SlaveBaseCfg, &SlaveBaseCfg::LoadLvFile>},
        {10, "cfg/SlaveStrengthen.txt", &LoadTableStep<SlaveStrengthenCfg, &SlaveStrengthenCfg::LoadFile>},
        {11, "cfg/SlaveVariation.txt", &LoadTableStep<SlaveVariatCfg, &SlaveVariatCfg::LoadFile>},
        {14, "cfg/NpcCfg.txt", &LoadTableStep<NpcPathLeadCfg, &NpcPathLeadCfg::LoadFile>},
        // The monster table links each kind to its point: after the position table.
        {15, "cfg/enemypos.txt", &LoadTableStep<MonsterPathLeadCfg, &MonsterPathLeadCfg::LoadFile>},
        {16, "cfg/enemybase.txt", &LoadTableStep<EnemyBaseCfg, &EnemyBaseCfg::LoadFile>},
        {17, "cfg/bossinfo.txt", &LoadTableStep<ACBossCfg, &ACBossCfg::LoadFile>},
        {18, "cfg/playerCfg.txt", &LoadTableStep<UserConfig, &UserConfig::LoadFile>},
        {22, "cfg/MapTransCfg.txt", &LoadTableStep<TransPointCfg, &TransPointCfg::LoadFile>},
        {23, "cfg/mapcopycfg.txt", &LoadTableStep<MCopyConfig, &MCopyConfig::LoadFile>},
        {24, "cfg/TestAward.txt", &LoadTableStep<TestAwardCfg, &TestAwardCfg::LoadFile>},
        {25, "cfg/TestLibrary.txt", &LoadTableStep<TestLibraryCfg, &TestLibraryCfg::LoadFile>},
        {27, "cfg/TitleConfig.txt", &LoadTableStep<TitleConfig, &TitleConfig::LoadFile>},
        {28, "cfg/ActivedegreeCfg.txt", &LoadTableStep<ActiveDegree, &ActiveDegree::LoadFile>},
        {29, "cfg/GameActivityCfg.txt", &LoadTableStep<GameActivityCfg, &GameActivityCfg::LoadFile>},
        {30, "cfg/Turntablecfg.txt", &LoadTableStep<TurntableCfg, &TurntableCfg::LoadFile>},
        {32, "cfg/StarSysCfg.txt", &LoadTableStep<StarSysCfg, &StarSysCfg::LoadFile>},
        {34, "cfg/MentoringCfg.txt", &LoadTableStep<MentoringCfg, &MentoringCfg::LoadFile>},
        {35, "cfg/AchievementCfg.txt", &LoadTableStep<AchievementCfg, &AchievementCfg::LoadFile>},
        {36, "cfg/AchieveAwardCfg.txt", &LoadTableStep<AchievementCfg, &AchievementCfg::LoadAwardFile>},
        {38, "cfg/MarrySkillCfg.txt", &LoadTableStep<MarrySkillCfg, &MarrySkillCfg::LoadFile>},
    };
    // Compares the order numbers alone. Row 12, written right after row 5, ends up behind row 11
    // from the second group. The numbers now run from 1 to 41 without repeats; should two rows
    // ever share one, the stable sort keeps them in the order written above.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const TableLoadStep& a, const TableLoadStep& b) { return a.order < b.order; });
    return steps;
}

} // namespace

// The reference stays valid until the program ends and gives read access only, so callers can keep
// it or count the steps without copying the list.
const std::vector<TableLoadStep>& GetTableLoadList() {
    // Built and sorted on the first call; later calls return the same vector.
    static const std::vector<TableLoadStep> steps = sortedSteps();
    return steps;
}

// Runs the steps one after another on the calling thread and returns when the last is done. Meant
// to run once: loaders such as those of SkillConfig, StateConfig and SlaveBaseCfg append to their
// lists, so a second run would duplicate their records. The name parts and forbidden words of
// RandNameConfig have no row here and are loaded separately.
void LoadTableList() {
    for (const TableLoadStep& step : GetTableLoadList()) step.load(step.path);
}
