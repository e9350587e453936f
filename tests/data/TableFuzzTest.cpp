// Bounded random run: table files made of the tables' own keys with random values (empty,
// negative, oversized, separators only, cut GBK bytes) load without a fault and answer
// their lookups. ASan and UBSan do the checking.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "data/CfgReader.h"
#include "data/EquipConfig.h"
#include "data/FaceConfig.h"
#include "data/FaqHelpCfg.h"
#include "data/GameAwardConfig.h"
#include "data/ItemConfig.h"
#include "data/LoadingTxtConfig.h"
#include "data/MakeSkillConfig.h"
#include "data/MallConfig.h"
#include "data/QuestCfg.h"
#include "data/RandNameConfig.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/VipConfig.h"
#include "engine/base/FileUtils.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"

namespace {

// One pool serves the tables of the random run, because a round writes a single file and all its
// loaders read that. "desc" stands here twice and so is drawn twice as often. randomFile takes the
// array's size from the array itself, so a key can be added without other changes.
const char* const kKeys[] = {
    "name", "desc", "spr", "type", "num", "lv", "slot", "attach", "job", "Flag", "sexlimit", "script", "cnt", "Cnt",
    "1", "2", "3", "count", "itemcount", "itemid1", "itemid2", "itemprice1", "flag1", "limit1", "itemcost1", "needgold",
    "desc", "itemcnt", "item1", "item2", "num1", "num2", "time1", "lv1", "day1", "item", "lvcnt", "lvcd1", "lvdesc2",
    "statecnt", "stateid1", "concnt", "spmcnt", "spmtype1", "spefftype", "baseatr", "randomatr", "itemID", "itemCnt",
    "per", "exper", "sort", "quality0", "id", "needcnt1", "txt2", "needcnt", "needitem1", "job1", "line", "step",
    "spcnt", "country", "destcnt", "desttype1", "desttype2", "chgmoncnt", "awarditemcnt", "awarditem1", "awardnum1",
    "dlgsrccnt", "dlgsrc1", "skill1", "skill12", "fram", "speed", "faqname1",
};

// Several numbers sit at or past the ends of common types: 255 and 256 around a byte, 65536 just
// past 16 bits, 2147483647 and -2147483648 at the ends of a 32-bit int, 99999999999 beyond it.
// Separators alone give lists with empty parts, and the escaped bytes end in the first half of a
// two-byte character.
const char* const kValues[] = {
    "", "0", "1", "2", "3", "-1", "-7", "12", "255", "256", "65536", "70000", "2147483647", "-2147483648",
    "99999999999", "1|2|", "|", "||", ",", "1,2,3", "3,,", "/n", "a/nb//c", "//", "0000000", "11111111111111111111",
    "1x", "x", "\xC4\xE3\xBA", "\xB5", "a b\tc", "=", "...",
};

// Counts stay small so a run is bounded; everything else is drawn from kValues.
std::string randomFile(std::mt19937& rng) {
    std::string t;
    // 0 to 7 sections, so about one file in eight is empty and the lookups then meet tables that
    // read nothing.
    int sections = int(rng() % 8);
    for (int s = 0; s < sections; ++s) {
        // Ids run from -5 to 34 and may repeat within a file. The cast to int comes before the
        // subtraction because rng() is unsigned: 0 - 5 would otherwise wrap to a huge number.
        t += "[" + std::to_string(int(rng() % 40) - 5) + "]\n";
        int lines = int(rng() % 14);
        for (int l = 0; l < lines; ++l) {
            const char* key = kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])];
            std::string k(key);
            // find is case-sensitive, so "Cnt" on its own needs the extra comparison.
            bool isCount = k.find("cnt") != std::string::npos || k.find("count") != std::string::npos || k == "Cnt";
            // A draw of 0 gives a count of -3 and a draw of 24 gives 21, so zero and negative
            // counts occur too.
            std::string v = isCount ? std::to_string(int(rng() % 25) - 3) : kValues[rng() % (sizeof kValues / sizeof kValues[0])];
            // About one line in five gets " . " in place of "=", for example "name . 12", so the
            // readers also meet lines that are not a key and value pair.
            t += k + (rng() % 5 ? "=" : " . ") + v + "\n";
        }
    }
    return t;
}

} // namespace

