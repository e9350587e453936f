/*
 * Loads the reward tables from one file into seven lists, each owned by the config object for its
 * whole life. LoadFile walks the sections by position: two hold flat numbered records, four go
 * through readTiers, which builds tiers with their own item lists, and one is a single item list.
 * Both readTiers and the single list rely on pairItems to join item and count texts. Lists are
 * appended to, not emptied, so a second load adds to the first.
 */
#include "data/GameAwardConfig.h"

#include "core/StringHelpers.h"
#include "data/CfgReader.h"

namespace {

// Appends to out the pairs of the "|" pieces of an item text and a count text. A missing or
// empty item text gives no items; a count list shorter than the item list ends the pairs.
void pairItems(const char* itemText, const char* countText, xnList* out) {
    if (itemText == nullptr || *itemText == 0) return;
    std::vector<std::string> items, counts;
    StringSplit(itemText, "|", items);
    StringSplit(countText ? countText : "", "|", counts);
    // Items "1001|1002|1003" with counts "5|2" give 1001 x5 and 1002 x2; 1003 is dropped.
    for (size_t k = 0; k < items.size() && k < counts.size(); ++k)
        out->Add(new AwardItem{CfgReader::atoiText(items[k].c_str()), CfgReader::atoiText(counts[k].c_str())});
}

void readTiers(CfgReader& cfg, int section, const char* valueKey, xnList* out) {
    if (!cfg.SetSection(section)) return;
    int n = cfg.Count("cnt", "0");
    for (int i = 1; i <= n; ++i) {
        auto* t = new TieredAward;
        t->value = cfg.IntN(valueKey, i, "0");
        // Copied into a string before the count key is read, so the item text does not depend on
        // the reader's next call.
        std::string items = cfg.TextN("item%d", i, "");
        pairItems(items.c_str(), cfg.TextN("num%d", i, ""), t->items);
        out->Add(t);
    }
}

} // namespace

GameAwardConfig::GameAwardConfig()
    : pListOnline(xnList::Create()), pListMonthly(xnList::Create()), pListLevelUp(xnList::Create()),
      pListLoginDays(xnList::Create()), pListRecharge(xnList::Create()), pListInvite(xnList::Create()),
      pListExtra(xnList::Create()) {}

// The type named must match what LoadFile stored in that list; deleting a TieredAward also frees
// its items.
GameAwardConfig::~GameAwardConfig() {
    FreeRecordList<OnlineAward>(pListOnline);
    FreeRecordList<SignAward>(pListMonthly);
    FreeRecordList<TieredAward>(pListLevelUp);
    FreeRecordList<TieredAward>(pListLoginDays);
    FreeRecordList<TieredAward>(pListRecharge);
    FreeRecordList<AwardItem>(pListInvite);
    FreeRecordList<TieredAward>(pListExtra);
}

void GameAwardConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    if (!cfg.IsOpen()) return;
    if (cfg.SetSection(0)) {
        int n = cfg.Count("cnt", "0");
        for (int i = 1; i <= n; ++i)
            pListOnline->Add(new OnlineAward{cfg.IntN("time%d", i, "0"), cfg.IntN("item%d", i, "0"), cfg.IntN("num%d", i, "0")});
    }
    if (cfg.SetSection(1)) {
        int n = cfg.Count("cnt", "0");
        for (int i = 1; i <= n; ++i)
            pListMonthly->Add(new SignAward{cfg.IntN("count%d", i, "0"), cfg.IntN("item%d", i, "0"), cfg.IntN("num%d", i, "0")});
    }
    readTiers(cfg, 2, "lv%d", pListLevelUp);
    // Sections 3 and 4 share the "day%d" key, so only the section number tells recharge tiers from
    // login tiers.
    readTiers(cfg, 3, "day%d", pListRecharge);
    readTiers(cfg, 4, "day%d", pListLoginDays);
    if (cfg.SetSection(5)) {
        std::string items = cfg.Text("item", "");
        pairItems(items.c_str(), cfg.Text("num", ""), pListInvite);
    }
    readTiers(cfg, 6, "day%d", pListExtra);
}

OnlineAward* GameAwardConfig::GetOnlineAward(unsigned char i) const {
    // i is unsigned, so this one check covers the range.
    if (i >= pListOnline->nCount) return nullptr;
    return static_cast<OnlineAward*>(pListOnline->pItems[i]);
}

GameAwardConfig theGameAwardConfig;
