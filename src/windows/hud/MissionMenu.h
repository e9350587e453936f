#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct QuestObj;

// The quest log "mission", the NPC quest dialog "renwu" and the quest tracker on "main7".
class MissionMenu {
public:
    MissionMenu();
    MissionMenu(const MissionMenu&) = delete;
    MissionMenu& operator=(const MissionMenu&) = delete;

    void Open();
    void Close();
    // 1 when the NPC's quest dialog was shown (a quest to hand in there, else one to accept).
    int CheckNpcQ(int nNpc);
    void Update();

    DForm* pForm;        // "mission"
    DForm* pFormDlg;     // "renwu"
    DComponent* pDlgBtn; // "bt" of "renwu"
    uint8_t byPage;
    uint8_t byAccepted;
    QuestObj* pSelQuest;
    uint8_t byDirty;
};
