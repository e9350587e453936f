// Loading the whole main table list from a generated large tree: 10,000 items,
// 2,000 quests, 1,000 skills, and a few records in every other table file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/EquipConfig.h"
#include "data/FaqHelpCfg.h"
#include "data/GameAwardConfig.h"
#include "data/ItemConfig.h"
#include "data/MakeSkillConfig.h"
#include "data/MallConfig.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/TableLoadList.h"
#include "data/VipConfig.h"
#include "engine/base/FileUtils.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before
    // anything loads it. Binary mode keeps the \r\n line ends exactly as generated.
    std::ofstream(p, std::ios::binary) << text;
}

// Ids run from 1 to n without gaps, and the other numbers are derived from the id, so every run
// generates the same text. Item 9999 gets quatity 3, type 0, lv 99, price 29997 and attach 49,59.
std::string items(int n) {
    std::string t;
    char buf[512];
    for (int id = 1; id <= n; ++id) {
        // snprintf cuts a record off at 511 characters, so buf has to grow with any fields added
        // to the format.
        std::snprintf(buf, sizeof buf,
                      "[%d]\r\nname=\xC9\xF1\xB1\xF8%d\r\ndesc=\xD2\xBB\xB0\xD1\xC9\xF1\xB1\xF8\r\nspr=%d\r\nquatity=%d\r\n"
                      "type=%d\r\nnum=99\r\nlv=%d\r\nprice=%d\r\nslot=%d\r\nattach=%d,%d\r\njob=10110\r\n"
                      "Flag=111111111111\r\nlife=%d\r\nad=%d\r\nadDef=%d\r\ngroup=%d\r\n",
                      id, id, id, id % 4, id % 9, id % 100, id * 3, id % 10, id % 50, id % 70, id % 500, id % 90,
                      id % 40, id % 20);
        t += buf;
    }
    return t;
}

std::string quests(int n) {
    std::string t;
    char buf[768];
    for (int id = 1; id <= n; ++id) {
        std::snprintf(buf, sizeof buf,
                      "[%d]\r\nline=%d\r\nstep=%d\r\ntype=%d\r\nname=\xC8\xCE\xCE\xF1%d\r\nlvneed=%d\r\nnpcsrc=%d\r\n"
                      "npcend=%d\r\ndlgsrccnt=2\r\ndlgsrc1=\xC4\xE3\xBA\xC3\r\ndlgsrc2=\xD4\xD9\xBC\xFB\r\n"
                      "textsrc=\xCF\xFB\xC3\xF0\r\ndestcnt=2\r\ndesttype1=1\r\ndestid1=%d\r\ndestnum1=10\r\n"
                      "desttxt1=\xD2\xB0\xC0\xC7\r\ndesttype2=2\r\ndestid2=%d\r\ndestnum2=3\r\nchgmoncnt=1\r\n"
                      "chgmonster1=%d\r\nchgmonitem1=%d\r\nawardexp=%d\r\nawardgold=%d\r\nawarditemcnt=1\r\n"
                      "awarditem1=%d\r\nawardnum1=1\r\n",
                      id, id % 50, id / 50, id % 5, id, id % 100, id % 300, id % 300, id % 400, id % 900, id % 400,
                      id % 900, id * 10, id * 5, 10000 + id % 900);
        t += buf;
    }
    return t;
}

// A skill is written in two parts, a head and then one block per level, both through the same
// buffer, which is appended to the text before it is reused.
std::string skills(int n) {
    std::string t;
    char buf[256];
    for (int id = 1; id <= n; ++id) {
        std::snprintf(buf, sizeof buf, "[%d]\r\nname=\xBC\xBC\xC4\xDC%d\r\ntype=1\r\nico=%d\r\nmpcost=%d\r\nstatecnt=1\r\nstateid1=%d\r\nlvcnt=5\r\n",
                      id, id, id, id % 50, 1000 + id % 20);
        t += buf;
        // The bound has to agree with lvcnt=5 in the head above. Level 3 gives lvlimit3=30,
        // lvx3=60 and lvcd3=2700; the last falls as the level rises and is still 2500 at level 5.
        for (int lv = 1; lv <= 5; ++lv) {
            std::snprintf(buf, sizeof buf, "lvlimit%d=%d\r\nlvx%d=%d\r\nlvcd%d=%d\r\nlvdesc%d=\xD4\xEC\xB3\xC9$1\r\n", lv, lv * 10,
                          lv, lv * 20, lv, 3000 - lv * 100, lv);
            t += buf;
        }
    }
    return t;
}

// Repeats one body under section numbers counted from 1, so only the number differs between
// records. The body is appended as it is, not used as a format.
std::string few(const char* section, int n, const char* body) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "[" + std::to_string(i + 1) + "]\r\n" + section + body;
    return t;
}

