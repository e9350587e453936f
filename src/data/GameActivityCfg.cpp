/*
 * Loads timed activities, a prize turntable, a boss list and a ladder of activity points, and
 * answers lookups and draws on them. For the turntable and the ladder, section 0 fills a fixed
 * array, while later sections become list records. The turntable loader turns percentages into
 * running bounds that PickPos relies on, so a draw before loading finds no slot. The ladder loader
 * splits its number lists with GetNums, and CheckLevel then compares a point total with the stored
 * levels.
 */
#include "data/GameActivityCfg.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/xnList.h"
#include "data/CfgRead.h"

GameActivityCfg theGameActivityCfg;
TurntableCfg theTurntableCfg;
ACBossCfg theACBossCfg;
ActiveDegree theActiveDegree;

GameActivity::GameActivity() : weekDays(xnList::Create()) {}
GameActivity::~GameActivity() { weekDays->Free(); }

GameActivityCfg::GameActivityCfg() : pList(xnList::Create()) {}

GameActivityCfg::~GameActivityCfg()
{
    FreeRecordList<GameActivity>(pList);
}

// Start plus a duration, both "%d:%d"; the minutes carry into the hour once, with no wrap
// past midnight.
static int EndTime(int h, int m, const char* duration)
{
    int dh = 0, dm = 0;
    CfgDayTime(duration, dh, dm);
    long long hour = (long long)h + dh, minute = (long long)m + dm;
    // 23:50 plus 0:20 makes hour 23, minute 70, which becomes 24:10, so an end after midnight
    // still has an hour above the start's.
    if (minute >= 60) {
        minute -= 60;
        hour++;
    }
    return ActivityTime(hour, minute);
}

void GameActivityCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        GameActivity* a = new GameActivity();
        a->nID = ini.SectionId();
        a->strName = CfgDesc(ini, "name", "\xce\xb4\xd6\xaa\xbb\xee\xb6\xaf");  // 未知活动
        a->strIcon = CfgDesc(ini, "icon", "");
        a->byCountry = (unsigned char)ini.Int("country", "0");
        a->nLvMin = ini.Int("lvmin", "0");
        a->nFlag = ini.Int("flag", "0");
        a->nNumMax = ini.Int("nummax", "0");
        a->nLvMax = ini.Int("lvmax", "0");
        a->nAwardType = ini.Int("awardtype", "0");
        CfgAddIntList(a->weekDays, ini.Text("week", "1|2|3|4|5|6|7"), '|');
        int h = 0, m = 0;
        // Has to come before both EndTime calls: the event's end and the registration's end are
        // each counted from this start time, not from one another.
        CfgDayTime(ini.Text("starttime", "0:0"), h, m);
        a->nStart = ActivityTime(h, m);
        a->nEnd = EndTime(h, m, ini.Text("lasttime", "0:0"));
        a->nRegistEnd = EndTime(h, m, ini.Text("registtime", "0:0"));
        a->byAction = (unsigned char)ini.Int("actionevent", "0");
        a->strActionObj = CfgDesc(ini, "actionobject", "");
        a->strDesc = CfgDesc(ini, "desc", "");
        pList->Add(a);
    }
}

GameActivity* GameActivityCfg::GetObj(int id)
{
    return CfgFindByID<GameActivity>(pList, id);
}

TurntableCfg::TurntableCfg() : pGiftList(xnList::Create()), slots{} {}

TurntableCfg::~TurntableCfg()
{
    FreeRecordList<TurntableGift>(pGiftList);
}

void TurntableCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    if (ini.SetSection(0)) {
        const char* item = CfgTextOrNull(ini, "item");
        const char* num = CfgTextOrNull(ini, "num");
        const char* per = CfgTextOrNull(ini, "per");
        // Without an "item" list the slots stay as they were; missing "num" or "per" pieces count
        // as 0.
        if (item) {
            std::vector<int> items = CfgIntList(item, '|');
            std::vector<int> nums, pers;
            if (num)
                nums = CfgIntList(num, '|');
            if (per)
                pers = CfgIntList(per, '|');
            long long sum = 0;
            for (int i = 0; i < (int)items.size() && i < TURNTABLE_SLOTS; i++) {
                // The bound is the running total of the shares: 1000|2500|500 gives 1000, 3500
                // and, as the last slot, 10000. A slot with share 0 repeats the bound before it,
                // so PickPos stops at the earlier slot and does not reach it.
                sum += i < (int)pers.size() ? pers[i] : 0;
                slots[i].nPrize = items[i];
                slots[i].nAmount = i < (int)nums.size() ? nums[i] : 0;
                // The last used slot takes the rest up to 10000 whatever its own share, which
                // leaves no gap for draws up to 9999. It is either the end of the list or the end
                // of the array.
                bool last = i == (int)items.size() - 1 || i == TURNTABLE_SLOTS - 1;
                slots[i].nBound = last ? 10000 : int(sum);
            }
        }
    }
    for (int i = 1; ini.SetSection(i); i++)
        pGiftList->Add(new TurntableGift{ini.Int("item", "0"), ini.Int("num", "0"),
                                         ini.Int("count", "0")});
}

int TurntableCfg::PickPos(int r) const
{
    // Finds the first bound above r. With bounds 1000, 3500 and 10000, r 999 gives position 1 and
    // r 1000 gives 2. Unfilled slots have bound 0 and cannot match a draw of 0 or more; if none is
    // filled the result is 0.
    for (int s = 0; s < TURNTABLE_SLOTS; s++)
        if (slots[s].nBound > r)
            return s + 1;
    return 0;
}

int TurntableCfg::RandPos()
{
    // lrand48 returns no negative values, so the draw lies in 0 to 9999, the range the bounds
    // cover.
    return PickPos(int(lrand48() % 10000));
}

