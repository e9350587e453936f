/*
 * Reads quests from a config with one section per quest, files them under their quest line and
 * finds them by id. Ownership forms a tree: the config owns the lines, a line its quests, and a
 * quest its lists of prerequisites, texts, targets, drops and rewards. Lines are created when a
 * quest first names them. A search by id walks line by line, so for a repeated id the line that
 * appeared first wins, even if its quest came later in the file.
 */
#include "data/QuestCfg.h"

#include <cstring>

#include "data/CfgReader.h"

namespace {
// One value per digit of the first n characters; characters past the end of the value
// read as 0 (not allowed).
void readDigits(const char* text, uint8_t* out, size_t n) {
    size_t len = std::strlen(text);
    // Each character is taken as its distance from '0', so "101" gives 1, 0, 1. Text beyond n
    // characters is ignored, and the length test keeps short text from being read past its end.
    for (size_t i = 0; i < n; ++i) out[i] = i < len ? static_cast<uint8_t>(text[i] - '0') : 0;
}

void readTexts(const CfgReader& cfg, const char* countKey, const char* keyFmt, xnList* out) {
    int n = cfg.Count(countKey, "0");
    // A missing text becomes "txt" instead of being skipped, so list position i - 1 always matches
    // key number i. The strings are allocated here and owned by the list.
    for (int i = 1; i <= n; ++i) out->Add(new std::string(cfg.TextN(keyFmt, i, "txt")));
}
} // namespace

QuestObj::QuestObj()
    : pListPrereq(xnList::Create()), pListGiverDlg(xnList::Create()), pListTakerDlg(xnList::Create()),
      pListTarget(xnList::Create()), pListDrop(xnList::Create()), pListReward(xnList::Create()) {}

QuestObj::~QuestObj() {
    // The lists store untyped pointers, so each type named here must match what LoadFile put in
    // that list.
    FreeRecordList<QuestPrereq>(pListPrereq);
    FreeRecordList<std::string>(pListGiverDlg);
    FreeRecordList<std::string>(pListTakerDlg);
    FreeRecordList<QuestTarget>(pListTarget);
    FreeRecordList<QuestDrop>(pListDrop);
    FreeRecordList<QuestReward>(pListReward);
}

QuestLine::QuestLine() : pListQuest(xnList::Create()) {}
QuestLine::~QuestLine() { FreeRecordList<QuestObj>(pListQuest); }

QuestCfg::QuestCfg() : pListLine(xnList::Create()) {}
QuestCfg::~QuestCfg() { FreeRecordList<QuestLine>(pListLine); }

QuestLine* QuestCfg::_getQLine(unsigned short line, bool create) {
    for (int i = 0; i < pListLine->nCount; ++i) {
        auto* ql = static_cast<QuestLine*>(pListLine->pItems[i]);
        if (ql->line == line) return ql;
    }
    // With create set, the result is never null, and _addNewQuest dereferences it without a check
    // on that ground.
    if (!create) return nullptr;
    auto* ql = new QuestLine;
    ql->line = line;
    pListLine->Add(ql);
    return ql;
}

void QuestCfg::_addNewQuest(QuestObj* quest, unsigned short line) { _getQLine(line, true)->pListQuest->Add(quest); }

