/*
 * Loads the client's real resource tree instead of small test tables and checks that the tables
 * agree with each other: gates join up into routes, dungeon drops are existing items, and pets and
 * horses have skins. The fixture points the shared resource root at the assets folder, so the
 * relative file names resolve there, and restores the old root afterwards. Many expectations are
 * figures from that data, so a change to a table can call for a change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "data/CfgObjSkin.h"
#include "data/EnemyBaseCfg.h"
#include "data/GameActivityCfg.h"
#include "data/HorseBaseCfg.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "data/MapViewConfig.h"
#include "data/MentoringCfg.h"
#include "data/SlaveBaseCfg.h"
#include "data/TestLibraryCfg.h"
#include "data/TitleConfig.h"
#include "data/TransPointCfg.h"
#include "data/UserConfig.h"
#include "engine/base/FileUtils.h"

namespace {

// The client's own resource tree: its world is walkable and every table has records.
class ClientTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* fu = engine::FileUtils::getInstance();
        // FileUtils is one object for the whole program, so a root left changed would send later
        // tests to the wrong files.
        m_root = fu->getResourceRoot();
        // The two literals are joined at compile time, so the macro must expand to a string
        // literal, not to a variable.
        fu->setResourceRoot(DUSKMERE_FIXTURES "/../../assets/res");
    }
    void TearDown() override { engine::FileUtils::getInstance()->setResourceRoot(m_root); }

private:
    std::string m_root;
};

TEST_F(ClientTablesTest, WorldMapsGatesAndMonsters)
{
    MapViewConfig view;
    TransPointCfg gates;
    NpcPathLeadCfg npcs;
    MonsterPathLeadCfg points;
    EnemyBaseCfg enemies;
    MCopyConfig dungeons;
    MapEffectCfg effects;
    view.LoadFile("Map/mapconfig.ini");
    gates.LoadFile("cfg/MapTransCfg.txt");
    npcs.LoadFile("cfg/NpcCfg.txt");
    points.LoadFile("cfg/enemypos.txt");
    enemies.LoadFile("cfg/enemybase.txt");
    dungeons.LoadFile("cfg/mapcopycfg.txt");

    // The maps to leave and to reach, the country handed to the search, and the ids of the gates
    // to pass, in walking order.
    struct Case {
        int start, target, country;
        std::vector<unsigned> gates;
    };
    const Case cases[] = {
        {2, 103, 1, {2, 3}}, // the valley to the capital of country 1, through the village
        {3, 2, 2, {5, 1}},   // from the capital of country 2
        {1, 1012, 1, {1, 6}}, // into the dungeon played on map 12
    };
    xnList* route = xnList::Create();
    for (const Case& c : cases) {
        // The same route list serves each case. The exact comparison below therefore also shows
        // that the search empties it first: leftovers of gates 2 and 3 would spoil the second
        // case.
        EXPECT_EQ(gates.FindMapPath(c.start, c.target, route, c.country), 1) << c.start;
        std::vector<unsigned> ids;
        for (int i = 0; i < route->nCount; i++)
            ids.push_back(((_TransPoint*)route->pItems[i])->nID);
        EXPECT_EQ(ids, c.gates) << c.start << " -> " << c.target;
    }

    xnList* list = xnList::Create();
    npcs.GetNpcListByMIndex(203, list);
    ASSERT_EQ(list->nCount, 1); // the smith stands in both capitals
    EXPECT_EQ(((PathObj*)list->pItems[0])->nShop, 1);
    list->Free();
    route->Free();

    EnemyBase* wolf = enemies.GetEnemyBase(101);
    ASSERT_NE(wolf, nullptr);
    ASSERT_NE(wolf->pPathObj, nullptr);
    EXPECT_EQ(wolf->pPathObj->nMap, 2);
    EXPECT_EQ(enemies.GetEnemyBase(201)->byAtkType, ENEMY_ATKTYPE_GATHER);
    MCopyBase* cave = dungeons.GetMCopy(1);
    ASSERT_NE(cave, nullptr);
    // The dungeon holds ids that point into other tables, its base map in the map table and wWinID
    // in the monster places, and each must resolve there.
    EXPECT_NE(view.GetMapTileData(cave->wBaseMap), nullptr);
    EXPECT_NE(points.GetPathObj(cave->wWinID), nullptr);
    // Ids up to 9999 in a drop list name drop groups: the shown drops are real items.
    ItemConfig items;
    items.LoadFile("cfg/itemcfg.txt");
    for (int i = 0; i < cave->drops->nCount; i++) {
        const MCopyDrop* d = static_cast<const MCopyDrop*>(cave->drops->pItems[i]);
        EXPECT_GT(d->nItem, 9999u);
        // The cast keeps the low 16 bits, so a drop id above 65535 would be looked up as a
        // different item.
        EXPECT_NE(items.GetItemBase((unsigned short)d->nItem), nullptr) << d->nItem;
    }
    // Dream-realm stage n is the dungeon 1000 + n.
    MCopyBase* dream = dungeons.GetMCopy(1001);
    ASSERT_NE(dream, nullptr);
    EXPECT_EQ(dream->byKind, MCOPY_KIND_DREAM);

    MapTileData* village = view.GetMapTileData(1);
    ASSERT_NE(village, nullptr);
    // The effects are loaded by the value in the map's own record, so this fails too when map 1
    // names an effect file that is not there.
    effects.LoadFile(village->wResMap);
    EXPECT_EQ(effects.pList->nCount, 2);
}

TEST_F(ClientTablesTest, EveryOtherTableHasRecords)
{
    UserConfig user;
    SlaveBaseCfg pets;
    SlaveStrengthenCfg strengthen;
    SlaveVariatCfg variation;
    HorseBaseCfg horses;
    CfgObjSkin skins;
    TitleConfig titles;
    StarSysCfg stars;
    MentoringCfg mentor;
    MarrySkillCfg marry;
    GameActivityCfg acts;
    TurntableCfg wheel;
    ACBossCfg bosses;
    ActiveDegree degree;
    TestLibraryCfg quiz;
    TestAwardCfg quizAward;
    AchievementCfg ach;
    user.LoadFile("cfg/playerCfg.txt");
    pets.LoadFile("cfg/SlaveBase.txt");
    // Pets, horses and achievements each fill one object from two files, so the second load has to
    // go into the same object as the first.
    pets.LoadLvFile("cfg/SlaveLvConfig.txt");
    strengthen.LoadFile("cfg/SlaveStrengthen.txt");
    variation.LoadFile("cfg/SlaveVariation.txt");
    horses.LoadFile("cfg/HorseBase.txt");
    horses.LoadLvFile("cfg/HorseLvConfig.txt");
    skins.InitFile("cfg/skincfg.ini");
    titles.LoadFile("cfg/TitleConfig.txt");
    stars.LoadFile("cfg/StarSysCfg.txt");
    mentor.LoadFile("cfg/MentoringCfg.txt");
    marry.LoadFile("cfg/MarrySkillCfg.txt");
    acts.LoadFile("cfg/GameActivityCfg.txt");
    wheel.LoadFile("cfg/Turntablecfg.txt");
    bosses.LoadFile("cfg/bossinfo.txt");
    degree.LoadFile("cfg/ActivedegreeCfg.txt");
    quiz.LoadFile("cfg/TestLibrary.txt");
    quizAward.LoadFile("cfg/TestAward.txt");
    ach.LoadFile("cfg/AchievementCfg.txt");
    ach.LoadAwardFile("cfg/AchieveAwardCfg.txt");

    EXPECT_GT(user.GetExp(1), 0);
    // Comparing two neighbouring levels holds for any curve that still rises there, whatever the
    // exact figures are.
    EXPECT_GT(user.GetExp(99), user.GetExp(98));
    // An ASSERT is used where the next line follows the pointer. The other checks go on after a
    // failure, so one run reports each table that is broken.
    ASSERT_NE(pets.GetBaseInfo(1), nullptr);
    // The skin needs no null check: a loaded table answers an unknown id with its first record.
    EXPECT_NE(skins.GetObjSkin(pets.GetBaseInfo(1)->skin)->nID, 0);
    EXPECT_EQ(pets.GetLvExp(100) > 0, true);
    EXPECT_NE(strengthen.GetBase(0, 10), nullptr);
    EXPECT_EQ(variation.GetMaxLv(), 5);
    ASSERT_NE(horses.GetBasic(1), nullptr);
    // Because of that fallback a result that is not null would prove little, so the skin's own id
    // is compared.
    EXPECT_EQ(skins.GetObjSkin(horses.GetBasic(1)->skin[0])->nID, 4001);
    EXPECT_EQ(titles.GetMaxHonour(), 12000);
    EXPECT_NE(stars.GetStarInfo(11), nullptr);
    EXPECT_NE(mentor.GetCurBase(100), nullptr);
    EXPECT_EQ(marry.pGiftList->nCount, 5);
    EXPECT_NE(acts.GetObj(3), nullptr);
    EXPECT_EQ(wheel.GetSlot(8)->nBound, 10000);
    EXPECT_EQ(bosses.pList->nCount, 2);
    EXPECT_EQ(degree.CheckLevel(100), 4);
    EXPECT_NE(quiz.GetTest(3), nullptr);
    EXPECT_EQ(quizAward.nCount, 3);
    // This is the client's own table, where group 1 counts 2 achievements.
    EXPECT_EQ(ach.GetGroup(1)->nCount, 2);
    EXPECT_NE(ach.GetAward(1), nullptr);
}

} // namespace