TurntableSlot* TurntableCfg::GetSlot(int pos)
{
    // Positions count from 1, as PickPos returns them; its 0 for no slot becomes null here.
    return pos >= 1 && pos <= TURNTABLE_SLOTS ? &slots[pos - 1] : nullptr;
}

ACBossCfg::ACBossCfg() : pList(xnList::Create()) {}

ACBossCfg::~ACBossCfg()
{
    FreeRecordList<ACBossInfo>(pList);
}

void ACBossCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        ACBossInfo* b = new ACBossInfo();
        // The id comes from an "id" key, not from the section number as with activities, so
        // sections without the key share id 0.
        b->nID = ini.Int("id", "0");
        b->nLv = ini.Int("lv", "0");
        b->strName = ini.Text("name", "\xce\xb4\xd6\xaa\xc3\xfb");  // 未知名
        b->nIcon = ini.Int("icon", "0");
        b->strTxt = ini.Text("txt", "\xce\xde");  // 无
        b->nMap = ini.Int("map", "0");
        pList->Add(b);
    }
}

ACBossInfo* ACBossCfg::GetObj(int id)
{
    return CfgFindByID<ACBossInfo>(pList, id);
}

ActiveDegreeTask::ActiveDegreeTask() : entries(xnList::Create()) {}
ActiveDegreeTask::~ActiveDegreeTask() { FreeRecordList<ActiveDegreeEntry>(entries); }

ActiveDegreeLevel::ActiveDegreeLevel() : awards(xnList::Create()) {}
ActiveDegreeLevel::~ActiveDegreeLevel() { FreeRecordList<ActiveDegreeAward>(awards); }

ActiveDegree::ActiveDegree() : pTaskList(xnList::Create()) {}

ActiveDegree::~ActiveDegree()
{
    FreeRecordList<ActiveDegreeTask>(pTaskList);
}

void ActiveDegree::GetNums(char* text, xnList* out)
{
    if (!text || !out)
        return;
    // The pieces of SpliceString: an empty text is one piece, as is each empty gap.
    for (char* piece = text;;) {
        char* bar = strchr(piece, '|');
        // Ends the piece in place, so text must be writable and is left cut at its first bar.
        if (bar)
            *bar = '\0';
        // atoi reads an empty piece as 0, which keeps positions aligned between parallel lists:
        // "5||7" adds 5, 0 and 7.
        xnListAddInt(out, atoi(piece));
        if (!bar)
            break;
        piece = bar + 1;
    }
}

// GetNums over a copy of a key's value (the reader's text stays whole); nothing for a
// missing key.
static void GetNumsOfKey(ActiveDegree& degree, const CfgReader& ini, const std::string& key, xnList* out)
{
    const char* text = CfgTextOrNull(ini, key.c_str());
    if (!text)
        return;
    std::string copy = text;
    degree.GetNums(&copy[0], out);
}

void ActiveDegree::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    if (ini.SetSection(0)) {
        int n = CfgCount(ini, "cnt", "0");
        // Levels past the array size are ignored. "degree1" fills levels[0].
        for (int i = 1; i <= n && i <= ACTIVE_DEGREE_LEVELS; i++) {
            ActiveDegreeLevel& l = levels[i - 1];
            l.nPoint = ini.IntN("degree%d", i, "1");
            xnList* ids = xnList::Create();
            xnList* nums = xnList::Create();
            GetNumsOfKey(*this, ini, CfgKey("id%d", i), ids);
            GetNumsOfKey(*this, ini, CfgKey("num%d", i), nums);
            // Pairs ids with amounts by position and stops at the shorter list: three ids with two
            // amounts give two awards.
            for (int k = 0; k < ids->nCount && k < nums->nCount; k++)
                l.awards->Add(new ActiveDegreeAward{xnListGetInt(ids, k), xnListGetInt(nums, k)});
            // The awards hold copies of the numbers, so the two working lists can go at once.
            ids->Free();
            nums->Free();
        }
    }
    // Sections from 1 on are task groups: entries that share the group's point value.
    for (int i = 1; ini.SetSection(i); i++) {
        ActiveDegreeTask* t = new ActiveDegreeTask();
        t->nPoint = ini.Int("point", "0");
        int m = CfgCount(ini, "cnt", "0");
        for (int j = 1; j <= m; j++) {
            ActiveDegreeEntry* e = new ActiveDegreeEntry();
            e->nCount = ini.IntN("count%d", j, "0");
            e->strName = ini.TextN("name%d", j, "");
            e->strIcon = ini.TextN("icon%d", j, "");
            e->strForm = ini.TextN("form%d", j, "");
            e->strComp = ini.TextN("comp%d", j, "");
            e->strDesc = ini.TextN("desc%d", j, "");
            e->byAction = (unsigned char)ini.IntN("action%d", j, "0");
            e->byObject = (unsigned char)ini.IntN("object%d", j, "0");
            e->nObjID = ini.IntN("aoid%d", j, "0");
            e->nObjVal = ini.IntN("aoval%d", j, "0");
            t->entries->Add(e);
        }
        pTaskList->Add(t);
    }
}

int ActiveDegree::CheckLevel(int total)
{
    // A total of 0 is level 0 even if some level asks for 0 points.
    if (total == 0)
        return 0;
    // Searches from the top, so the highest level reached wins. If levels 1 to 3 need 20, 40 and
    // 60 and later ones more, a total of 45 gives 2 and a total of 10 gives 0.
    for (int l = ACTIVE_DEGREE_LEVELS; l >= 1; l--)
        if (levels[l - 1].nPoint <= total)
            return l;
    return 0;
}
