/*
 * Loads monster, drop group and kill award tables from sectioned config files and rolls loot, gold
 * and experience from them. The loaders make one heap record per section and hand it to a
 * container that frees it: a map for monsters, lists for the other two. An award rolls its own
 * entries first and, for ids up to 9999, asks the DropGroupConfig2 singleton for a group that
 * rolls again. The group table therefore has to be loaded before awards are rolled, or such
 * entries add nothing.
 */
#include "data/EnemyBaseCfg.h"

#include <cstdint>
#include <cstdlib>

#include "core/xnList.h"
#include "data/CfgRead.h"
#include "data/TransPointCfg.h"

EnemyBaseCfg theEnemyBaseCfg;
DropGroupConfig2 theDropGroupConfig2;
EnemyKillConfig theEnemyKillConfig;

// The list holds plain integers, not owned records, so the destructor uses Free rather than
// FreeRecordList. Copying is deleted in the header, which keeps the list from being freed twice.
EnemyBase::EnemyBase() : skills(xnList::Create()) {}
EnemyBase::~EnemyBase() { skills->Free(); }

EnemyBaseCfg::~EnemyBaseCfg()
{
    // The map stores raw pointers, so clear() alone would leak the records.
    for (auto& it : mapEnemy)
        delete it.second;
    mapEnemy.clear();
}

void EnemyBaseCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    MonsterPathLeadCfg* points = MonsterPathLeadCfg::GetInstance();
    for (int i = 0; ini.SetSection(i); i++) {
        EnemyBase* e = new EnemyBase();
        e->nID = ini.SectionId();
        e->wSkin = (unsigned short)ini.Int("skin", "1");
        e->wSkinEx = (unsigned short)ini.Int("skinex", "0");
        e->byLv = (unsigned char)ini.Int("lv", "1");
        e->strName = ini.Text("name", "Enemy");
        e->byType = (unsigned char)ini.Int("type", "0");
        e->byGroup = (unsigned char)ini.Int("group", "0");
        e->byAtkType = (unsigned char)ini.Int("atktype", "1");
        e->byNoticeGS = (unsigned char)ini.Int("noticegs", "0");
        e->nHp = ini.Int("hp", "1000");
        e->nAtkW = ini.Int("atkw", "100");
        e->nAtkN = ini.Int("atkn", "100");
        e->nDefW = ini.Int("defw", "100");
        e->nDefN = ini.Int("defn", "100");
        e->nAim = ini.Int("aim", "100");
        e->nDodge = ini.Int("dodge", "100");
        e->nCrit = ini.Int("crit", "100");
        e->nSpeed = ini.Int("speed", "120");
        e->wAtkRange = (unsigned short)ini.Int("atkrange", "120");
        e->wFindRange = (unsigned short)ini.Int("findrange", "150");
        // Looked up once, here: a monster point loaded after this call is not picked up. The
        // lookup takes the full id, while the map key below keeps only 16 bits.
        e->pPathObj = points ? points->GetPathObj(e->nID) : nullptr;
        int n = CfgCount(ini, "skillcnt", "0");
        for (int k = 1; k <= n; k++)
            xnListAddInt(e->skills, ini.IntN("skill%d", k, "0"));
        // operator[] creates a null slot for a new key, so the delete is harmless the first time.
        // Ids that differ by 65536 share a slot: 65537 replaces 1.
        EnemyBase*& slot = mapEnemy[(unsigned short)e->nID];
        delete slot; // a later section with the same key replaces the earlier one
        slot = e;
    }
}

EnemyBase* EnemyBaseCfg::GetEnemyBase(int id)
{
    // find leaves the map unchanged on a miss, where operator[] would insert a null record.
    auto it = mapEnemy.find((unsigned short)id);
    return it == mapEnemy.end() ? nullptr : it->second;
}

_DropGroup::_DropGroup() : nID(0), entries(xnList::Create()) {}
_DropGroup::~_DropGroup() { FreeRecordList<Entry>(entries); }

