/*
 * Loads the pet tables: base data and level experience, strengthening steps, and variation levels.
 * Each class reads one section per record into a list it owns and hands out pointers into that
 * list, so callers must not free them. Pets are found by id, while steps and variation levels are
 * found by their position in the file, which makes the section order significant there. The
 * loaders append without clearing and return early when the file does not open.
 */
#include "data/SlaveBaseCfg.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

SlaveBaseCfg theSlaveBaseCfg;
SlaveStrengthenCfg theSlaveStrengthenCfg;
SlaveVariatCfg theSlaveVariatCfg;

// "0|2001|0|2003" -> {1: 2001, 3: 2003}: positions of the pieces above 0.
static void ReadPositionList(const CfgReader& ini, const char* key, std::map<int, int>& out, int maxPos)
{
    // A missing key leaves the map as it was, which is empty for a new record.
    const char* text = CfgTextOrNull(ini, key);
    if (!text)
        return;
    std::vector<int> vals = CfgIntList(text, '|');
    for (int i = 0; i < (int)vals.size() && i < maxPos; i++)
        if (vals[i] > 0)
            out[i] = vals[i];
}

SlaveBaseCfg::SlaveBaseCfg() : pList(xnList::Create()), pLvList(xnList::Create()) {}

SlaveBaseCfg::~SlaveBaseCfg()
{
    FreeRecordList<SlaveBasic>(pList);
    // The entries are plain integers rather than allocated records, so only the container is
    // freed.
    pLvList->Free();
}

void SlaveBaseCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        SlaveBasic* s = new SlaveBasic();
        s->id = ini.SectionId();
        s->name = CfgCutNote(ini.Text("name", "\xb3\xe8\xce\xef"));  // 宠物
        // Fills the PetAttrSet base of the record; the remaining keys are read one by one below.
        CfgReadPetAttr(ini, *s);
        s->quality = (unsigned char)ini.Int("quality", "0");
        s->skill = ini.Int("skill", "0");
        s->skin = ini.Int("skin", "1000");
        s->lvlimit = (unsigned char)ini.Int("lvlimit", "50");
        s->exchangelv = (unsigned char)ini.Int("exchangelv", "0");
        s->exchangeid = ini.Int("exchangeid", "1000");
        s->exchangegold = ini.Int("exchangegold", "1000");
        // The evolution check has one slot per consumed pet: later positions are dropped.
        ReadPositionList(ini, "exchangecost", s->exchangecost, SLAVE_EXCHANGE_SLOTS);
        // The limit is far above any real list length, so in effect no position is dropped here.
        ReadPositionList(ini, "exchangeitem", s->exchangeitem, 1 << 30);
        s->atkdistance = ini.Int("atkdistance", "5");
        pList->Add(s);
    }
}

void SlaveBaseCfg::LoadLvFile(const char* path)
{
    CfgLoadLevelExp(path, pLvList);
}

// Scans in file order, so the first record wins if an id occurs twice; an unknown id gives null.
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
    return CfgLevelExpAt(pLvList, level);
}

SlaveStrengthenCfg::SlaveStrengthenCfg() : pList(xnList::Create()) {}

SlaveStrengthenCfg::~SlaveStrengthenCfg()
{
    FreeRecordList<SlaveStrengthen>(pList);
}

void SlaveStrengthenCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    // The values are matched to the struct's fields by position, so this order must follow the
    // declaration of SlaveStrengthen.
    for (int i = 0; ini.SetSection(i); i++)
        pList->Add(new SlaveStrengthen{ini.Int("param", "1"), ini.Int("paramper", "10"),
                                       ini.Int("paramlvneed", "0"),
                                       ini.Int("paramgoldneed", "10000"),
                                       ini.Int("paramcostneed", "1")});
}

// The attribute is ignored, and the step alone selects the record, with 1 being the first section.
SlaveStrengthen* SlaveStrengthenCfg::GetBase(unsigned char, int step)
{
    return RecordAtPosition<SlaveStrengthen>(pList, step);
}

SlaveVariatCfg::SlaveVariatCfg() : pList(xnList::Create()) {}

SlaveVariatCfg::~SlaveVariatCfg()
{
    FreeRecordList<SlaveVariat>(pList);
}

void SlaveVariatCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        SlaveVariat* v = new SlaveVariat();
        v->goldcost = ini.Int("goldcost", "1");
        v->rlt1 = ini.Int("rlt1", "100");
        // A percentage that scales the four support chances as they are loaded: support 750 with
        // sucper 80 is stored as 600. The product is formed in 64 bits so it cannot overflow
        // before the division, which drops any fraction.
        int sucper = ini.Int("sucper", "100");
        for (int k = 1; k <= 4; k++)
            v->support[k - 1] = int((long long)ini.IntN("support%d", k, "750") * sucper / 100);
        pList->Add(v);
    }
}

SlaveVariat* SlaveVariatCfg::GetBase(unsigned char level)
{
    return RecordAtPosition<SlaveVariat>(pList, level);
}

// Levels are positions counted from 1, so the record count is also the highest level.
int SlaveVariatCfg::GetMaxLv()
{
    return pList->nCount;
}
