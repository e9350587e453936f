#include "data/ExpMultipleCfg.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

ExpMultipleCfg theExpMultipleCfg;

ExpMultipleCfg::ExpMultipleCfg() : pList(xnList::Create()) {}

ExpMultipleCfg::~ExpMultipleCfg()
{
    CfgDeleteAll<ExpMultiple>(pList);
    pList->Free();
}

void ExpMultipleCfg::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++) {
        ExpMultiple* e = new ExpMultiple();
        e->nID = atoi(ini->szSection);
        e->bHasName = CfgText(ini, "name", nullptr) != nullptr;
        if (e->bHasName)
            e->strName = CfgDesc(ini, "name", "");
        e->nAddPer = CfgInt(ini, "addper", "0");
        e->bDisOnline = CfgInt(ini, "disonline", "1") != 0;
        e->bDisDie = CfgInt(ini, "disdie", "1") != 0;
        e->bTimeAdd = CfgInt(ini, "timeadd", "0") != 0;
        e->nTime = CfgInt(ini, "time", "0");
        e->byTargent = (unsigned char)CfgInt(ini, "targent", "0");
        e->nFamily = CfgInt(ini, "family", "0");
        pList->Add(e);
    }
    ini->Free();
}

ExpMultiple* ExpMultipleCfg::GetObj(int id)
{
    return CfgFindByID<ExpMultiple>(pList, id);
}
