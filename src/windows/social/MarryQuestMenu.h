#pragma once

#include "ui/TabMenuCtrl.h"

struct QuestObj;
struct ClientQuest;

// Couple quest "jiehun4", third tab of the marriage tab group: the quest of server flag 28
// with the one button its state allows (take, complete, give up or go to its NPC).
class MarryQuestMenu final : public TabMenuObj {
public:
    static constexpr unsigned short kQuestFlag = 28;

    MarryQuestMenu();
    MarryQuestMenu(const MarryQuestMenu&) = delete;
    MarryQuestMenu& operator=(const MarryQuestMenu&) = delete;

    void Open(int nEffect) override;
    // Every frame while open.
    void Update();
    // The quest view of the guild quest tab.
    static void UpViewQuestComp(DForm* pForm, QuestObj* pQuest, ClientQuest* pCurrent);
    // "bt1" to "bt3": the couple quest request (take, hand in, give up); nothing without a
    // couple quest.
    void SendQuestCmd(unsigned char byCmd);
    // "bt4": walks to the NPC the quest's state leads to, then closes the tab.
    void GoToQuestNpc();
    // The couple quest's id, 0 none.
    static unsigned short QuestId();
};
