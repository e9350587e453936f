#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

struct xnList;

// One achievement as the server reports it, 17 bytes on the wire.
struct ClientAchievement {
    int32_t nID;      // AchievementCfg id
    int32_t nCount;   // progress
    uint8_t byDone;   // nonzero when complete
    int32_t nFloor;
    int32_t nGroup;
};

// The player's achievements: the reported records, the points the completed ones are worth,
// the ids just completed for the completion popup, and which point rewards are reached. A
// packet listener of group 203, created by the player record in its dispatch place.
class CAchievementCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;
    enum Cmd : uint8_t {
        CMD_LIST = 20,      // count i32, records
        CMD_ONE = 21,       // one record
        CMD_COMPLETED = 22, // achievement id i32
        CMD_GIFT = 23,      // client: reward index i32
    };
    static constexpr size_t kRecordSize = 17;
    // Server-fed lists without a bound of their own; beyond these the oldest go.
    static constexpr int kMaxRecords = 4096;
    static constexpr int kMaxCompleted = 32;

    CAchievementCenter();
    ~CAchievementCenter() override;

    int PacketProcess(ZPacket* packet) override;

    // Overwrites the held record of the same id, or appends a copy.
    void UpdateObj(ClientAchievement* record);
    ClientAchievement* GetObj(int id);
    // Recomputes the points and the count of the completed achievements the table knows.
    void SetPoint();
    // 1 when reward n (0-based) is reached.
    int CheckAward(int n);
    // 203/23 for a reward of the table; 1 when sent.
    int RequestForGift(int n);
    // A return to login or a reconnection: everything goes.
    void ClearList();

    xnList* pList;           // owned ClientAchievement
    xnList* pListCompleted;  // achievement ids, first in first out
    uint8_t byReset = 0;
    int32_t nPoint = 0;
    int32_t nCompleted = 0;

private:
    void _add(const ClientAchievement& record);
};
