/*
 * Loads the dungeon definitions and answers when a dungeon is open, what it drops and which helper
 * joins. LoadFile turns each section into one MCopyBase holding its own lists of opening times,
 * helpers and drops, and counts the dungeons of the tab kinds as it goes. The rules sit in
 * CheckTimeAt and PickItem, which take the time or the draw as arguments; CheckTime and
 * RandGetItem only feed them the clock and a random number. Drops are resolved through
 * DropGroupConfig2 when an entry names a group.
 */
#include "data/MCopyConfig.h"

#include <cstdlib>
#include <ctime>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/CfgRead.h"
#include "data/EnemyBaseCfg.h"

MCopyConfig theMCopyConfig;

void MCopyDayTime(int& wday, int& hour, int& minute)
{
    const tm* now = xnGetDayTime();
    wday = now->tm_wday;
    hour = now->tm_hour;
    minute = now->tm_min;
}

// Digit flags of a fixed-width mask such as "1111100": "0" closes, anything else opens.
// Positions past the end of a short text count as open; the text is never read past its end.
static void ReadFlags(const std::string& text, unsigned char* out, int width)
{
    // Stores the character's distance from '0', so a flag is to be tested for nonzero, not
    // compared with 1.
    for (int i = 0; i < width; i++)
        out[i] = i < (int)text.size() ? (unsigned char)(text[i] - '0') : 1;
}

// The three lists exist from the start, so the methods can read their counts without null checks.
// Every weekday starts closed until LoadFile fills it.
MCopyBase::MCopyBase()
    : nID(0), wBaseMap(0), wIcon(0), byKind(0), nExpPow(0), byChgLv(0), byLvNeed(0), byLife(0),
      byLimitHelp(0), byLimitSlave(0), byLimitGroup(0), byLimitItem(0), byLimitTime(0),
      byWinType(0), wWinID(0), nPosX(0), nPosY(0), byHelpNum(0), nGold(0), nExp(0), nPlayTime(0),
      times(xnList::Create()), helpers(xnList::Create()), drops(xnList::Create())
{
    for (unsigned char& d : byWeekDay)
        d = 0;
}

MCopyBase::~MCopyBase()
{
    FreeRecordList<MCopyTime>(times);
    FreeRecordList<MCopyHelper>(helpers);
    FreeRecordList<MCopyDrop>(drops);
}

int MCopyBase::CheckTime()
{
    int wday, hour, minute;
    MCopyDayTime(wday, hour, minute);
    return CheckTimeAt(wday, hour, minute);
}

int MCopyBase::CheckTimeAt(int wday, int hour, int minute) const
{
    // The weekday is checked first, so a closed day stays closed whatever the time windows say.
    if (wday < 0 || wday > 6 || !byWeekDay[wday])
        return 0;
    if (times->nCount == 0)
        return 1;
    for (int i = 0; i < times->nCount; i++) {
        const MCopyTime& t = *(const MCopyTime*)times->pItems[i];
        // Both ends count to the minute: a window of 10:00 to 12:30 is still open at 12:30 and
        // shut at 12:31. Start and end are compared within one day, so opening across midnight
        // takes two windows, one ending at 24:00 and one starting at 00:00.
        bool afterStart = hour > t.byStartH || (hour == t.byStartH && minute >= t.byStartM);
        bool beforeEnd = hour < t.byEndH || (hour == t.byEndH && minute <= t.byEndM);
        if (afterStart && beforeEnd)
            return 1;
    }
    return 0;
}

// The weights form consecutive ranges in file order. With weights 3000 and 2000, a draw of 3500
// passes the first entry, becomes 500 and hits the second; a draw of 5000 or more passes both and
// gives 0, no drop.
int MCopyBase::PickItem(int r) const
{
    DropGroupConfig2* groups = DropGroupConfig2::GetInstance();
    for (int i = 0; i < drops->nCount; i++) {
        const MCopyDrop& d = *(const MCopyDrop*)drops->pItems[i];
        if (r < d.wPer) {
            if (d.nItem > 9999)
                return (int)d.nItem;
            if (_DropGroup* g = groups ? groups->GetDropGroup(d.nItem) : nullptr)
                return g->RandGetItem();
        } else {
            r -= d.wPer;
        }
    }
    return 0;
}

int MCopyBase::RandGetItem()
{
    // Draws 0 to 9999, matching weights counted in parts per 10000.
    return PickItem(int(lrand48() % 10000));
}

unsigned short MCopyBase::RandGetHelper(unsigned char job)
{
    // job indexes byJob, which has five entries. 0 is returned for a job out of range and when no
    // helper suits it.
    if (job >= 5)
        return 0;
    std::vector<unsigned short> ids;
    for (int i = 0; i < helpers->nCount; i++) {
        const MCopyHelper* h = (const MCopyHelper*)helpers->pItems[i];
        if (h->byJob[job])
            ids.push_back(h->wHelperID);
    }
    if (ids.empty())
        return 0;
    // Each suitable entry has the same chance, so a helper listed twice is twice as likely.
    return ids[size_t(lrand48()) % ids.size()];
}

