/*
 * Holds three tables: level values and experience in fixed arrays, active items in a map keyed by
 * section id, and war rank items in a list in file order. The last two own their heap records and
 * delete them on destruction, so the pointers their lookups give out are borrowed.
 */
#include "data/UserConfig.h"

#include <cstring>
#include <string>

#include "data/CfgRead.h"

UserConfig theUserConfig;
ActiveConfig theActiveConfig;
WarRankItemConfig theWarRankItemConfig;

UserConfig::UserConfig()
{
    // Zeroed up front so that a missing file or section reads as 0 instead of indeterminate
    // values.
    memset(nLvValue, 0, sizeof(nLvValue));
    memset(nExp, 0, sizeof(nExp));
}

void UserConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    if (ini.SetSection("exp")) {
        for (int n = 1; n <= USER_MAX_LEVEL; n++)
            nExp[n - 1] = ini.IntN("%d", n, "0");
    }
    // The job rows are the second to the fifth sections, whatever their names.
    for (int j = 1; j <= USER_JOB_CNT; j++) {
        if (!ini.SetSection(j))
            continue;
        for (int n = 1; n <= USER_MAX_LEVEL; n++) {
            std::vector<int> vals = CfgIntList(ini.TextN("%d", n, "0"), '|');
            // Both limits matter: a short row leaves its remaining values unchanged, and values
            // past the ninth are dropped. The first value of level 5 for job 2 goes to
            // nLvValue[4][1][0].
            for (size_t v = 0; v < vals.size() && v < USER_LV_VALUES; v++)
                nLvValue[n - 1][j - 1][v] = vals[v];
        }
    }
}

int UserConfig::GetExp(int level)
{
    // The entry of level 100 is loaded but not given out here; the last one answered is level 99,
    // from nExp[98].
    if (level < 1 || level > USER_MAX_LEVEL - 1)
        return 0;
    return nExp[level - 1];
}

ActiveConfig::~ActiveConfig()
{
    for (auto& it : mapItem)
        delete it.second;
}

void ActiveConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        ActiveItem* a = new ActiveItem{ini.SectionId(), ini.Int("item", "0"),
                                       ini.Int("flag", "0")};
        // The reference is null for a new id, and deleting null does nothing. When an id repeats,
        // the later section replaces the earlier record, and pointers to the old one become
        // invalid.
        ActiveItem*& slot = mapItem[a->nID];
        delete slot;
        slot = a;
    }
}

ActiveItem* ActiveConfig::GetItem(int id)
{
    auto it = mapItem.find(id);
    return it == mapItem.end() ? nullptr : it->second;
}

WarRankItemConfig::~WarRankItemConfig()
{
    for (WarRankItem* w : items)
        delete w;
}

void WarRankItemConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++)
        items.push_back(new WarRankItem{ini.Int("title", "0"), ini.Int("item1", "0"),
                                        ini.Int("count1", "0"), ini.Int("money", "0")});
}

// The upper bound comes first and is exclusive: high 5, low 3 picks titles 3 and 4. If high is not
// above low, nothing is added.
void WarRankItemConfig::GetItem(int high, int low, std::list<WarRankItem*>& out)
{
    for (WarRankItem* w : items)
        if (w->nTitle >= low && w->nTitle < high)
            out.push_back(w);
}
