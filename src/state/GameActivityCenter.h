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
    // The group's commands; the test server builds the answers with the same layouts.
    enum Cmd : uint8_t {
        CMD_ASK_LIST = 10,      // client: list stamp i32
        CMD_ENTER = 11,         // client: activity id i32
        CMD_OPEN_LIST = 12,     // changed u8, stamp i32, count i32, ids u16
        CMD_WHEEL = 16,
        CMD_GO_NPC = 17,        // npc id i32
        CMD_ASK_BOSSES = 18,    // client: no payload
        CMD_TELEPORT_NPC = 24,  // client: npc id i32
        CMD_STARTED = 27,       // count i32, ids u16
        CMD_NOTICE = 28,        // activity id u16
        CMD_GUILD_INFO = 29,
        CMD_GUILD_QUEST = 30,
        CMD_ASK_COPY = 31,      // copy id u16, gold i32
        CMD_ENTER_COPY = 32,    // client: copy id u16
    };
    // Reminder kinds of byWarn.
    enum Warn : uint8_t { WARN_NONE = 0, WARN_SIGN = 1, WARN_INVITE = 2 };
    static constexpr size_t kListHead = 9;   // CMD_OPEN_LIST: changed u8, stamp u32, count i32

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
    uint8_t byWarn = 0;        // Warn: the reminder to show once
    uint8_t byNoticeReady = 1;
    xnList* pListNotice;       // activity ids, first in first out

private:
    void _fillByCountry(xnList* list, const uint8_t* ids, size_t count);
    void _closeActivityWindows();
};
