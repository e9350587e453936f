/*
 * Loads the VIP levels and the gift of each level into two owned lists. In both tables a record is
 * found by its position in the file, counted from 1, so the sections must stand in level order and
 * the two files must list their levels alike.
 */
#include "data/VipConfig.h"

#include <cstring>

#include "core/StringHelpers.h"
#include "data/CfgReader.h"

namespace {
const char kDefaultDesc[] = "\xC3\xE8\xCA\xF6";  // 描述
}

VipConfig::VipConfig() : pList(xnList::Create()) {}
VipConfig::~VipConfig() { FreeRecordList<VipInfoObj>(pList); }

void VipConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* v = new VipInfoObj;
        // Read before Add, so the first record gets level 1, the same number GetObjByLv looks it
        // up by.
        v->level = pList->nCount + 1;
        v->threshold = cfg.Int("needgold", "10");
        v->expBonus = cfg.Int("expadd", "0");
        v->taxCut = cfg.Int("taxsub", "0");
        v->prestigeBonus = cfg.Int("prestigeadd", "0");
        v->fieldValue = cfg.Int("field", "0");
        v->autoRepair = cfg.Bool("fixswitch", "0");
        v->chat = cfg.Bool("chatswitch", "0");
        v->autoBuy = cfg.Bool("buyswitch", "0");
        v->stamina = cfg.Int("poweradd", "0");
        v->freeCards = cfg.Int("cardtimes", "0");
        v->proclamation = cfg.Bool("proclamtion", "0");
        v->autoSkill = cfg.Bool("skillswitch", "0");
        std::string desc = cfg.Text("desc", kDefaultDesc);
        FixDescString(&desc[0]);
        // The text was edited in place through a raw pointer, which does not update the string's
        // length. Cutting it at the terminator keeps leftover bytes out of the split.
        desc.resize(std::strlen(desc.c_str()));
        // The separator is the two characters slash and n, not a line break: "A/nB" gives "A" and
        // "B".
        StringSplit(desc, "/n", v->desc);
        pList->Add(v);
    }
}

VipInfoObj* VipConfig::GetObjByLv(int lv) const { return RecordAtPosition<VipInfoObj>(pList, lv); }

VipAwardConfig::VipAwardConfig() : pList(xnList::Create()) {}
VipAwardConfig::~VipAwardConfig() { FreeRecordList<VipAwardObj>(pList); }

void VipAwardConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* a = new VipAwardObj;
        a->gold = cfg.Int("gold", "0");
        int n = cfg.Count("itemcnt", "0");
        // Each integer packs id and count, so 350102 means two of item 3501. An entry whose key is
        // absent is still added, as 0.
        for (int i = 1; i <= n; ++i) xnListAddInt(a->items, cfg.IntN("item%d", i, "0"));
        pList->Add(a);
    }
}

VipAwardObj* VipAwardConfig::GetObjByVipLv(int lv) const { return RecordAtPosition<VipAwardObj>(pList, lv); }

VipConfig theVipConfig;
VipAwardConfig theVipAwardConfig;
