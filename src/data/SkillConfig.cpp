/*
 * Loads the skill table and the per-job skill lists, and answers lookups by id, by job slot and by
 * level. LoadFile builds the SkillBase records, which pList owns together with their condition,
 * state and level lists. LoadFileJob then resolves ids against pList and stores borrowed pointers,
 * so it needs LoadFile to have run first. Neither loader clears what is already there; a second
 * run appends.
 */
#include "data/SkillConfig.h"

#include "data/CfgReader.h"

namespace {
// Written as escapes, so the bytes stay the same whatever encoding the source file is saved in.
const char kUnknownDesc[] = "\xB2\xBB\xCF\xEA";  // 不详
}

SkillBase::SkillBase()
    : pListCondition(xnList::Create()), pListState(xnList::Create()), pListLv(xnList::Create()) {}

SkillBase::~SkillBase() {
    FreeRecordList<SkillCondition>(pListCondition);
    FreeRecordList<SkillState>(pListState);
    FreeRecordList<SEffLvInfo>(pListLv);
}

// Levels count from 1, so 0 means not learned and has no record. For a skill with 5 levels, level
// 7 gives the fifth record when clamp is set and null when it is not.
SEffLvInfo* SkillBase::GetSELv(unsigned char level, bool clamp) const {
    if (level == 0) return nullptr;
    int n = level;
    if (n > pListLv->nCount) {
        if (!clamp) return nullptr;
        n = pListLv->nCount;
    }
    return RecordAtPosition<SEffLvInfo>(pListLv, n);
}

SkillConfig::SkillConfig() : pList(xnList::Create()) {
    for (auto& list : pListJob) list = xnList::Create();
}

SkillConfig::~SkillConfig() {
    // Frees only the list containers. The skills in them belong to pList and may sit in several
    // job lists, so deleting them here as well would free them twice.
    for (auto& list : pListJob) {
        list->Free();
        list = nullptr;
    }
    FreeRecordList<SkillBase>(pList);
}

void SkillConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    // Sections are read from 0 upwards until one cannot be selected, and each becomes one skill in
    // file order.
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* sk = new SkillBase;
        // The id comes from the section itself, not from a key. It is cut to 16 bits, which is why
        // GetSkillBase turns away larger values.
        sk->id = static_cast<uint16_t>(cfg.SectionId());
        sk->type = static_cast<uint8_t>(cfg.Int("type", "0"));
        sk->cdpos = static_cast<uint16_t>(cfg.Int("cdpos", "0"));
        sk->name = cfg.Text("name", "skill");
        sk->ico = static_cast<uint16_t>(cfg.Int("ico", "0"));
        sk->job = static_cast<uint8_t>(cfg.Int("job", "0"));
        sk->lvlgold = cfg.Int("lvlgold", "0");
        sk->lvlitem = static_cast<uint16_t>(cfg.Int("lvlitem", "0"));
        sk->preskillid = static_cast<uint16_t>(cfg.Int("preskillid", "0"));
        sk->preskilllv = static_cast<uint8_t>(cfg.Int("preskilllv", "0"));
        sk->lvpoint = static_cast<uint8_t>(cfg.Int("lvpoint", "1"));
        sk->costisper = static_cast<uint8_t>(cfg.Int("costisper", "0"));
        sk->mpcost = cfg.Int("mpcost", "0");
        sk->hpcost = cfg.Int("hpcost", "0");
        sk->spcost = cfg.Int("spcost", "0");
        sk->itemcost = static_cast<uint16_t>(cfg.Int("itemcost", "0"));
        sk->seff = static_cast<uint16_t>(cfg.Int("seff", "0"));
        sk->feff = static_cast<uint16_t>(cfg.Int("feff", "0"));
        sk->eeff = static_cast<uint16_t>(cfg.Int("eeff", "0"));
        sk->edelay = cfg.Int("edelay", "0");
        sk->seffdir = static_cast<uint8_t>(cfg.Int("seffdir", "0"));
        sk->onlyenemy = static_cast<uint8_t>(cfg.Int("onlyenemy", "0"));
        // A missing key takes the default given here, not the member initialiser in the header:
        // atkrange becomes 300 and aoetype 1, though a bare SkillBase has 0 for both.
        sk->atkrange = static_cast<uint16_t>(cfg.Int("atkrange", "300"));
        sk->aoetype = static_cast<uint8_t>(cfg.Int("aoetype", "1"));
        sk->aoerange = static_cast<uint16_t>(cfg.Int("aoerange", "0"));
        sk->aoemaxobj = static_cast<uint8_t>(cfg.Int("aoemaxobj", "0"));
        sk->acttype = static_cast<uint8_t>(cfg.Int("acttype", "0"));
        sk->stype = static_cast<uint8_t>(cfg.Int("stype", "0"));

        // The three sublists share one pattern: a count key, then numbered keys starting at 1. A
        // missing count reads as 0 and leaves the list empty.
        int n = cfg.Count("concnt", "0");
        for (int i = 1; i <= n; ++i) {
            auto* c = new SkillCondition;
            c->contype = static_cast<uint8_t>(cfg.IntN("contype%d", i, "0"));
            c->conefftype = static_cast<uint8_t>(cfg.IntN("conefftype%d", i, "0"));
            c->conval = static_cast<uint16_t>(cfg.IntN("conval%d", i, "0"));
            c->conid = static_cast<uint16_t>(cfg.IntN("conid%d", i, "0"));
            sk->pListCondition->Add(c);
        }
        n = cfg.Count("statecnt", "0");
        for (int i = 1; i <= n; ++i) {
            auto* st = new SkillState;
            st->statedest = cfg.IntN("statedest%d", i, "0");
            st->stateid = cfg.IntN("stateid%d", i, "0");
            sk->pListState->Add(st);
        }
        n = cfg.Count("lvcnt", "0");
        for (int i = 1; i <= n; ++i) {
            auto* lv = new SEffLvInfo;
            lv->lvlimit = static_cast<uint8_t>(cfg.IntN("lvlimit%d", i, "0"));
            lv->lvitem = static_cast<uint16_t>(cfg.IntN("lvitem%d", i, "0"));
            lv->lvmp = cfg.IntN("lvmp%d", i, "0");
            lv->lvx = cfg.IntN("lvx%d", i, "0");
            // The first 1 belongs to the stem and the level number follows it: level 3 reads
            // "spmtype13" and "lvy13", level 12 reads "spmtype112" and "lvy112".
            lv->spmtype1 = static_cast<uint8_t>(cfg.IntN("spmtype1%d", i, "0"));
            lv->lvy1 = cfg.IntN("lvy1%d", i, "0");
            lv->spmtype2 = static_cast<uint8_t>(cfg.IntN("spmtype2%d", i, "0"));
            lv->lvy2 = cfg.IntN("lvy2%d", i, "0");
            lv->lvcd = cfg.IntN("lvcd%d", i, "0");
            lv->lvstl = static_cast<uint8_t>(cfg.IntN("lvstl%d", i, "0"));
            lv->connum = static_cast<uint8_t>(cfg.IntN("connum%d", i, "0"));
            lv->lvrange = static_cast<uint16_t>(cfg.IntN("lvrange%d", i, "0"));
            lv->lvmax = static_cast<uint8_t>(cfg.IntN("lvmax%d", i, "0"));
            lv->lvbite = static_cast<uint16_t>(cfg.IntN("lvbite%d", i, "0"));
            lv->lvdesc = cfg.TextN("lvdesc%d", i, kUnknownDesc);
            // Appending in key order makes the list position equal the level, which GetSELv relies
            // on.
            sk->pListLv->Add(lv);
        }
        pList->Add(sk);
    }
}

void SkillConfig::LoadFileJob(const char* path) {
    CfgReader cfg(path);
    // The section index is the job number, so the order of sections in the file matters.
    for (int job = 0; job < JOB_COUNT && cfg.SetSection(job); ++job) {
        for (int k = 1; k <= JOB_SLOTS; ++k) {
            // An empty slot or an unknown id is skipped and the list closes up. If skill1 and
            // skill3 resolve but skill2 does not, they end up at indexes 0 and 1, so an index is
            // not a slot number.
            if (SkillBase* sk = GetSkillBase(cfg.IntN("skill%d", k, "0"))) pListJob[job]->Add(sk);
        }
    }
}

SkillBase* SkillConfig::GetSkillBase(int id) const {
    if (id < 0 || id > 0xFFFF) return nullptr;
    return FirstWithId<SkillBase>(pList, id);
}

SkillBase* SkillConfig::GetJobSkill(unsigned char job, unsigned char index) const {
    // The job test must come first, because it guards the array access in the second test. The
    // index counts from 0, unlike skill levels.
    if (job >= JOB_COUNT || index >= pListJob[job]->nCount) return nullptr;
    return static_cast<SkillBase*>(pListJob[job]->pItems[index]);
}

SkillConfig theSkillConfig;
