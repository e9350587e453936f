#include "data/GameActivityCfg.h"

#include <cstdlib>

#include "core/xnList.h"
#include "data/CfgRead.h"

GameActivityCfg theGameActivityCfg;
TurntableCfg theTurntableCfg;
ACBossCfg theACBossCfg;
ActiveDegree theActiveDegree;

GameActivityCfg::GameActivityCfg() : pList(xnList::Create()) {}

GameActivityCfg::~GameActivityCfg()
{
    CfgDeleteAll<GameActivity>(pList);
    pList->Free();
}

// Start plus a duration, both "%d:%d"; the minutes carry into the hour once, with no wrap
// past midnight.
static int EndTime(int h, int m, const char* duration)
{
    int dh = 0, dm = 0;
    CfgDayTime(duration, dh, dm);
    long long hour = (long long)h + dh, minute = (long long)m + dm;
    if (minute >= 60) {
        minute -= 60;
        hour++;
    }
    return ActivityTime(hour, minute);
}

void GameActivityCfg::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++) {
        GameActivity* a = new GameActivity();
        a->nID = atoi(ini->szSection);
        a->strName = CfgDesc(ini, "name", "\xce\xb4\xd6\xaa\xbb\xee\xb6\xaf");
        a->strIcon = CfgDesc(ini, "icon", "");
        a->byCountry = (unsigned char)CfgInt(ini, "country", "0");
        a->nLvMin = CfgInt(ini, "lvmin", "0");
        a->nFlag = CfgInt(ini, "flag", "0");
        a->nNumMax = CfgInt(ini, "nummax", "0");
        a->nLvMax = CfgInt(ini, "lvmax", "0");
        a->nAwardType = CfgInt(ini, "awardtype", "0");
        a->weekDays = CfgIntList(CfgStr(ini, "week", "1|2|3|4|5|6|7"), '|');
        int h = 0, m = 0;
        CfgDayTime(CfgText(ini, "starttime", "0:0"), h, m);
        a->nStart = ActivityTime(h, m);
        a->nEnd = EndTime(h, m, CfgText(ini, "lasttime", "0:0"));
        a->nRegistEnd = EndTime(h, m, CfgText(ini, "registtime", "0:0"));
        a->byAction = (unsigned char)CfgInt(ini, "actionevent", "0");
        a->strActionObj = CfgDesc(ini, "actionobject", "");
        a->strDesc = CfgDesc(ini, "desc", "");
        pList->Add(a);
    }
    ini->Free();
}

GameActivity* GameActivityCfg::GetObj(int id)
{
    return CfgFindByID<GameActivity>(pList, id);
}

TurntableCfg::TurntableCfg() : pGiftList(xnList::Create()), slots{} {}

TurntableCfg::~TurntableCfg()
{
    CfgDeleteAll<TurntableGift>(pGiftList);
    pGiftList->Free();
}

void TurntableCfg::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    if (ini->SetSection(0)) {
        const char* item = CfgText(ini, "item", nullptr);
        const char* num = CfgText(ini, "num", nullptr);
        const char* per = CfgText(ini, "per", nullptr);
        if (item) {
            std::vector<int> items = CfgIntList(item, '|');
            std::vector<int> nums, pers;
            if (num)
                nums = CfgIntList(num, '|');
            if (per)
                pers = CfgIntList(per, '|');
            long long sum = 0;
            for (int i = 0; i < (int)items.size() && i < TURNTABLE_SLOTS; i++) {
                sum += i < (int)pers.size() ? pers[i] : 0;
                slots[i].nPrize = items[i];
                slots[i].nAmount = i < (int)nums.size() ? nums[i] : 0;
                bool last = i == (int)items.size() - 1 || i == TURNTABLE_SLOTS - 1;
                slots[i].nBound = last ? 10000 : int(sum);
            }
        }
    }
    for (int i = 1; ini->SetSection(i); i++)
        pGiftList->Add(new TurntableGift{CfgInt(ini, "item", "0"), CfgInt(ini, "num", "0"),
                                         CfgInt(ini, "count", "0")});
    ini->Free();
}

