/*
 * Keeps the mount kinds and the experience needed per level, read from two separate files by
 * LoadFile and LoadLvFile. GetFeedExp depends on the level table, so LoadLvFile has to run first
 * for its sums to mean anything.
 */
#include "data/HorseBaseCfg.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

HorseBaseCfg theHorseBaseCfg;

HorseBaseCfg::HorseBaseCfg() : pList(xnList::Create()), pLvList(xnList::Create()) {}

HorseBaseCfg::~HorseBaseCfg()
{
    FreeRecordList<HorseBasic>(pList);
    // Holds plain integers, so there are no records to delete.
    pLvList->Free();
}

void HorseBaseCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        HorseBasic* h = new HorseBasic();
        h->id = ini.SectionId();
        h->name = CfgCutNote(ini.Text("name", "\xd7\xf8\xc6\xef"));  // 坐骑
        CfgReadPetAttr(ini, *h);
        h->quality = (unsigned char)ini.Int("quality", "0");
        std::vector<int> skins = ini.IntList("skin", "1000", "|");
        // Stages without a number of their own take the first: "2001|2002" fills 2001, 2002, 2001,
        // 2001.
        for (int s = 0; s < HORSE_SKIN_STAGES; s++)
            h->skin[s] = s < (int)skins.size() ? skins[s] : skins[0];
        h->lvlimit = (unsigned char)ini.Int("lvlimit", "50");
        h->speed = ini.Int("speed", "100");
        h->potential = ini.Int("potential", "10");
        pList->Add(h);
    }
}

void HorseBaseCfg::LoadLvFile(const char* path)
{
    CfgLoadLevelExp(path, pLvList);
}

HorseBasic* HorseBaseCfg::GetBasic(int id)
{
    for (int i = 0; i < pList->nCount; i++) {
        HorseBasic* h = (HorseBasic*)pList->pItems[i];
        if (h->id == id)
            return h;
    }
    return nullptr;
}

int HorseBaseCfg::GetLvExp(int level)
{
    return CfgLevelExpAt(pLvList, level);
}

int HorseBaseCfg::GetFeedExp(int level, int exp)
{
    // Adds the levels already completed: level 3 with 50, where levels 1 and 2 need 100 and 200,
    // gives 350. The sum is 64-bit and narrowed only on return.
    long long total = exp;
    for (int i = 0; i < (long long)level - 1 && i < pLvList->nCount; i++)
        total += xnListGetInt(pLvList, i);
    return int(total);
}
