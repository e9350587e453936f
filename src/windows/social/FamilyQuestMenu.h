#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
struct QuestObj;
struct ClientQuest;

// The figure the quest tab's "money" shows, by the guild quests taken today 0 to 9.
extern const int nHomeQuestAward[10];

// Guild quest "juntuan5", fifth tab of the guild tab group: the day's current guild quest
// (server flag 2) with its reward, taken at most ten times a day (flag 1).
class FamilyQuestMenu final : public TabMenuObj {
public:
    static constexpr int kDayMax = 10;
    static constexpr unsigned short kFlagTaken = 1, kFlagQuest = 2;

    FamilyQuestMenu();
    FamilyQuestMenu(const FamilyQuestMenu&) = delete;
    FamilyQuestMenu& operator=(const FamilyQuestMenu&) = delete;

    void Open(int nEffect) override;
    void Update();
    // Draws a quest's targets, source text and first dialogue line into the form's "zi1",
    // "zi2C8", "zi2", "di2", "rw", "exp" and "money"; without a quest they are hidden.
    static void UpViewQuestComp(DForm* pDForm, QuestObj* pQuest, ClientQuest* pCurrent);

    // The quest buttons; each does nothing while there is no current guild quest.
    void Take();
    void Complete();
    void GiveUp();
    void Go();

    uint8_t byDirty;     // set by Open, the centers and the player record (50/44, 50/45)
    uint32_t dwSeenCnt;  // the guild center's redraw mark last drawn
    uint32_t dwSeenState;  // the flags and the quest's state last drawn

private:
    uint32_t _state() const;
    void _redraw();
};
