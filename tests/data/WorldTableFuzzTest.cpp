// Bounded random run over the world, creature and progression tables: files made of their
// own keys with random values (empty, negative, oversized, separators only, cut GBK bytes)
// load without a fault, answer their lookups and let the route search finish. ASan and
// UBSan do the checking.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "data/CfgObjSkin.h"
#include "data/EnemyBaseCfg.h"
#include "data/ExpMultipleCfg.h"
#include "data/GameActivityCfg.h"
#include "data/HorseBaseCfg.h"
#include "data/MCopyConfig.h"
#include "data/MapViewConfig.h"
#include "data/MentoringCfg.h"
#include "data/SlaveBaseCfg.h"
#include "data/TestLibraryCfg.h"
#include "data/TitleConfig.h"
#include "data/TransPointCfg.h"
#include "data/UserConfig.h"
#include "engine/base/FileUtils.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"

namespace {

// Made of the keys of many tables, so a section usually mixes fields of unrelated ones and leaves
// each loader with most of its own keys absent.
const char* const kKeys[] = {
    "name", "1", "2", "99", "100", "exp", "hp", "hpup", "dp", "quality", "skin", "lvlimit", "exchangecost",
    "exchangeitem", "param", "sucper", "support1", "support4", "realid", "rctcnt", "left1", "width1", "height2",
    "titleH", "skinex", "lv", "atktype", "skillcnt", "skill1", "cnt", "item1", "per1", "itemper1", "goldper",
    "gold", "needval", "name1", "name2", "paramcnt1", "paramtype11", "paramval11", "paramcnt4", "paramtype42",
    "paramval42", "costgold", "exitemid", "exitemnum", "exitemper", "need1", "cost", "value", "realmap",
    "tilew", "tileh", "tilecntw", "tilecnth", "mapsizew", "music", "mapbase", "itemcnt", "srcmap", "destmap",
    "ismapcopy", "effid", "map", "posx", "randtalkcnt", "randtalk1", "shop", "basemap", "type", "wday",
    "timecnt", "daytimes1", "daytimee1", "helpcnt", "helpid1", "helpjob1", "per2", "starttime", "lasttime",
    "registtime", "week", "country", "item", "num", "count", "degree1", "id1", "num1", "point", "count1",
    "form1", "question", "answer", "choosen2", "star", "money1", "floor", "page1", "group1", "addper", "id",
};

// Besides number limits and cut characters there are clock times, both proper ("20:30") and broken
// ("99:99", "1:", "-5:-70"), and lists of up to ten parts. "%d%s%n" would show up as a fault if a
// loaded text were ever used as a printf format.
const char* const kValues[] = {
    "", "0", "1", "2", "3", "-1", "-7", "12", "255", "256", "65536", "70000", "2147483647", "-2147483648",
    "99999999999", "1|2|", "|", "||", "1|2|3|4|5|6|7|8|9|10", "-5|7", "/n", "a//b", "//", "0000000", "1111111",
    "11", "20:30", "23:59", "99:99", ":", "1:", ":30", "-5:-70", "2147483647:2147483647", "1x", "x",
    "\xC4\xE3\xBA", "\xB5", "a b\tc", "=", "...", "%d%s%n",
};

// The unnamed namespace keeps this function and the two arrays apart from those of the same names
// in TableFuzzTest.cpp when both are linked into one program.
std::string randomFile(std::mt19937& rng)
{
    std::string t;
    // 0 to 8 sections with ids from -5 to 34 and up to 15 lines each; empty files, empty sections
    // and repeated ids all occur.
    int sections = int(rng() % 9);
    for (int s = 0; s < sections; ++s) {
        t += "[" + std::to_string(int(rng() % 40) - 5) + "]\n";
        int lines = int(rng() % 16);
        for (int l = 0; l < lines; ++l) {
            std::string k = kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])];
            // Count keys get no special treatment here: "itemcnt" can draw 2147483647 like any
            // other key. The run stays bounded only as long as the loaders cap their counts, as
            // the NPC table does with its talk lines at CFG_MAX_COUNT.
            std::string v = kValues[rng() % (sizeof kValues / sizeof kValues[0])];
            t += k + (rng() % 5 ? "=" : " . ") + v + "\n";
        }
    }
    return t;
}

} // namespace