// The lookups' results are dropped, so a round fails only by a crash or a sanitizer report. The
// tables are built inside the loop: each round starts with empty ones, and their destructors run
// on random content as well.
TEST(TableFuzzTest, RandomTablesLoadAndAnswer) {
    TempDir dir;
    ScopedResourceRoot at(dir.path());
    // The seed is fixed and one generator runs through all rounds, so a failing round comes back
    // on the next run. Adding or removing a draw changes all files after it.
    std::mt19937 rng(20261227);
    xnList* out = xnList::Create();
    for (int round = 0; round < 120; ++round) {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the loaders open it. Opening it again drops the text of the round
        // before.
        std::ofstream(dir.file("t.txt"), std::ios::binary) << randomFile(rng);
        ItemConfig items;          items.LoadFile("t.txt");
        StateConfig states;        states.LoadFile("t.txt");
        // LoadFileJob comes second because the job lists refer to skills that must already be
        // loaded.
        SkillConfig skills;        skills.LoadFile("t.txt"); skills.LoadFileJob("t.txt");
        EquipAttrConfig attach;    attach.LoadFile("t.txt");
        EquipStarConfig stars;     stars.LoadFile("t.txt");
        EquipEatConfig eat;        eat.LoadFile("t.txt");
        EquipGroupConfig groups;   groups.LoadFile("t.txt");
        EquipConfig equips;        equips.LoadFile("t.txt");
        EquipResolveConfig resolve; resolve.LoadFile("t.txt");
        MakeSkillConfig make;      make.LoadFile("t.txt");
        MallConfig mall;           mall.LoadFile("t.txt");
        ShopConfig shops;          shops.LoadFile("t.txt");
        VipConfig vip;             vip.LoadFile("t.txt");
        VipAwardConfig vipAward;   vipAward.LoadFile("t.txt");
        GameAwardConfig award;     award.LoadFile("t.txt");
        QuestCfg quests;           quests.LoadFile("t.txt");
        RandNameConfig names;      names.LoadFile("t.txt"); names.LoadFBFile("t.txt");
        LoadingTxtConfig tips;     tips.LoadFile("t.txt");
        FaceConfig faces;          faces.LoadFile("t.txt");
        FaqHelpCfg help;           help.LoadFile("t.txt");

        // The ids go one below and several above the section numbers a file can hold (-5 to 34),
        // so misses are asked for on both sides. Where a lookup takes an unsigned type, the cast
        // turns -6 into 65530 or 250.
        for (int id = -6; id < 40; ++id) {
            items.GetItemBase(static_cast<unsigned short>(id));
            states.GetStateBase(static_cast<unsigned short>(id));
            // A remainder keeps the sign of a negative id, so -5 passes 251 as the first argument
            // and -1 as the second.
            if (SkillBase* sk = skills.GetSkillBase(id)) sk->GetSELv(static_cast<unsigned char>(id), id % 2);
            skills.GetJobSkill(static_cast<unsigned char>(id % 7), static_cast<unsigned char>(id % 13));
            attach.GetEquipAttr(id);
            stars.GetEquipStar(id);
            eat.GetEquipEat(id);
            eat.GetAddParam(id);
            groups.GetItem(id);
            equips.GetEquipBase(id);
            resolve.GetLvType(id);
            shops.GetCfg(id, id);
            vip.GetObjByLv(id);
            vipAward.GetObjByVipLv(id);
            award.GetOnlineAward(static_cast<unsigned char>(id));
            quests.GetQuestByID(static_cast<unsigned short>(id));
            faces.GetFace(id);
            help.GetPage(id);
            // Made anew for each id, since GetMakeList replaces an unknown group with the name of
            // the skill's first group.
            tempstring group("x");
            make.GetMakeList(id % 6, id % 5, group, out);
            out->Clear();
        }
        names.GetRndName(0);
        names.GetRndName(1, 200, 7, 9);
        tips.GetLoadingTxt();
        // A std::string gives CheckForbid a writable buffer that ends in a zero byte; the two-byte
        // character in it is whole.
        std::string text = "ab\xC4\xE3xyz 1 2 3";
        names.CheckForbid(&text[0]);
    }
    out->Free();
}