MCopyConfig::MCopyConfig() : pList(xnList::Create()), nKindCnt{0, 0, 0} {}

MCopyConfig::~MCopyConfig()
{
    FreeRecordList<MCopyBase>(pList);
}

// Appends to pList and adds to nKindCnt without resetting either, so the two stay in step over
// repeated loads.
void MCopyConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        MCopyBase* m = new MCopyBase();
        m->nID = (unsigned short)ini.SectionId();
        m->strName = ini.Text("name", "MCopy");
        m->wBaseMap = (unsigned short)ini.Int("basemap", "3");
        m->wIcon = (unsigned short)ini.Int("ico", "1");
        m->byKind = (unsigned char)ini.Int("type", "0");
        // Kinds from 3 up, such as the dream realm's 5, have no counter; the test keeps them from
        // writing past the array.
        if (m->byKind < MCOPY_TAB_KINDS)
            nKindCnt[m->byKind]++;
        m->nExpPow = ini.Int("expow", "100");
        m->byChgLv = (unsigned char)ini.Int("chglv", "0");
        m->byLvNeed = (unsigned char)ini.Int("lvneed", "1");
        m->byLife = (unsigned char)ini.Int("life", "0");
        m->byLimitHelp = (unsigned char)ini.Int("limithelp", "0");
        m->byLimitSlave = (unsigned char)ini.Int("limitslave", "0");
        m->byLimitGroup = (unsigned char)ini.Int("limitgroup", "0");
        m->byLimitItem = (unsigned char)ini.Int("limititem", "0");
        m->byLimitTime = (unsigned char)ini.Int("limittime", "0");
        m->byWinType = (unsigned char)ini.Int("wintype", "0");
        m->wWinID = (unsigned short)ini.Int("winid", "0");
        m->nPosX = ini.Int("px", "2500");
        m->nPosY = ini.Int("py", "2500");
        m->byHelpNum = (unsigned char)ini.Int("helpnum", "1");
        m->nGold = ini.Int("gold", "0");
        m->nExp = ini.Int("exp", "0");
        m->nPlayTime = ini.Int("ptime", "0");

        // The text runs Monday to Saturday, then Sunday.
        unsigned char flags[7];
        ReadFlags(ini.Text("wday", "1111111"), flags, 7);
        // Shifts the text to the tm_wday numbering, where Sunday is 0: "1111100" closes indexes 6
        // and 0, Saturday and Sunday.
        for (int d = 0; d < 6; d++)
            m->byWeekDay[d + 1] = flags[d];
        m->byWeekDay[0] = flags[6];

        int n = CfgCount(ini, "timecnt", "0");
        for (int k = 1; k <= n; k++) {
            int sh = 0, sm = 0;
            // With both keys absent the window runs from 00:00 to 24:00, which covers the whole
            // day.
            CfgDayTime(ini.Text(CfgKey("daytimes%d", k).c_str(), "00:00"), sh, sm);
            int eh = sh, em = sm;
            CfgDayTime(ini.Text(CfgKey("daytimee%d", k).c_str(), "24:00"), eh, em);
            m->times->Add(new MCopyTime{(unsigned char)sh, (unsigned char)sm, (unsigned char)eh,
                                        (unsigned char)em});
        }

        n = CfgCount(ini, "helpcnt", "0");
        for (int k = 1; k <= n; k++) {
            MCopyHelper* h = new MCopyHelper();
            h->wHelperID = (unsigned short)ini.IntN("helpid%d", k, "11111");
            // Without the key, the helper suits all five jobs.
            ReadFlags(ini.TextN("helpjob%d", k, "11111"), h->byJob, 5);
            m->helpers->Add(h);
        }

        n = CfgCount(ini, "itemcnt", "0");
        for (int k = 1; k <= n; k++) {
            MCopyDrop* d = new MCopyDrop();
            d->nItem = (unsigned int)ini.IntN("item%d", k, "0");
            d->wPer = (unsigned short)ini.IntN("per%d", k, "0");
            d->wPerEx = (unsigned short)ini.IntN("perex%d", k, "0");
            d->wShow = (unsigned short)ini.IntN("dis%d", k, "0");
            // File order must be kept, since PickItem uses up the draw entry by entry.
            m->drops->Add(d);
        }
        pList->Add(m);
    }
}

MCopyBase* MCopyConfig::GetMCopy(unsigned short id)
{
    return CfgFindByID<MCopyBase>(pList, id);
}

MCopyBase* MCopyConfig::GetMCopyByMBase(unsigned short map)
{
    // Several dungeons may share a base map; the first in file order is returned, or null when
    // none uses it.
    for (int i = 0; i < pList->nCount; i++) {
        MCopyBase* m = (MCopyBase*)pList->pItems[i];
        if (m->wBaseMap == map)
            return m;
    }
    return nullptr;
}