// Shares its suite name with the tests in TableFuzzTest.cpp, so the test name itself has to differ
// from theirs. Nothing is compared: the calls only have to return without a fault.
TEST(TableFuzzTest, WorldAndProgressTablesLoadAndAnswer)
{
    TempDir dir;
    ScopedResourceRoot at(dir.path());
    std::mt19937 rng(20261228);
    xnList* out = xnList::Create();
    for (int round = 0; round < 150; ++round) {
        // The temporary stream closes the file at the end of the statement, before the first
        // loader opens it.
        std::ofstream(dir.file("t.txt"), std::ios::binary) << randomFile(rng);
        UserConfig user;             user.LoadFile("t.txt");
        ActiveConfig active;         active.LoadFile("t.txt");
        WarRankItemConfig ranks;     ranks.LoadFile("t.txt");
        SlaveBaseCfg pets;           pets.LoadFile("t.txt"); pets.LoadLvFile("t.txt");
        SlaveStrengthenCfg strong;   strong.LoadFile("t.txt");
        SlaveVariatCfg variation;    variation.LoadFile("t.txt");
        HorseBaseCfg horses;         horses.LoadFile("t.txt"); horses.LoadLvFile("t.txt");
        CfgObjSkin skins;            skins.InitFile("t.txt");
        MonsterPathLeadCfg points;   points.LoadFile("t.txt");
        NpcPathLeadCfg npcs;         npcs.LoadFile("t.txt");
        EnemyBaseCfg enemies;        enemies.LoadFile("t.txt");
        DropGroupConfig2 drops;      drops.LoadFile("t.txt");
        EnemyKillConfig kills;       kills.LoadFile("t.txt");
        TitleConfig titles;          titles.LoadFile("t.txt");
        StarSysCfg stars;            stars.LoadFile("t.txt");
        MentoringCfg mentor;         mentor.LoadFile("t.txt");
        MarrySkillCfg marry;         marry.LoadFile("t.txt");
        MapViewConfig view;          view.LoadFile("t.txt");
        MapLimitConfig limits;       limits.LoadFile("t.txt");
        TransPointCfg gates;         gates.LoadFile("t.txt");
        MCopyConfig dungeons;        dungeons.LoadFile("t.txt");
        GameActivityCfg acts;        acts.LoadFile("t.txt");
        TurntableCfg wheel;          wheel.LoadFile("t.txt");
        ACBossCfg bosses;            bosses.LoadFile("t.txt");
        ActiveDegree degree;         degree.LoadFile("t.txt");
        TestLibraryCfg quiz;         quiz.LoadFile("t.txt");
        TestAwardCfg quizAward;      quizAward.LoadFile("t.txt");
        AchievementCfg ach;          ach.LoadFile("t.txt"); ach.LoadAwardFile("t.txt");
        ExpMultipleCfg mult;         mult.LoadFile("t.txt");

        // Declared after the tables and inside the round, so the pointers it collects are gone
        // before the records of ranks are destroyed.
        std::list<WarRankItem*> rankOut;
        for (int id = -6; id < 40; ++id) {
            user.GetExp(id);
            active.GetItem(id);
            ranks.GetItem(id, -id, rankOut);
            pets.GetBaseInfo(id);
            pets.GetLvExp(id);
            strong.GetBase((unsigned char)id, id);
            variation.GetBase((unsigned char)id);
            horses.GetBasic(id);
            horses.GetFeedExp(id, id * 1000);
            // Lookups that return a record are tested for null first, because many ids from -6 to
            // 39 have no section in the file.
            if (ObjSkinInfo* s = skins.GetObjSkin(id))
                s->HitTest(id, -id);
            enemies.GetEnemyBase(id);
            if (_DropGroup* g = drops.GetDropGroup(id))
                g->RandGetItem();
            if (_EnemyAward* a = kills.GetEAward((unsigned short)id)) {
                a->RandGetItem(out);
                a->RandGetGold();
                a->CalcExp(id * 7);
            }
            titles.GetObj(id * 100);
            titles.GetNextObj(id * 100);
            // Left without values because GetPrograssVal is there to fill them; nothing here reads
            // them afterwards.
            int cur, max;
            titles.GetPrograssVal(id * 100, cur, max);
            stars.GetStarInfo((unsigned char)id);
            mentor.GetCurBase(id * 50);
            mentor.GetNextBase(id * 50);
            marry.GetSkill(id);
            marry.GetGift(id);
            if (MapTileData* m = view.GetMapTileData(id))
                m->GetInViewTile(-id * 100, id * 50, id * 300, id * 700, out);
            limits.CheckMapItemULimit((unsigned short)id, (unsigned short)id);
            npcs.GetNpcListByMIndex(id, out);
            // Asks for maps 94 to 139, which takes in the numbers of country copies, such as 105
            // for map 5.
            points.GetMonListByMIndex(id + 100, out);
            // FindMapPath empties out before it searches, so the points added just above are
            // dropped here. The target spreads over the ids, negative ones included: -6 gives -42
            // % 40 = -2 and 39 gives 273 % 40 = 33. Random gates can form cycles; the search
            // budget makes such a search end.
            gates.FindMapPath(id, (id * 7) % 40, out, id % 3);
            // Targets from 1000 up are numbered like dungeons, as 3012 is for base map 12, so the
            // dungeon gates are tried as well.
            gates.FindMapPath(id, 1000 + id, out, 1);
            if (MCopyBase* d = dungeons.GetMCopy((unsigned short)id)) {
                // Remainders of negative ids stay negative, so id -6 passes -6 three times, and
                // ids from 24 up wrap in the second argument but not in the third.
                d->CheckTimeAt(id % 7, id % 24, id);
                d->RandGetItem();
                d->RandGetHelper((unsigned char)(id % 6));
            }
            acts.GetObj(id);
            wheel.PickPos(id * 300);
            degree.CheckLevel(id * 10);
            quiz.GetTest(id);
            quizAward.GetAwardByStar(id);
            quizAward.GetAwardByRank(id);
            ach.GetObjList(id, out);
            ach.GetAward(id);
            mult.GetObj(id);
            // Empties the shared list, so that no id starts with another's results and no pointer
            // into this round's tables is left for the next.
            out->Clear();
        }
        // These picks take no id and run once a round, also when the file was empty and there is
        // nothing to pick from.
        wheel.RandPos();
        quiz.RandTest();
        titles.GetMaxHonour();
    }
    out->Free();
}