// A count key with a huge value loads only as many entries as a count may ask for (the rest
// would be defaults), so a broken file cannot exhaust memory; the sections after it load.
TEST(TableFuzzTest, HugeCountsStopAtTheLimit) {
    TempDir dir;
    ScopedResourceRoot at(dir.path());
    // Tables of records stop at the first limit, the plain text lists of names, forbidden words
    // and tips at the second.
    const int rec = CfgReader::MAX_ENTRIES, list = CfgReader::MAX_LIST_ENTRIES;
    // Each load returns the entries read for the huge count, or -1 when the next section is lost.
    struct Case { const char* key; int expected; std::function<int()> load; };
    const Case cases[] = {
        {"lvcnt", rec, [] { SkillConfig t; t.LoadFile("t.txt");
            // Finding section 2 shows that reading went on after the huge count; only then is the
            // number of entries in section 1 worth comparing.
            return t.GetSkillBase(2) ? t.GetSkillBase(1)->pListLv->nCount : -1; }},
        {"statecnt", rec, [] { SkillConfig t; t.LoadFile("t.txt");
            return t.GetSkillBase(2) ? t.GetSkillBase(1)->pListState->nCount : -1; }},
        {"spmcnt", rec, [] { StateConfig t; t.LoadFile("t.txt");
            return t.GetStateBase(2) ? t.GetStateBase(1)->pListModifier->nCount : -1; }},
        {"count", rec, [] { EquipGroupConfig t; t.LoadFile("t.txt");
            return t.GetItem(2) ? int(t.GetItem(1)->bonuses.size()) : -1; }},
        {"getcnt", rec, [] { ItemReplaceConfig t; t.LoadFile("t.txt");
            // This table is asked for 0 and 1 where others are asked for 1 and 2: the record with
            // the huge count is at 0, the one from [2] at 1.
            return t.GetItemReplaceTag(1) ? int(t.GetItemReplaceTag(0)->gains.size()) : -1; }},
        {"needcnt", rec, [] { MakeSkillConfig t; t.LoadFile("t.txt");
            // Neither section names a skill or a group, so both recipes land in the first group of
            // skill 0. Ids ascend there, which makes begin() the recipe of section 1, and a size
            // of 2 proves that section 2 was read.
            const auto& group = t.GetGroups(0)->begin()->second;
            return group.size() == 2 ? group.begin()->second->pListNeed->nCount : -1; }},
        {"itemcount", rec, [] { ShopConfig t; t.LoadFile("t.txt");
            return t.GetCfg(2) ? t.GetCfg(1)->pListGoods->nCount : -1; }},
        {"itemcnt", rec, [] { VipAwardConfig t; t.LoadFile("t.txt");
            return t.GetObjByVipLv(2) ? t.GetObjByVipLv(1)->items->nCount : -1; }},
        {"destcnt", rec, [] { QuestCfg t; t.LoadFile("t.txt");
            return t.GetQuestByID(2) ? t.GetQuestByID(1)->pListTarget->nCount : -1; }},
        {"dlgsrccnt", rec, [] { QuestCfg t; t.LoadFile("t.txt");
            return t.GetQuestByID(2) ? t.GetQuestByID(1)->pListGiverDlg->nCount : -1; }},
        {"cnt", rec, [] { FaqHelpCfg t; t.LoadFile("t.txt");
            if (!t.GetPage(1)) return -1;
            EXPECT_EQ(t.GetPage(0)->count, t.GetPage(0)->pListEntry->nCount);  // rows shown = rows read
            return t.GetPage(0)->pListEntry->nCount; }},
        {"cnt", rec, [] { GameAwardConfig t; t.LoadFile("t.txt"); return t.pListOnline->nCount; }},
        {"itemcount", rec, [] { MallConfig t; t.LoadFile("t.txt"); return t.pList->nCount; }},
        {"cnt", list, [] { RandNameConfig t; t.LoadFile("t.txt"); return t.pListPart[0]->nCount; }},
        {"Cnt", list, [] { RandNameConfig t; t.LoadFBFile("t.txt"); return t.pListForbid->nCount; }},
        {"cnt", list, [] { LoadingTxtConfig t; t.LoadFile("t.txt"); return t.pList->nCount; }},
    };
    for (const auto& c : cases) {
        // 2000000000 still fits a 32-bit int, so it is the entry limit that cuts it and not a
        // number that failed to parse.
        std::ofstream(dir.file("t.txt"), std::ios::binary) << "[1]\n" << c.key << "=2000000000\n[2]\n";
        EXPECT_EQ(c.load(), c.expected) << c.key;
        // A negative count must read as no entries. Where the load checks the next section, 0 also
        // tells that it was found, as a lost one gives -1.
        std::ofstream(dir.file("t.txt"), std::ios::binary) << "[1]\n" << c.key << "=-5\n[2]\n";
        EXPECT_EQ(c.load(), 0) << c.key << " negative";
    }
}
