/*
 * Loads the client's real resource tree instead of small fixtures and checks that the tables come
 * out filled and linked to each other. The first test runs the whole load list and looks into the
 * shared singletons, which keep their content after it ends; the second loads a few more files
 * into tables of its own. In both, the resource root is switched for an inner block only, and the
 * checks after it work on what is in memory. Counts are tested as minimums so that the data can
 * grow, but the ids asked for by number have to stay in the tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/EnemyBaseCfg.h"
#include "data/EquipConfig.h"
#include "data/FaceConfig.h"
#include "data/FaqHelpCfg.h"
#include "data/LoadingTxtConfig.h"
#include "data/GameAwardConfig.h"
#include "data/ItemConfig.h"
#include "data/MakeSkillConfig.h"
#include "data/MallConfig.h"
#include "data/QuestCfg.h"
#include "data/RandNameConfig.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/TableLoadList.h"
#include "data/TransPointCfg.h"
#include "data/VipConfig.h"
#include "engine/base/FileUtils.h"
#include "support/ScopedResourceRoot.h"

// The client's own resource tree loads through the load list into the global tables.
TEST(TableLoadListTest, ClientTreeFillsEveryTableInOrder) {
    {
        // The path is joined from string literals at compile time, so DUSKMERE_FIXTURES has to be
        // a literal itself.
        ScopedResourceRoot at(DUSKMERE_FIXTURES "/../../assets/res");
        LoadTableList();
    }

    EXPECT_GE(CSingleton<ItemConfig>::GetInstance()->pList->nCount, 5);
    ASSERT_NE(CSingleton<ItemConfig>::GetInstance()->GetItemBase(1001), nullptr);
    EXPECT_GE(CSingleton<StateConfig>::GetInstance()->pList->nCount, 2);
    EXPECT_GE(CSingleton<EquipConfig>::GetInstance()->pList->nCount, 1);
    EXPECT_GE(CSingleton<EquipStarConfig>::GetInstance()->GetMaxLv(), 5);
    EXPECT_NE(CSingleton<EquipEatConfig>::GetInstance()->GetEquipEat(1), nullptr);
    EXPECT_NE(CSingleton<EquipAttrConfig>::GetInstance()->GetEquipAttr(1), nullptr);
    EXPECT_NE(CSingleton<EquipGroupConfig>::GetInstance()->GetItem(1), nullptr);
    EXPECT_GE(CSingleton<MallConfig>::GetInstance()->pList->nCount, 1);
    EXPECT_NE(CSingleton<ShopConfig>::GetInstance()->GetCfg(0), nullptr);
    EXPECT_NE(CSingleton<QuestCfg>::GetInstance()->GetQuestByID(1), nullptr);
    EXPECT_NE(CSingleton<VipConfig>::GetInstance()->GetObjByLv(1), nullptr);
    EXPECT_NE(CSingleton<VipAwardConfig>::GetInstance()->GetObjByVipLv(1), nullptr);
    EXPECT_NE(CSingleton<GameAwardConfig>::GetInstance()->GetOnlineAward(0), nullptr);
    EXPECT_NE(CSingleton<MakeSkillConfig>::GetInstance()->GetGroups(0), nullptr);
    EXPECT_NE(CSingleton<FaqHelpCfg>::GetInstance()->GetPage(0), nullptr);
    // The job lists load after the skills, so they resolve.
    SkillConfig* skills = CSingleton<SkillConfig>::GetInstance();
    // Without this check the comparison below would also pass with both sides null.
    ASSERT_NE(skills->GetJobSkill(1, 0), nullptr);
    // Compares pointers: the job list hands out the skill table's own record, not a copy.
    EXPECT_EQ(skills->GetJobSkill(1, 0), skills->GetSkillBase(101));
    // The monster kinds load after their points, so each kind finds its point.
    EnemyBase* wolf = CSingleton<EnemyBaseCfg>::GetInstance()->GetEnemyBase(101);
    ASSERT_NE(wolf, nullptr);
    // The kind points into the point table, so that table has to outlive any use of pPathObj.
    EXPECT_EQ(wolf->pPathObj, CSingleton<MonsterPathLeadCfg>::GetInstance()->GetPathObj(101));
    // Rules out that the two sides above were equal because both were null.
    EXPECT_NE(wolf->pPathObj, nullptr);
    EXPECT_NE(CSingleton<TransPointCfg>::GetInstance()->GetMapTP(1), nullptr);
}

// The tables the login scene and the entry into the game load themselves.
TEST(TableLoadListTest, ClientTreeHasTheLoginAndChatTables) {
    RandNameConfig names;
    LoadingTxtConfig tips;
    FaceConfig faces;
    {
        ScopedResourceRoot at(DUSKMERE_FIXTURES "/../../assets/res");
        names.LoadFile("cfg/RandNameCfg.txt");
        names.LoadFBFile("cfg/Forbid.txt");
        tips.LoadFile("cfg/loadingcfg.txt");
        faces.LoadFile("cfg/FaceConfig.txt");
    }

    // Each part list is checked by itself, and k in the message names the empty one.
    for (int k = 0; k < RandNameConfig::PART_LISTS; ++k) EXPECT_GT(names.pListPart[k]->nCount, 0) << k;
    EXPECT_GT(std::string(names.GetRndName(0)).size(), 0u);
    EXPECT_GT(names.pListForbid->nCount, 0);
    EXPECT_GT(std::string(tips.GetLoadingTxt()).size(), 0u);
    EXPECT_NE(faces.GetFace(1001), nullptr);  // emoticon codes start at 1001
}
