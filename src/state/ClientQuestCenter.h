#pragma once
#include <cstdint>

#include "core/xnList.h"

struct QuestObj;

// One current quest and its target progress as the server last reported it.
struct ClientQuest {
    uint16_t wQuestID = 0;
    QuestObj* pQuest = nullptr;   // quest table entry, not owned
    uint16_t* pwProgress = nullptr;  // one per counted target, owned; null when none
    uint8_t byAllMet = 0;
    uint8_t byReceived = 0;       // a progress report was copied in

    ClientQuest() = default;
    ~ClientQuest() { delete[] pwProgress; }
    ClientQuest(const ClientQuest&) = delete;
    ClientQuest& operator=(const ClientQuest&) = delete;
};

// The player's current quests (group 50 commands 24 and 25) and the quests of the table the
// player may accept now.
class ClientQuestCenter {
public:
    ClientQuestCenter();
    ~ClientQuestCenter();
    ClientQuestCenter(const ClientQuestCenter&) = delete;
    ClientQuestCenter& operator=(const ClientQuestCenter&) = delete;

    ClientQuest* GetCurQuest(unsigned short id) const;
    ClientQuest* GetCurQuestByLine(unsigned short line) const;
    // 1 when a quest of `list` (of QuestObj*) belongs to that line, else 0.
    int CheckQuestByLine(unsigned short line, xnList* list) const;
    // 0 when the player may accept the quest, else the first failing rule's reason code.
    int CheckQuestCanAccept(QuestObj* quest) const;
    void ReCheckCanAccept();
    // Per frame: whether every target of each current quest is met.
    void Update();
    // Run by the per-second pass with the award centers; the quests keep no clock of their own.
    void UpdateSec() {}
    // A new or updated quest: its id and `count` progress values as they arrived.
    void RecvQuestInfo(unsigned short id, const unsigned short* values, int count);
    void RecvDeleteQuest(unsigned short id, bool completed);
    void ClearQuest();

    xnList* pListCur;     // of ClientQuest*, in reported order; owned
    xnList* pListCanAcc;  // of QuestObj*, quest-table order; not owned
    uint8_t byChanged;    // the quest tracker clears it after redrawing
};
