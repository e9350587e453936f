/*
 * Holds the honour titles and the star levels, both read section by section into owned lists. A
 * title stores only the honour needed beyond the titles before it, so the title lookups walk the
 * list from the lowest title and subtract each need from what is left. That makes the file order
 * part of the data. A star record instead carries its complete attribute table, built up during
 * loading, so a reader needs just the one record.
 */
#include "data/TitleConfig.h"

#include <cstring>

#include "core/xnList.h"
#include "data/CfgRead.h"

TitleConfig theTitleConfig;
StarSysCfg theStarSysCfg;

TitleConfig::TitleConfig() : pList(xnList::Create()) {}

TitleConfig::~TitleConfig()
{
    FreeRecordList<TitleObj>(pList);
}

void TitleConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        TitleObj* t = new TitleObj();
        t->nNeedVal = ini.Int("needval", "0");
        t->nLostVal = ini.Int("lostval", "0");
        t->nSupportVal = ini.Int("supportval", "0");
        t->nHp = ini.Int("hp", "0");
        t->nMp = ini.Int("mp", "0");
        t->nAd = ini.Int("ad", "0");
        t->nDd = ini.Int("dd", "0");
        t->nAp = ini.Int("ap", "0");
        t->nDp = ini.Int("dp", "0");
        t->strName1 = CfgDesc(ini, "name1", "\xc6\xbd\xc3\xf1");  // 平民
        t->strName2 = CfgDesc(ini, "name2", "\xc6\xbd\xc3\xf1");  // 平民
        // Taken before Add, so that the count still equals the position this title is about to
        // get.
        t->nIndex = pList->nCount;
        pList->Add(t);
    }
}

// Finds the highest title reached. With needs 0, 100 and 200, honour 150 leaves 50 at the third
// title, which is too little, so the second is returned; 300 or more gives the third. Honour 0
// gets the first title whatever its need, while a negative honour below the first need gets null.
TitleObj* TitleConfig::GetObj(int honour)
{
    if (!pList->nCount)
        return nullptr;
    if (honour == 0)
        return (TitleObj*)pList->pItems[0];
    // The remainder is kept in 64 bits so that the subtractions cannot overflow an int.
    long long r = honour;
    for (int i = 0; i < pList->nCount; i++) {
        TitleObj* t = (TitleObj*)pList->pItems[i];
        if (t->nNeedVal > r)
            return i ? (TitleObj*)pList->pItems[i - 1] : nullptr;
        if (i == pList->nCount - 1)
            return t;
        r -= t->nNeedVal;
    }
    return nullptr;
}

// Returns the first title whose need exceeds the remainder. With needs 0, 100 and 200, honour 150
// gives the third title and 300 gives null, as does an empty table.
TitleObj* TitleConfig::GetNextObj(int honour)
{
    long long r = honour;
    for (int i = 0; i < pList->nCount; i++) {
        TitleObj* t = (TitleObj*)pList->pItems[i];
        if (r < t->nNeedVal)
            return t;
        r -= t->nNeedVal;
    }
    return nullptr;
}

// Walks like GetNextObj, but reports the numbers of that title alone: with needs 0, 100 and 200,
// honour 150 gives cur 50 and max 200. The 999 pair set first also remains for an empty table.
void TitleConfig::GetPrograssVal(int honour, int& cur, int& max)
{
    cur = max = 999;
    long long r = honour;
    for (int i = 0; i < pList->nCount; i++) {
        TitleObj* t = (TitleObj*)pList->pItems[i];
        if (r < t->nNeedVal) {
            max = t->nNeedVal;
            cur = int(r);
            return;
        }
        r -= t->nNeedVal;
    }
}

// The sum of all needs is the honour at which the last title is reached, 300 for needs 0, 100 and
// 200.
int TitleConfig::GetMaxHonour()
{
    long long sum = 0;
    for (int i = 0; i < pList->nCount; i++)
        sum += ((TitleObj*)pList->pItems[i])->nNeedVal;
    return int(sum);
}

StarLvObject::StarLvObject()
{
    // The loop variable is a reference so that the new lists land in the array itself.
    for (xnList*& g : gains)
        g = xnList::Create();
}

StarLvObject::~StarLvObject()
{
    for (xnList*& g : gains)
        FreeRecordList<StarGain>(g);
}

StarSysCfg::StarSysCfg() : pList(xnList::Create()) {}

StarSysCfg::~StarSysCfg()
{
    FreeRecordList<StarLvObject>(pList);
}

void StarSysCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    // The file lists only what changes: each star starts from the rows of the star before.
    int rows[STAR_JOB_CNT][STAR_ATTR_CNT];
    memset(rows, 0, sizeof(rows));
    for (int i = 0; ini.SetSection(i); i++) {
        StarLvObject* s = new StarLvObject();
        // The level comes from the section id cut to 8 bits, not from the position in the file.
        s->byLevel = (unsigned char)ini.SectionId();
        s->strIco1 = ini.Text("ico1", "");
        s->strIco2 = ini.Text("ico2", "");
        for (int j = 1; j <= STAR_JOB_CNT; j++) {
            int n = CfgCount(ini, CfgKey("paramcnt%d", j).c_str(), "0");
            for (int k = 1; k <= n; k++) {
                // Job and entry number are joined without a separator: job 1, entry 12 reads
                // "paramtype112". This stays unambiguous only while the job is a single digit.
                int type = ini.Int(CfgKey("paramtype%d%d", j, k).c_str(), "0");
                int val = ini.Int(CfgKey("paramval%d%d", j, k).c_str(), "0");
                s->gains[j - 1]->Add(new StarGain{type, val});
                // A value replaces the carried one and is not added to it. Types outside 0 to 12
                // stay in gains but must not index the row.
                if (type >= 0 && type < STAR_ATTR_CNT)
                    rows[j - 1][type] = val;
            }
            // Copied even when the job has no entries at this star, so earlier values carry on. If
            // star 1 sets type 2 to 50 and star 2 sets only type 3 to 10, star 2 holds both values
            // here, while its gains list has type 3 alone.
            memcpy(s->nAttr[j - 1], rows[j - 1], sizeof(rows[j - 1]));
        }
        s->nCostGold = ini.Int("costgold", "0");
        s->nCostExp = ini.Int("costexp", "0");
        pList->Add(s);
    }
}

StarLvObject* StarSysCfg::GetStarInfo(unsigned char level)
{
    for (int i = 0; i < pList->nCount; i++) {
        StarLvObject* s = (StarLvObject*)pList->pItems[i];
        if (s->byLevel == level)
            return s;
    }
    return nullptr;
}
