/*
 * Loads achievement definitions and their awards into owned record lists and answers lookups on
 * them. In the definition file, section 0 holds the groups, section 1 the floors, and each later
 * section one achievement. Achievements are counted on their floor as they are read, and the floor
 * totals are then added to the groups, so the three stages must run in that order. Lookups return
 * pointers to the stored records, which stay valid until the table is destroyed.
 */
#include "data/AchievementCfg.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

// Constructing this global registers it with CSingleton, which is how GetInstance finds it.
AchievementCfg theAchievementCfg;

static const char* const DEF_NAME = "\xce\xb4\xd6\xaa";  // 未知

AchievementCfg::AchievementCfg()
    : pGroupList(xnList::Create()), pFloorList(xnList::Create()), pObjList(xnList::Create()),
      pAwardList(xnList::Create())
{
}

AchievementCfg::~AchievementCfg()
{
    // The lists hold void pointers, so each must be freed with its real record type for the string
    // members to be destroyed. Deleting an AchieveAward in turn frees its rewards.
    FreeRecordList<AchieveGroup>(pGroupList);
    FreeRecordList<AchieveFloor>(pFloorList);
    FreeRecordList<AchieveObj>(pObjList);
    FreeRecordList<AchieveAward>(pAwardList);
}

void AchievementCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    if (ini.SetSection(0)) {
        // Entries are numbered from 1 (name1, id1, page1), and CfgCount keeps the count within 0
        // to 1000. An entry without an id key gets id 1, and lookups return the first record with
        // a given id.
        int n = CfgCount(ini, "cnt", "0");
        for (int i = 1; i <= n; i++)
            pGroupList->Add(new AchieveGroup{CfgDesc(ini, CfgKey("name%d", i).c_str(), DEF_NAME),
                                             ini.IntN("id%d", i, "1"),
                                             ini.IntN("page%d", i, "1"), 0});
    }
    if (ini.SetSection(1)) {
        int n = CfgCount(ini, "cnt", "0");
        for (int i = 1; i <= n; i++)
            pFloorList->Add(new AchieveFloor{CfgDesc(ini, CfgKey("name%d", i).c_str(), DEF_NAME),
                                             ini.IntN("id%d", i, "1"),
                                             ini.IntN("group%d", i, "1"), 0});
    }
    for (int i = 2; ini.SetSection(i); i++) {
        AchieveObj* a = new AchieveObj();
        a->strName = ini.Text("name", DEF_NAME);
        a->nID = ini.SectionId();
        a->nFloor = ini.Int("floor", "1");
        a->strDesc = ini.Text("desc", DEF_NAME);
        a->strIcon = ini.Text("icon", "");
        a->nPoint = ini.Int("point", "0");
        a->nCnt = ini.Int("cnt", "1");
        pObjList->Add(a);
        // The floors are already loaded here, so the lookup can succeed. An achievement naming an
        // unknown floor stays in pObjList but adds to no total.
        AddFloorCnt(a->nFloor, 1);
    }
    // Runs after the last achievement because it needs finished floor totals: if floor 5 belongs
    // to group 2 and has three achievements, group 2 gains 3.
    for (int i = 0; i < pFloorList->nCount; i++) {
        AchieveFloor* f = (AchieveFloor*)pFloorList->pItems[i];
        AddGroupCnt(f->nGroup, f->nCount);
    }
}

AchieveAward::AchieveAward() : rewards(xnList::Create()) {}
AchieveAward::~AchieveAward() { FreeRecordList<AchieveReward>(rewards); }

void AchievementCfg::LoadAwardFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        AchieveAward* a = new AchieveAward();
        a->byType = (unsigned char)ini.Int("type", "0");
        a->nValue = ini.Int("value", "1000");
        a->strName = ini.Text("name", "\xd0\xc2\xc8\xcb");  // 新人
        a->strDesc = ini.Text("desc", "\xc3\xe8\xca\xf6");  // 描述
        if (const char* item = CfgTextOrNull(ini, "item")) {
            std::vector<int> items = CfgIntList(item, '|');
            std::vector<int> nums;
            if (const char* num = CfgTextOrNull(ini, "num"))
                nums = CfgIntList(num, '|');
            // Items and counts pair up by position, and a missing count becomes 0: item "555|666"
            // with num "10" gives 10 of 555 and 0 of 666. Surplus counts are ignored.
            for (size_t k = 0; k < items.size(); k++)
                a->rewards->Add(new AchieveReward{items[k], k < nums.size() ? nums[k] : 0});
        }
        pAwardList->Add(a);
    }
}

AchieveGroup* AchievementCfg::GetGroup(int id)
{
    return CfgFindByID<AchieveGroup>(pGroupList, id);
}

AchieveFloor* AchievementCfg::GetFloor(int id)
{
    return CfgFindByID<AchieveFloor>(pFloorList, id);
}

AchieveObj* AchievementCfg::GetObj(int id)
{
    return CfgFindByID<AchieveObj>(pObjList, id);
}

// Unlike the lookups by id, this takes the position in file order, so reordering the sections of
// the award file changes which award a position names.
AchieveAward* AchievementCfg::GetAward(int pos)
{
    if (pos < 0 || pos >= pAwardList->nCount)
        return nullptr;
    return (AchieveAward*)pAwardList->pItems[pos];
}

void AchievementCfg::GetObjList(int floor, xnList* out)
{
    if (!out)
        return;
    // Matches are appended without clearing out first, and they remain owned by pObjList, so the
    // caller must not delete them.
    for (int i = 0; i < pObjList->nCount; i++) {
        AchieveObj* a = (AchieveObj*)pObjList->pItems[i];
        if (a->nFloor == floor)
            out->Add(a);
    }
}

void AchievementCfg::AddFloorCnt(int id, int n)
{
    if (AchieveFloor* f = GetFloor(id))
        f->nCount += n;
}

void AchievementCfg::AddGroupCnt(int id, int n)
{
    if (AchieveGroup* g = GetGroup(id))
        g->nCount += n;
}
