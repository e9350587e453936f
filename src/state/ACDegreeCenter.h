#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

struct xnList;

// One daily task's progress, 3 bytes on the wire.
struct ACDegreeData {
    uint8_t byVariant;  // index into the task's variants
    uint8_t byCount;    // progress
    uint8_t byDone;     // nonzero once complete
};

// A degree list (203/7) as it came: the count the server named, the claimed level, the
// entry index of a single-entry update and the entries that lay whole in the payload.
struct KVRACTIVITY_S_SEND_ACDEGREE_Data {
    int32_t nCount;               // 1 = a single-entry update
    uint8_t byLevel;
    uint8_t byIndex;              // read only when nCount is 1
    int32_t nFit;                 // whole entries at pEntries
    const ACDegreeData* pEntries;
};

// The daily activity degree: each daily task's progress, the reward level claimed, and the
// server's list of living activity bosses for the boss window. A packet listener of group
// 203, created by the player record in its dispatch place; it takes only its own commands.
class ACDegreeCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;
    enum Cmd : uint8_t {
        CMD_DEGREE = 7,   // count i32, claimed level u8, entry index u8, entries
        CMD_LEVEL = 8,    // claimed level u8
        CMD_AWARD = 9,    // client, no data: claim the next reward
        CMD_BOSSES = 19,  // count i32, boss ids u16
    };
    static constexpr size_t kDegreeHead = 6;
    static constexpr size_t kEntrySize = 3;
    // The server feeds boss ids without a bound; beyond this the oldest go.
    static constexpr int kMaxBosses = 64;

    ACDegreeCenter();
    ~ACDegreeCenter() override;

    int PacketProcess(ZPacket* packet) override;

    void SetVal(KVRACTIVITY_S_SEND_ACDEGREE_Data* data);
    void SetVal(unsigned char level);
    // The window's claim button: 203/9 when a reward above the claimed level is reached,
    // else the tip "没有奖励可以领取". 1 when sent.
    int RequestForAward();
    // Points of the done tasks of the table's task list.
    int GetPoints() const;

    xnList* pList;        // owned ACDegreeData, entry i = task i of the table
    uint8_t byLevel = 0;  // highest reward level claimed, 0 to 4
    uint8_t byChanged = 0;

private:
    void _clear();
};
