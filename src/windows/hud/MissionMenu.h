#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;
struct QuestObj;
struct ClientQuest;
struct InterfaceEvent;

// The quest log "mission", the NPC quest dialog "renwu" and the quest tracker on "main7".
// Accept, hand-in and give-up requests go out from here; the quest center's changed flag
// drives the redraws.
class MissionMenu {
public:
    static constexpr int kPages = 4;
    // Quests that hold the player in a transformation: lost without one of its states.
    static constexpr int kShapeQuestMin = 5100, kShapeQuestMax = 5199;
    static constexpr int kShapeStateMin = 6001, kShapeStateMax = 6008;

    MissionMenu();
    ~MissionMenu();
    MissionMenu(const MissionMenu&) = delete;
    MissionMenu& operator=(const MissionMenu&) = delete;

    void Open();
    void Close();
    void Update();
    // Page 0..3 (page 2 shows type 4, the others their own type) of accepted or acceptable quests.
    void SetViewQuest(unsigned char byPage, bool bAccepted);
    void SetSelQuest(int nRow);
    // The quest detail components of "mission" or "renwu"; no quest hides them.
    void UpViewQuestComp(DForm* pDForm, QuestObj* pQuest, ClientQuest* pCurrent);
    // 1 when the NPC's quest dialog was shown (a quest to hand in there, else one to accept).
    int CheckNpcQ(int nNpc);

    void _updateQuickTrack();
    void _trackQuest(int nRow, ClientQuest* pCurrent);
    void _trackQBase(int nRow, QuestObj* pQuest);
    // The goal walk of a current quest's row; marks and tags the row only when bMark.
    void _trackProgress(int nRow, ClientQuest* pCurrent, bool bMark, char* szOut, int nOutSize);
    // Opens "renwu" on a quest with the accept or the hand-in button.
    void _openDialog(QuestObj* pQuest, bool bComplete);

    DForm* pForm;            // "mission"
    DForm* pFormDlg;         // "renwu"
    DComponent* pDlgBtn;     // "bt" of "renwu"
    DComponent* pDlgModel;   // "model" of "renwu"
    DComponent* pPageBtn[kPages];
    DComponent* pTabCanAcc;  // "p1"
    DComponent* pTabAcc;     // "p2"
    CCtrlFrame* pTrackFrame; // list of "main7"
    uint8_t byPage;
    uint8_t byAccepted;
    QuestObj* pSelQuest;
    CCtrlFrame* pLogFrame;   // list of "mission"
};

void MissionTypeEvent(InterfaceEvent* pEvent, void* pParam);
void MissionAcptEvent(InterfaceEvent* pEvent, void* pParam);
void MissionAcceptEvent(InterfaceEvent* pEvent, void* pParam);
void MissionCompleteEvent(InterfaceEvent* pEvent, void* pParam);
void MissionGiveUpEvent(InterfaceEvent* pEvent, void* pParam);
void MissionGotoEvent(InterfaceEvent* pEvent, void* pParam);
void TrackAcceptEvent(InterfaceEvent* pEvent, void* pParam);
void TrackCompleteEvent(InterfaceEvent* pEvent, void* pParam);
void CBFrameMissionEvent(int nRow, char* szName, void* pParam);
void CBFrameTraceEvent(InterfaceEvent* pEvent, int nRow, char* szName, void* pParam);
