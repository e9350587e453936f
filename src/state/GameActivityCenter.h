#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

struct GameActivity;
struct xnList;

// Timed game activities: today's open list, the started list, activity notices for the HUD
// and the daily reward reminder. A packet listener of group 203, created by the player record
// in its dispatch place; it takes only its own commands of the group.
class GameActivityCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;
    // The server feeds notices without a bound; beyond this the oldest go.
    static constexpr int kMaxNotices = 32;
    static constexpr int kTeleportItem = 30009;
    static constexpr int kNearDistance = 1000;

    GameActivityCenter();
    ~GameActivityCenter() override;

    int PacketProcess(ZPacket* packet) override;

    void RequestForInfo();
    void RequestEnter(int index);
    void RequestEnterEx(int index);
    void RequestBossInfo();
    // Walks to the monster point of entry `index` of the boss table.
    void RequestFind(int index);
    // 203/17: walks to the NPC when near, else offers the teleport item or tips and walks.
    void GoToNpc(int npcId);
    // The reminder check of the HUD's per-frame update.
    void OpenActWarnMenu();

    xnList* pListOpen;         // GameActivity*, not owned
    uint32_t dwListStamp = 0;  // last list stamp received; 0 asks for a full list
    uint8_t byOpenChanged = 0;
    xnList* pListStarted;      // GameActivity*, not owned
    uint8_t byWarn = 0;        // today's sign-in is still open: remind once
    uint8_t byNoticeReady = 1;
    xnList* pListNotice;       // activity ids, first in first out

private:
    void _fillByCountry(xnList* list, const uint8_t* ids, size_t count);
    void _closeActivityWindows();
};
