/*
 * Reads the equipment tables, from attached attributes and refining levels to sets, item records,
 * exchanges and dismantling, into records that their containers own and free. Loaders walk a
 * file's sections in order, and lookups go by first matching id, by list position or by map key.
 * In the star and absorb tables section 0 is a header, so section n becomes level n. List loaders
 * append, so loading such a table twice keeps both runs of records, while the dismantling table
 * overwrites fixed arrays.
 */
#include "data/EquipConfig.h"

#include <cstdio>
#include <vector>

#include "data/CfgReader.h"

namespace {
// Up to n integers of a "|" list into out; missing pieces stay 0, extra pieces are ignored.
void readAttrRow(const CfgReader& cfg, const char* key, int* out, size_t n) {
    std::vector<int> values = cfg.IntList(key, "0", "|");
    // Elements beyond the list are not written, so their zeros come from the array initializers in
    // the header. Reloading into the same array with a shorter list keeps the old tail.
    for (size_t i = 0; i < n && i < values.size(); ++i) out[i] = values[i];
}
const char kUnknownEquip[] = "\xCE\xB4\xD6\xAA\xD7\xB0\xB1\xB8";  // 未知装备
} // namespace

// ---- attached attributes

EquipAttrConfig::EquipAttrConfig() : pList(xnList::Create()) {}
EquipAttrConfig::~EquipAttrConfig() { FreeRecordList<EquipAttrBase>(pList); }

void EquipAttrConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* a = new EquipAttrBase;
        a->id = cfg.SectionId();
        a->type = cfg.Int("type", "0");
        readAttrRow(cfg, "baseatr", a->base, 9);
        readAttrRow(cfg, "randomatr", a->random, 9);
        pList->Add(a);
    }
}

EquipAttrBase* EquipAttrConfig::GetEquipAttr(int id) const { return FirstWithId<EquipAttrBase>(pList, id); }

// ---- star refining

EquipStarConfig::EquipStarConfig() : pListLv(xnList::Create()) {}
EquipStarConfig::~EquipStarConfig() { FreeRecordList<EquipStarLv>(pListLv); }

void EquipStarConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    // The header must stay section 0 even if its keys are unused: the level loop starts at 1, and
    // moving it would shift the level numbers.
    if (cfg.SetSection(0)) {
        materialCount = cfg.Int("itemCnt", "0");
        materialItem = cfg.Int("itemID", "0");
    }
    int extras = 0;
    for (int s = 1; cfg.SetSection(s); ++s) {
        auto* lv = new EquipStarLv;
        lv->bonus = cfg.Int("per", "0");
        lv->successRate = cfg.Int("success", "0");
        lv->gold = cfg.Int("gold", "0");
        int exper = cfg.Int("exper", "0");
        // Levels with a nonzero "exper" take the next free slot in file order. If only levels 5
        // and 8 have one, they get extraIndex 0 and 1 and the others keep -1. Once EXTRA_COUNT
        // slots are taken, further levels also keep -1, which protects the arrays from overrun.
        if (exper != 0 && extras < EXTRA_COUNT) {
            extraBonus[extras] = exper;
            extraSuccess[extras] = cfg.Int("exsuccess", "0");
            lv->extraIndex = extras++;
        }
        pListLv->Add(lv);
    }
}

// n is the star level itself, counted from 1, not a 0-based index.
EquipStarLv* EquipStarConfig::GetEquipStar(int n) const { return RecordAtPosition<EquipStarLv>(pListLv, n); }

// ---- refining by absorbing

EquipEatConfig::EquipEatConfig() : pListLv(xnList::Create()) {}
EquipEatConfig::~EquipEatConfig() { FreeRecordList<EquipEatLv>(pListLv); }

void EquipEatConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    if (cfg.SetSection(0)) {
        // The quality keys count from 0, unlike the numbered keys of the sets and exchanges below,
        // which count from 1.
        for (int q = 0; q < 4; ++q) quality[q] = cfg.IntN("quality%d", q, "0");
        defenceSlots = cfg.Mask("sort", "011110001", 9);
    }
    for (int s = 1; cfg.SetSection(s); ++s) {
        auto* lv = new EquipEatLv;
        lv->exp = cfg.Int("exp", "0");
        lv->damage = cfg.Int("damage", "0");
        lv->defense = cfg.Int("defense", "0");
        pListLv->Add(lv);
    }
}

EquipEatLv* EquipEatConfig::GetEquipEat(int n) const { return RecordAtPosition<EquipEatLv>(pListLv, n); }

int EquipEatConfig::GetAddParam(int slot) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such slots
    // are answered before the shift.
    if (slot < 0 || slot > 31) return 0;
    return static_cast<int>((defenceSlots >> slot) & 1u);
}

// ---- equipment sets

EquipGroupConfig::~EquipGroupConfig() {
    for (auto& kv : mapGroup) delete kv.second;
    mapGroup.clear();
}

void EquipGroupConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* g = new EquipGroupInfo;
        g->id = cfg.SectionId();
        g->name = cfg.Text("name", "?");
        int n = cfg.Count("count", "0");
        for (int i = 1; i <= n; ++i) {
            EquipGroupVal v;
            // Stored in 8 bits, so a piece count above 255 would wrap.
            v.pieces = static_cast<uint8_t>(cfg.IntN("needcnt%d", i, "0"));
            v.state = cfg.IntN("state%d", i, "0");
            v.text = cfg.TextN("txt%d", i, "?");
            g->bonuses.push_back(v);
        }
        for (int id : cfg.IntList("id", "", ",")) g->members.push_back(id);
        // The reference lets one lookup serve both cases: a new id yields a null slot, whose
        // delete does nothing, and a repeated id frees the earlier set. Pointers obtained from
        // GetItem for that id dangle after a reload.
        EquipGroupInfo*& slot = mapGroup[g->id];
        delete slot;
        slot = g;
    }
}

EquipGroupInfo* EquipGroupConfig::GetItem(int id) const {
    auto it = mapGroup.find(id);
    return it == mapGroup.end() ? nullptr : it->second;
}

// ---- equipment records

EquipConfig::EquipConfig() : pList(xnList::Create()) {}
EquipConfig::~EquipConfig() { FreeRecordList<EquipBase>(pList); }

void EquipConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* e = new EquipBase;
        e->id = cfg.SectionId();
        e->name = cfg.Text("name", kUnknownEquip);
        e->desc = cfg.Text("desc", "");
        e->icon = cfg.Int("spr", "1");
        e->star = cfg.Int("star", "1");
        e->type = static_cast<uint8_t>(cfg.Int("type", "0"));
        e->level = cfg.Int("level", "1");
        e->next = cfg.Int("next", "0");
        e->gold = cfg.Int("gold", "0");
        // Repeated ids all stay in the list and GetEquipBase finds the first, whereas in the set
        // table above the last one wins.
        pList->Add(e);
    }
}

EquipBase* EquipConfig::GetEquipBase(int id) const { return FirstWithId<EquipBase>(pList, id); }

// ---- item exchange and dismantling (nothing loads these)

ItemReplaceConfig::ItemReplaceConfig() : pList(xnList::Create()) {}
ItemReplaceConfig::~ItemReplaceConfig() { FreeRecordList<ItemReplaceTag>(pList); }

void ItemReplaceConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* r = new ItemReplaceTag;
        int n = cfg.Count("costcnt", "0");
        // Costs and gains have separate counts and keys; n is reused, so the cost loop has to
        // finish before "getcnt" is read.
        for (int i = 1; i <= n; ++i) r->costs.push_back({cfg.IntN("costitem%d", i, "0"), cfg.IntN("costitemcnt%d", i, "0")});
        n = cfg.Count("getcnt", "0");
        for (int i = 1; i <= n; ++i)
            r->gains.push_back({cfg.IntN("getitem%d", i, "0"), cfg.IntN("getitemcnt%d", i, "0"), cfg.IntN("getper%d", i, "0")});
        r->type = cfg.Int("type", "0");
        pList->Add(r);
    }
}

// i counts from 0 here, unlike the level lookups above.
ItemReplaceTag* ItemReplaceConfig::GetItemReplaceTag(int i) const { return RecordAtIndex<ItemReplaceTag>(pList, i); }

void EquipResolveConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    if (!cfg.SetSection(0)) return;
    readAttrRow(cfg, "lv", lvThreshold, LEVELS);
    // Room for "cloth" or "iron" plus a digit and the terminator; snprintf would cut a longer key,
    // which would then name a different entry.
    char key[16];
    for (int m = 0; m < 4; ++m) {
        std::snprintf(key, sizeof key, "cloth%d", m);
        readAttrRow(cfg, key, cloth[m], LEVELS);
        std::snprintf(key, sizeof key, "iron%d", m);
        readAttrRow(cfg, key, iron[m], LEVELS);
    }
}

int EquipResolveConfig::GetLvType(int level) const {
    // Expects ascending thresholds. With 10, 20, 30 at the front, level 5 gives -1, 10 gives 0 and
    // 25 gives 1. The -1 means below the first threshold, so test for it before using the result
    // as an index into cloth or iron.
    for (int i = 0; i < LEVELS; ++i)
        if (level < lvThreshold[i]) return i - 1;
    return LEVELS - 1;
}

EquipAttrConfig theEquipAttrConfig;
EquipStarConfig theEquipStarConfig;
EquipEatConfig theEquipEatConfig;
EquipGroupConfig theEquipGroupConfig;
EquipConfig theEquipConfig;
ItemReplaceConfig theItemReplaceConfig;
EquipResolveConfig theEquipResolveConfig;