fs::path makeTree() {
    // The process id in the name keeps two runs at the same time from writing into, or deleting,
    // each other's tree.
    fs::path root = fs::temp_directory_path() / ("duskmere_tables_bench_" + std::to_string(getpid()));
    fs::create_directories(root / "cfg");
    writeFile(root / "cfg/itemcfg.txt", items(10000));
    writeFile(root / "cfg/questcfg.txt", quests(2000));
    writeFile(root / "cfg/SkillConfig.txt", skills(1000));
    std::string jobs;
    // Built by hand because these sections count from 0, while few starts at 1. Skill ids run on
    // from job to job without overlap: job 2 has skill3=27, and the last is 60, well inside the
    // 1000 skills written above.
    for (int j = 0; j < 5; ++j) {
        jobs += "[" + std::to_string(j) + "]\r\n";
        for (int k = 1; k <= 12; ++k) jobs += "skill" + std::to_string(k) + "=" + std::to_string(j * 12 + k) + "\r\n";
    }
    writeFile(root / "cfg/jobskill.txt", jobs);
    writeFile(root / "cfg/StateConfig.txt", few("", 20, "icon=3\r\nspmcnt=1\r\nspmtype1=4\r\nspmpper1=500\r\nspefftype=00000001\r\n"));
    writeFile(root / "cfg/EquipConfig.txt", few("", 20, "name=x\r\nlevel=5\r\n"));
    writeFile(root / "cfg/EquipStarCfg.txt", few("", 16, "per=100\r\nsuccess=50\r\ngold=100\r\nexper=5\r\n"));
    writeFile(root / "cfg/EquipAbsorbCfg.txt", few("", 11, "exp=100\r\ndamage=5\r\ndefense=3\r\nsort=011110001\r\n"));
    writeFile(root / "cfg/EquipAttachCfg.txt", few("", 100, "baseatr=1|2|3|4|5|6|7|8|9\r\nrandomatr=1|1|1\r\n"));
    // On a case-sensitive file system .TXT and .txt are different files, so the spelling here must
    // stay the one the loader asks for.
    writeFile(root / "cfg/EquipGroupCfg.TXT", few("", 20, "name=x\r\nid=1,2,3\r\ncount=1\r\nneedcnt1=2\r\ntxt1=y\r\n"));
    writeFile(root / "cfg/makeitem.txt", few("", 100, "type=1\r\njob1=11111\r\nneedcnt=1\r\nneeditem1=5\r\nneedcount1=2\r\n"));
    // The count and the numbered keys belong together: itemcount=2 goes with itemid1 and itemid2.
    writeFile(root / "cfg/mallCfg.txt", few("", 7, "itemcount=2\r\nitemid1=1\r\nitemid2=2\r\n"));
    writeFile(root / "cfg/shopCfg.txt", few("", 10, "itemcount=2\r\nitemid1=1\r\nitemid2=2\r\n"));
    writeFile(root / "cfg/VipConfig.txt", few("", 10, "needgold=100\r\ndesc=a b//c/nd\r\n"));
    writeFile(root / "cfg/VipAwardcfg.txt", few("", 10, "gold=5\r\nitemcnt=1\r\nitem1=100105\r\n"));
    writeFile(root / "cfg/GameAwardCfg.txt", few("", 7, "cnt=2\r\ntime1=5\r\nlv1=3\r\nitem1=1|2\r\nnum1=1|1\r\n"));
    writeFile(root / "cfg/FaqHelpCfg.txt", few("", 10, "name=x\r\ncnt=2\r\nfaqname1=q\r\nfaqdesc1=a\r\n"));
    return root;
}

// Fresh tables for one load, current while they live, so every iteration loads into empty ones.
struct FreshTables {
    SkillConfig skill;
    StateConfig state;
    ItemConfig item;
    EquipConfig equip;
    EquipStarConfig star;
    EquipEatConfig eat;
    MallConfig mall;
    ShopConfig shop;
    QuestCfg quest;
    VipConfig vip;
    GameAwardConfig award;
    EquipAttrConfig attach;
    MakeSkillConfig make;
    EquipGroupConfig group;
    VipAwardConfig vipAward;
    FaqHelpCfg faq;
};

void BM_LoadTableList(benchmark::State& state) {
    fs::path root = makeTree();
    auto* fu = engine::FileUtils::getInstance();
    // Set before the first load, so that relative table paths lead into the generated tree.
    fu->setResourceRoot(root.string());
    for (auto _ : state) {
        // Building the empty tables is part of the measured time. They live on the heap so that
        // they can be destroyed at a chosen point instead of at the end of the scope.
        auto tables = std::make_unique<FreshTables>();
        // Takes no arguments: the load reaches the new tables only because they are the current
        // ones, so they must exist before this call.
        LoadTableList();
        // Looks up an id near the end of the 10,000 generated items, and keeps the compiler from
        // discarding the result.
        benchmark::DoNotOptimize(tables->item.GetItemBase(9999));
        state.PauseTiming();
        // Destroyed while the clock is stopped, since freeing thousands of records is not loading.
        // It also means the old set is gone before the next round builds its own.
        tables.reset();
        state.ResumeTiming();
    }
    // Only after the last round, as every round reads the same files again.
    fs::remove_all(root);
}
BENCHMARK(BM_LoadTableList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
