#pragma once
#include <cstdint>

#include "net/PacketListener.h"

class ItemCenter;

// The player record: the signed-in role's own values, and the first packet listener of
// the player state. One instance, `pChar`, created by the first scene that needs it.
class UserData : public PacketListener {
public:
    UserData();
    ~UserData() override;

    int PacketProcess(ZPacket* packet) override;
    // Group 1 commands of the record: 6 (the role entered the game) and the kicks 14, 20, 26.
    bool AccountPacketProcess(ZPacket* packet);

    // Per-frame update (the platform payment poll) and once-a-second pass.
    void Update();
    void UpdateSec();
    // Drops the connection and goes back to a new login scene with the reconnect model off.
    void ReturnLogin();

    static constexpr int kPayPlatform = 10;
    static constexpr uint32_t kPayTimeoutMs = 40000;

    ItemCenter* itemCenter;   // items and the item mall's goods; owned

    uint32_t money = 0;       // gold
    uint8_t level = 1;
    uint32_t uin = 0;         // the role's player id (the role entered on reconnect)
    uint8_t job = 0;          // 0 none, 1 to 4
    uint8_t sex = 0;
    uint8_t country = 0;      // 1 or 2
    uint32_t homeID = 0;      // legion id, 0 = none
    uint32_t homeDuty = 0;
    char name[20] = {0};      // GBK, NUL-padded
    uint8_t vipLvl = 0;
    uint32_t enterTick = 0;   // tick when the server accepted the role, 0 before
    uint32_t vipPoints = 0;   // VIP progress towards the next level
    uint8_t noReconnect = 1;
    uint32_t payWaitTick = 0;  // when a pending payment was first seen, 0 = none  // 1 = a drop is not answered by an automatic reconnect
};

extern UserData* pChar;
