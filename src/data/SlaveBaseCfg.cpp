#include "data/SlaveBaseCfg.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

SlaveBaseCfg theSlaveBaseCfg;
SlaveStrengthenCfg theSlaveStrengthenCfg;
SlaveVariatCfg theSlaveVariatCfg;

// "0|2001|0|2003" -> {1: 2001, 3: 2003}: positions of the pieces above 0.
static void ReadPositionList(xnExtstr* ini, const char* key, std::map<int, int>& out, int maxPos)
{
    const char* text = CfgText(ini, key, nullptr);
    if (!text)
        return;
    std::vector<int> vals = CfgIntList(text, '|');
    for (int i = 0; i < (int)vals.size() && i < maxPos; i++)
        if (vals[i] > 0)
            out[i] = vals[i];
}

SlaveBaseCfg::SlaveBaseCfg() : pList(xnList::Create()) {}

SlaveBaseCfg::~SlaveBaseCfg()
{
    CfgDeleteAll<SlaveBasic>(pList);
    pList->Free();
}

void SlaveBaseCfg::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++) {
        SlaveBasic* s = new SlaveBasic();
        s->id = atoi(ini->szSection);
        s->name = CfgCutNote(CfgStr(ini, "name", "\xb3\xe8\xce\xef"));
        CfgReadPetAttr(ini, *s);
        s->quality = (unsigned char)CfgInt(ini, "quality", "0");
        s->skill = CfgInt(ini, "skill", "0");
        s->skin = CfgInt(ini, "skin", "1000");
        s->lvlimit = (unsigned char)CfgInt(ini, "lvlimit", "50");
        s->exchangelv = (unsigned char)CfgInt(ini, "exchangelv", "0");
        s->exchangeid = CfgInt(ini, "exchangeid", "1000");
        s->exchangegold = CfgInt(ini, "exchangegold", "1000");
        // The evolution check has one slot per consumed pet: later positions are dropped.
        ReadPositionList(ini, "exchangecost", s->exchangecost, SLAVE_EXCHANGE_SLOTS);
        ReadPositionList(ini, "exchangeitem", s->exchangeitem, 1 << 30);
        s->atkdistance = CfgInt(ini, "atkdistance", "5");
        pList->Add(s);
    }
    ini->Free();
}

void SlaveBaseCfg::LoadLvFile(const char* path)
{
    lvExp.Load(path);
}

SlaveBasic* SlaveBaseCfg::GetBaseInfo(int id)
{
    for (int i = 0; i < pList->nCount; i++) {
        SlaveBasic* s = (SlaveBasic*)pList->pItems[i];
        if (s->id == id)
            return s;
    }
    return nullptr;
}

int SlaveBaseCfg::GetLvExp(int level)
{
    return lvExp.Get(level);
}

SlaveStrengthenCfg::SlaveStrengthenCfg() : pList(xnList::Create()) {}

SlaveStrengthenCfg::~SlaveStrengthenCfg()
{
    CfgDeleteAll<SlaveStrengthen>(pList);
    pList->Free();
}

void SlaveStrengthenCfg::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++)
        pList->Add(new SlaveStrengthen{CfgInt(ini, "param", "1"), CfgInt(ini, "paramper", "10"),
                                       CfgInt(ini, "paramlvneed", "0"),
                                       CfgInt(ini, "paramgoldneed", "10000"),
                                       CfgInt(ini, "paramcostneed", "1")});
    ini->Free();
}

SlaveStrengthen* SlaveStrengthenCfg::GetBase(unsigned char, int step)
{
    return CfgAtPos<SlaveStrengthen>(pList, step);
}

SlaveVariatCfg::SlaveVariatCfg() : pList(xnList::Create()) {}

SlaveVariatCfg::~SlaveVariatCfg()
{
    CfgDeleteAll<SlaveVariat>(pList);
    pList->Free();
}

void SlaveVariatCfg::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++) {
        SlaveVariat* v = new SlaveVariat();
        v->goldcost = CfgInt(ini, "goldcost", "1");
        v->rlt1 = CfgInt(ini, "rlt1", "100");
        int sucper = CfgInt(ini, "sucper", "100");
        for (int k = 1; k <= 4; k++)
            v->support[k - 1] = int((long long)CfgIntN(ini, "support%d", k, "750") * sucper / 100);
        pList->Add(v);
    }
    ini->Free();
}

SlaveVariat* SlaveVariatCfg::GetBase(unsigned char level)
{
    return CfgAtPos<SlaveVariat>(pList, level);
}

int SlaveVariatCfg::GetMaxLv()
{
    return pList->nCount;
}