int TurntableCfg::PickPos(int r) const
{
    for (int s = 0; s < TURNTABLE_SLOTS; s++)
        if (slots[s].nBound > r)
            return s + 1;
    return 0;
}

int TurntableCfg::RandPos()
{
    return PickPos(int(lrand48() % 10000));
}

TurntableSlot* TurntableCfg::GetSlot(int pos)
{
    return pos >= 1 && pos <= TURNTABLE_SLOTS ? &slots[pos - 1] : nullptr;
}

ACBossCfg::ACBossCfg() : pList(xnList::Create()) {}

ACBossCfg::~ACBossCfg()
{
    CfgDeleteAll<ACBossInfo>(pList);
    pList->Free();
}

void ACBossCfg::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++) {
        ACBossInfo* b = new ACBossInfo();
        b->nID = CfgInt(ini, "id", "0");
        b->nLv = CfgInt(ini, "lv", "0");
        b->strName = CfgStr(ini, "name", "\xce\xb4\xd6\xaa\xc3\xfb");
        b->nIcon = CfgInt(ini, "icon", "0");
        b->strTxt = CfgStr(ini, "txt", "\xce\xde");
        b->nMap = CfgInt(ini, "map", "0");
        pList->Add(b);
    }
    ini->Free();
}

ACBossInfo* ACBossCfg::GetObj(int id)
{
    return CfgFindByID<ACBossInfo>(pList, id);
}

ActiveDegree::ActiveDegree() : levels{}, pTaskList(xnList::Create())
{
    for (ActiveDegreeLevel& l : levels)
        l.nPoint = 0;
}

ActiveDegree::~ActiveDegree()
{
    CfgDeleteAll<ActiveDegreeTask>(pTaskList);
    pTaskList->Free();
}

void ActiveDegree::GetNums(const char* text, std::vector<int>* out)
{
    if (!text || !out)
        return;
    for (int v : CfgIntList(text, '|'))
        out->push_back(v);
}

void ActiveDegree::LoadFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    if (ini->SetSection(0)) {
        int n = CfgCount(ini, "cnt", "0");
        for (int i = 1; i <= n && i <= ACTIVE_DEGREE_LEVELS; i++) {
            ActiveDegreeLevel& l = levels[i - 1];
            l.nPoint = CfgIntN(ini, "degree%d", i, "1");
            std::vector<int> ids, nums;
            GetNums(CfgText(ini, CfgKey("id%d", i).c_str(), nullptr), &ids);
            GetNums(CfgText(ini, CfgKey("num%d", i).c_str(), nullptr), &nums);
            for (size_t k = 0; k < ids.size() && k < nums.size(); k++)
                l.awards.push_back({ids[k], nums[k]});
        }
    }
    for (int i = 1; ini->SetSection(i); i++) {
        ActiveDegreeTask* t = new ActiveDegreeTask();
        t->nPoint = CfgInt(ini, "point", "0");
        int m = CfgCount(ini, "cnt", "0");
        for (int j = 1; j <= m; j++) {
            ActiveDegreeEntry e;
            e.nCount = CfgIntN(ini, "count%d", j, "0");
            e.strName = CfgStrN(ini, "name%d", j, "");
            e.strIcon = CfgStrN(ini, "icon%d", j, "");
            e.strForm = CfgStrN(ini, "form%d", j, "");
            e.strComp = CfgStrN(ini, "comp%d", j, "");
            e.strDesc = CfgStrN(ini, "desc%d", j, "");
            e.byAction = (unsigned char)CfgIntN(ini, "action%d", j, "0");
            e.byObject = (unsigned char)CfgIntN(ini, "object%d", j, "0");
            e.nObjID = CfgIntN(ini, "aoid%d", j, "0");
            e.nObjVal = CfgIntN(ini, "aoval%d", j, "0");
            t->entries.push_back(e);
        }
        pTaskList->Add(t);
    }
    ini->Free();
}

int ActiveDegree::CheckLevel(int total)
{
    if (total == 0)
        return 0;
    for (int l = ACTIVE_DEGREE_LEVELS; l >= 1; l--)
        if (levels[l - 1].nPoint <= total)
            return l;
    return 0;
}
