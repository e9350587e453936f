/*
 * Loads experience multiplier records, one per section, into an owned list that GetObj searches by
 * id.
 */
#include "data/ExpMultipleCfg.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

ExpMultipleCfg theExpMultipleCfg;

ExpMultipleCfg::ExpMultipleCfg() : pList(xnList::Create()) {}

ExpMultipleCfg::~ExpMultipleCfg()
{
    FreeRecordList<ExpMultiple>(pList);
}

void ExpMultipleCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        ExpMultiple* e = new ExpMultiple();
        e->nID = ini.SectionId();
        // Keeps a missing name apart from one that is present but empty; strName stays empty when
        // the key is absent.
        e->bHasName = ini.Has("name");
        if (e->bHasName)
            e->strName = CfgDesc(ini, "name", "");
        e->nAddPer = ini.Int("addper", "0");
        // Any nonzero number counts as true. This flag and the next default to on, "timeadd" to
        // off.
        e->bDisOnline = ini.Int("disonline", "1") != 0;
        e->bDisDie = ini.Int("disdie", "1") != 0;
        e->bTimeAdd = ini.Int("timeadd", "0") != 0;
        e->nTime = ini.Int("time", "0");
        e->byTargent = (unsigned char)ini.Int("targent", "0");
        e->nFamily = ini.Int("family", "0");
        pList->Add(e);
    }
}

ExpMultiple* ExpMultipleCfg::GetObj(int id)
{
    return CfgFindByID<ExpMultiple>(pList, id);
}
