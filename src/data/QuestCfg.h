#pragma once
#include <cstdint>
#include <string>

#include "core/xnList.h"
#include "data/CSingleton.h"

struct QuestPrereq {
    int line = 0;  // "line%d"
    int step = 0;  // "step%d"
};

enum QuestTargetKind { QUEST_TARGET_KILL = 1, QUEST_TARGET_COLLECT = 2, QUEST_TARGET_COLLECT_COUNTED = 3 };

struct QuestTarget {
    uint8_t counter = 0;  // progress counter the server reports for it (collect targets: 0)
    uint8_t kind = 0;     // "desttype%d": QuestTargetKind or shown by text
    uint16_t target = 0;  // "destid%d": monster or item id
    uint16_t amount = 0;  // "destnum%d"
    std::string text;     // "desttxt%d", default "QCondtion"
};

struct QuestDrop {
    uint16_t monster = 0;  // "chgmonster%d"
    uint16_t item = 0;     // "chgmonitem%d"
    uint16_t chance = 0;   // "chgmonper%d", default 10000 (1/10000 units)
};

struct QuestReward {
    int item = 0;   // "awarditem%d": above 9999 an item, up to 1999 a pet
    int count = 0;  // "awardnum%d"
};

// One quest of "cfg/questcfg.txt".
struct QuestObj {
    uint16_t id = 0;
    uint16_t line = 0;         // "line": 0 no line
    uint8_t step = 0;          // "step": the line's step at which it can be accepted
    uint8_t kind = 0;          // "type": 3 guild, 6 couple; 0 ignores the level
    uint8_t prereqMode = 0;    // "sptype"
    xnList* pListPrereq;       // of QuestPrereq*, "spcnt" entries
    uint8_t level = 0;         // "lvneed"
    uint8_t countries[3] = {}; // "country" digits: nonzero, that country may accept
    uint8_t jobs[5] = {};      // "job" digits: nonzero, that job may accept
    uint16_t giverNpc = 0;     // "npcsrc"
    uint16_t takerNpc = 0;     // "npcend"
    uint16_t neededItem = 0;   // "itemsrc"
    uint8_t neededCount = 0;   // "itemtype"
    uint16_t monster = 0;      // "enemyid"
    uint8_t callKind = 0;      // "calltype"
    uint16_t state = 0;        // "stateid"
    uint8_t perDay = 0;        // "daytime": 0 unlimited
    std::string name;          // default "unkown"
    xnList* pListGiverDlg;     // of std::string*, "dlgsrccnt" / "dlgsrc%d"
    xnList* pListTakerDlg;     // of std::string*, "dlgendcnt" / "dlgend%d"
    std::string giverText;     // "textsrc"
    std::string takerText;     // "textdest"
    xnList* pListTarget;       // of QuestTarget*, "destcnt" entries
    xnList* pListDrop;         // of QuestDrop*, "chgmoncnt" entries
    int exp = 0;               // "awardexp", default 1
    int gold = 0;              // "awardgold", default 1
    uint8_t perJobItems = 0;   // "awarditemtype"
    xnList* pListReward;       // of QuestReward*; entries with item and count 0 are dropped
    uint8_t counterCount = 0;  // targets that use a progress counter

    QuestObj();
    ~QuestObj();
    QuestObj(const QuestObj&) = delete;
    QuestObj& operator=(const QuestObj&) = delete;
};

struct QuestLine {
    uint16_t line = 0;
    xnList* pListQuest;  // of QuestObj*, file order, owned

    QuestLine();
    ~QuestLine();
    QuestLine(const QuestLine&) = delete;
    QuestLine& operator=(const QuestLine&) = delete;
};

class QuestCfg : public CSingleton<QuestCfg> {
public:
    QuestCfg();
    ~QuestCfg() override;
    void LoadFile(const char* path);
    // First quest of that id, walking the lines in order.
    QuestObj* GetQuestByID(unsigned short id) const;

    xnList* pListLine;  // of QuestLine*, in order of first occurrence

    void _addNewQuest(QuestObj* quest, unsigned short line);
    QuestLine* _getQLine(unsigned short line, bool create);
};