int _DropGroup::PickItem(int draw) const
{
    long long r = draw;
    // Takes each weight off the draw until the rest fits. With weights 3000 and 2000, a draw of
    // 3500 leaves 500 and picks the second item; draws from 5000 up pick nothing.
    for (int i = 0; i < entries->nCount; i++) {
        const Entry* e = (const Entry*)entries->pItems[i];
        if (r < e->nWeight)
            return e->nItem;
        r -= e->nWeight;
    }
    return 0;
}

int _DropGroup::RandGetItem()
{
    return PickItem(rand() % 10000);
}

DropGroupConfig2::DropGroupConfig2() : pList(xnList::Create()) {}

DropGroupConfig2::~DropGroupConfig2()
{
    FreeRecordList<_DropGroup>(pList);
}

void DropGroupConfig2::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        _DropGroup* g = new _DropGroup();
        g->nID = ini.SectionId();
        int n = CfgCount(ini, "cnt", "0");
        for (int k = 1; k <= n; k++)
            g->entries->Add(new _DropGroup::Entry{ini.IntN("item%d", k, "0"), ini.IntN("per%d", k, "0")});
        pList->Add(g);
    }
}

_DropGroup* DropGroupConfig2::GetDropGroup(unsigned long id)
{
    return CfgFindByID<_DropGroup>(pList, (int)id);
}

_EnemyAward::_EnemyAward() : nID(0), byLv(0), nExp(0), wGoldPer(0), nGold(0), items(xnList::Create()) {}
_EnemyAward::~_EnemyAward() { FreeRecordList<Entry>(items); }

void _EnemyAward::RandGetItem(xnList* out)
{
    if (!out)
        return;
    DropGroupConfig2* groups = DropGroupConfig2::GetInstance();
    for (int i = 0; i < items->nCount; i++) {
        const Entry* e = (const Entry*)items->pItems[i];
        // Entries are rolled independently, so one kill can give several items. A chance of 10000
        // passes on any roll, 0 on none.
        if (rand() % 10000 >= e->nChance)
            continue;
        if (e->nItem > 9999) {
            xnListAddInt(out, e->nItem);
        } else if (_DropGroup* g = groups ? groups->GetDropGroup(e->nItem) : nullptr) {
            // The group's result is appended as it is, including the 0 that PickItem returns for a
            // draw past the weights.
            xnListAddInt(out, g->RandGetItem());
        }
    }
}

int _EnemyAward::RandGetGold()
{
    if (rand() % 10000 >= wGoldPer)
        return 0;
    // Pays 90 to 110 percent of nGold, rounded down; the 64-bit product keeps large amounts from
    // overflowing.
    return int((long long)nGold * (90 + rand() % 21) / 100);
}

int _EnemyAward::CalcExp(int level) const
{
    long long d = llabs((long long)level - byLv);
    if (d <= 4)
        return nExp;
    // The percentage falls faster as the level gap grows, in either direction: a gap of 5 gives
    // 95, 10 gives 40, 12 gives 4. From 13 on it is negative and the award is 1.
    long long p = d * (4 - d) + 100;
    if (p <= 0)
        return 1;
    int v = int(nExp * p / 100);
    // Division can round a small award down to 0; with nExp 10 and a gap of 12, 40 / 100 is 0 and
    // becomes 1.
    return v ? v : 1;
}

EnemyKillConfig::EnemyKillConfig() : pList(xnList::Create()) {}

EnemyKillConfig::~EnemyKillConfig()
{
    FreeRecordList<_EnemyAward>(pList);
}

void EnemyKillConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        _EnemyAward* a = new _EnemyAward();
        // Narrowed to the 16 bits that GetEAward's parameter can carry.
        a->nID = (unsigned short)ini.SectionId();
        a->byLv = (unsigned char)ini.Int("lv", "10");
        a->nExp = ini.Int("exp", "10");
        a->wGoldPer = (unsigned short)ini.Int("goldper", "1000");
        a->nGold = ini.Int("gold", "100");
        int n = CfgCount(ini, "itemcnt", "0");
        for (int k = 1; k <= n; k++)
            a->items->Add(new _EnemyAward::Entry{ini.IntN("item%d", k, "0"), ini.IntN("itemper%d", k, "0")});
        pList->Add(a);
    }
}

_EnemyAward* EnemyKillConfig::GetEAward(unsigned short id)
{
    return CfgFindByID<_EnemyAward>(pList, id);
}
