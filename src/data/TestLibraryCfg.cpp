/*
 * Holds the quiz tables: questions with their answer texts, and the quiz times with awards by star
 * and by rank. Each LoadFile walks the file's sections through a CfgReader and appends heap
 * records to xnLists that the table owns and its destructor releases. Lookups hand out pointers to
 * those records, so callers must not delete them or keep them past the table. Loading appends
 * without clearing, so it should run once per table.
 */
#include "data/TestLibraryCfg.h"

#include <cstdlib>

#include "core/xnList.h"
#include "data/CfgRead.h"

TestLibraryCfg theTestLibraryCfg;
TestAwardCfg theTestAwardCfg;

// Default text of the question and of every answer slot.
static const char* const DEF_QUESTION = "\xce\xca\xcc\xe2";  // 问题
static const char* const DEF_CHOICE = "\xd1\xa1\xcf\xee";  // 选项

// Slots 2 to 4 map to strChoose[0] to strChoose[2], so order 3 gives strChoose[1]. The pointer
// belongs to the record's string and lasts only as long as that string is unchanged.
const char* TestQuestion::GetSlotText(int order) const
{
    if (order == 1)
        return strAnswer.c_str();
    if (order >= 2 && order <= 4)
        return strChoose[order - 2].c_str();
    return nullptr;
}

TestLibraryCfg::TestLibraryCfg() : pList(xnList::Create()) {}

TestLibraryCfg::~TestLibraryCfg()
{
    FreeRecordList<TestQuestion>(pList);
}

void TestLibraryCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        TestQuestion* q = new TestQuestion();
        q->nID = ini.SectionId();
        q->strQuestion = ini.Text("question", DEF_QUESTION);
        q->strAnswer = ini.Text("answer", DEF_CHOICE);
        for (int k = 1; k <= 3; k++)
            q->strChoose[k - 1] = ini.TextN("choosen%d", k, DEF_CHOICE);
        q->nStar = ini.Int("star", "1");
        pList->Add(q);
    }
}

TestQuestion* TestLibraryCfg::GetTest(int id)
{
    return CfgFindByID<TestQuestion>(pList, id);
}

TestQuestion* TestLibraryCfg::RandTest()
{
    // Besides answering null for an empty table, this check keeps the modulo below from dividing
    // by zero. lrand48 is never negative, so the remainder is a valid index.
    if (!pList->nCount)
        return nullptr;
    return (TestQuestion*)pList->pItems[lrand48() % pList->nCount];
}

TestAwardCfg::TestAwardCfg()
    : nStartH(0), nStartM(0), nEndH(0), nEndM(0), nCount(0), pStarList(xnList::Create()),
      pRankList(xnList::Create())
{
}

TestAwardCfg::~TestAwardCfg()
{
    FreeRecordList<TestAward>(pStarList);
    FreeRecordList<TestAward>(pRankList);
}

TestAward::TestAward(int money, int exp) : nMoney(money), nExp(exp), items(xnList::Create()) {}
// The items are plain integers, so only the list itself is released. It exists for star awards
// too, which lets this run without a null check.
TestAward::~TestAward() { items->Free(); }

void TestAwardCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    if (ini.SetSection(0)) {
        CfgDayTime(ini.Text("starttime", "0:0"), nStartH, nStartM);
        int dh = 0, dm = 0;
        // "lasttime" is a duration, not a clock time. Hours and minutes are added separately to
        // the start: 19:10 lasting 1:30 ends at 20 and 40. The sums are formed in 64 bits so that
        // large values cannot overflow during the addition.
        CfgDayTime(ini.Text("lasttime", "0:0"), dh, dm);
        nEndH = int((long long)nStartH + dh);
        nEndM = int((long long)nStartM + dm);
        nCount = ini.Int("count", "10");
        int n = CfgCount(ini, "cnt", "0");
        for (int k = 1; k <= n; k++)
            pStarList->Add(new TestAward(ini.IntN("money%d", k, "1"), ini.IntN("exp%d", k, "1")));
    }
    // Section 0 held the general settings and the star awards, so rank awards start at section 1
    // and rank 0 reads section 1.
    for (int i = 1; ini.SetSection(i); i++) {
        TestAward* a = new TestAward(ini.Int("money", "1"), ini.Int("exp", "0"));
        // Ids that are zero or negative are dropped: "12|0|7" leaves 12 and 7.
        for (int id : ini.IntList("item", "", "|"))
            if (id > 0)
                xnListAddInt(a->items, id);
        pRankList->Add(a);
    }
}

TestAward* TestAwardCfg::GetAwardByStar(int star)
{
    return RecordAtPosition<TestAward>(pStarList, star);
}

TestAward* TestAwardCfg::GetAwardByRank(int rank)
{
    if (rank < 0 || rank >= pRankList->nCount)
        return nullptr;
    return (TestAward*)pRankList->pItems[rank];
}