void QuestCfg::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* q = new QuestObj;
        q->id = static_cast<uint16_t>(cfg.SectionId());
        q->line = static_cast<uint16_t>(cfg.Int("line", "0"));
        q->step = static_cast<uint8_t>(cfg.Int("step", "0"));
        q->kind = static_cast<uint8_t>(cfg.Int("type", "0"));
        // Only the line number is needed for filing. The list holds this same object, so the
        // fields read below still reach it.
        _addNewQuest(q, q->line);

        q->prereqMode = static_cast<uint8_t>(cfg.Int("sptype", "0"));
        int n = cfg.Count("spcnt", "0");
        for (int i = 1; i <= n; ++i) q->pListPrereq->Add(new QuestPrereq{cfg.IntN("line%d", i, "0"), cfg.IntN("step%d", i, "0")});

        q->level = static_cast<uint8_t>(cfg.Int("lvneed", "0"));
        // Without these keys all three countries and all five jobs are allowed. A shorter value
        // such as "11" allows the first two countries and bars the third.
        readDigits(cfg.Text("country", "111"), q->countries, 3);
        readDigits(cfg.Text("job", "11111"), q->jobs, 5);
        q->giverNpc = static_cast<uint16_t>(cfg.Int("npcsrc", "0"));
        q->takerNpc = static_cast<uint16_t>(cfg.Int("npcend", "0"));
        q->neededItem = static_cast<uint16_t>(cfg.Int("itemsrc", "0"));
        q->neededCount = static_cast<uint8_t>(cfg.Int("itemtype", "0"));
        q->monster = static_cast<uint16_t>(cfg.Int("enemyid", "0"));
        q->callKind = static_cast<uint8_t>(cfg.Int("calltype", "0"));
        q->state = static_cast<uint16_t>(cfg.Int("stateid", "0"));
        q->perDay = static_cast<uint8_t>(cfg.Int("daytime", "0"));
        q->name = cfg.Text("name", "unkown");

        readTexts(cfg, "dlgsrccnt", "dlgsrc%d", q->pListGiverDlg);
        readTexts(cfg, "dlgendcnt", "dlgend%d", q->pListTakerDlg);
        q->giverText = cfg.Text("textsrc", "unkown");
        q->takerText = cfg.Text("textdest", "unkown");

        uint8_t counter = 0;
        n = cfg.Count("destcnt", "0");
        for (int i = 1; i <= n; ++i) {
            auto* t = new QuestTarget;
            t->kind = static_cast<uint8_t>(cfg.IntN("desttype%d", i, "0"));
            t->target = static_cast<uint16_t>(cfg.IntN("destid%d", i, "0"));
            t->amount = static_cast<uint16_t>(cfg.IntN("destnum%d", i, "0"));
            t->text = cfg.TextN("desttxt%d", i, "QCondtion");
            // Collect targets use no progress counter; the others are numbered in order. For the
            // kinds other, collect, other, the counters are 0, 0 and 1 and counterCount becomes 2.
            // The 0 of a collect target is only a filler, so check the kind before using it.
            t->counter = t->kind == QUEST_TARGET_COLLECT ? 0 : counter++;
            q->pListTarget->Add(t);
        }
        q->counterCount = counter;

        n = cfg.Count("chgmoncnt", "0");
        for (int i = 1; i <= n; ++i) {
            auto* d = new QuestDrop;
            d->monster = static_cast<uint16_t>(cfg.IntN("chgmonster%d", i, "0"));
            d->item = static_cast<uint16_t>(cfg.IntN("chgmonitem%d", i, "0"));
            d->chance = static_cast<uint16_t>(cfg.IntN("chgmonper%d", i, "10000"));
            q->pListDrop->Add(d);
        }
        q->exp = cfg.Int("awardexp", "1");
        q->gold = cfg.Int("awardgold", "1");
        q->perJobItems = static_cast<uint8_t>(cfg.Int("awarditemtype", "0"));

        n = cfg.Count("awarditemcnt", "0");
        for (int i = 1; i <= n; ++i) {
            int item = cfg.IntN("awarditem%d", i, "0");
            int count = cfg.IntN("awardnum%d", i, "0");
            // An entry is dropped only when item and count are both 0. Later rewards then move up,
            // so a list position need not match the key number: with awarditem2 empty, awarditem3
            // lands at position 1.
            if (item != 0 || count != 0) q->pListReward->Add(new QuestReward{item, count});
        }
    }
}

QuestObj* QuestCfg::GetQuestByID(unsigned short id) const {
    for (int l = 0; l < pListLine->nCount; ++l) {
        xnList* quests = static_cast<QuestLine*>(pListLine->pItems[l])->pListQuest;
        for (int i = 0; i < quests->nCount; ++i) {
            auto* q = static_cast<QuestObj*>(quests->pItems[i]);
            if (q->id == id) return q;
        }
    }
    return nullptr;
}

QuestCfg theQuestCfg;
