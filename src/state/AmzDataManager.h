#pragma once
#include <cstddef>
#include <cstdint>

#include "core/xnList.h"
#include "net/PacketListener.h"

// One synced record: a kind, the server's id and a fixed number of 32-bit values.
class AmzDataBase {
public:
    enum State : uint8_t {
        STATE_SEEN = 0,
        STATE_CHANGED = 1,
        STATE_REMOVED = 2,   // removed by the server
        STATE_RELEASED = 3,  // released by its owner, freed at the next update
        STATE_NEW = 4,       // waiting for its owner
    };

    AmzDataBase(unsigned char valueCount, unsigned char kind, int id);
    virtual ~AmzDataBase();
    AmzDataBase(const AmzDataBase&) = delete;
    AmzDataBase& operator=(const AmzDataBase&) = delete;

    // 0 for an index at or above the value count.
    int GetVal(unsigned char index) const;
    int operator[](unsigned char index) const { return GetVal(index); }
    // An index at or above the value count is ignored.
    void SetVal(unsigned char index, int value);

    uint8_t byKind;
    uint8_t byValCnt;
    uint8_t byState;
    int32_t nID;
    int32_t* pVals;  // byValCnt values, owned
};

// The server's generic records of the player (group 200): kind 1 items, kind 2 equipment
// extensions, kind 0 unread. New records wait in the new list until their owner pops them.
class AmzDataManager : public PacketListener {
public:
    static constexpr uint8_t kGroup = 200;
    static constexpr uint8_t kKinds = 3;
    enum Cmd : uint8_t {
        CMD_RECORD = 0,   // kind u8, id i32, byte length L i32, L / 4 values
        CMD_VALUES = 1,   // kind u8, id i32, n u8, n x {index u8, value i32}
        CMD_REMOVED = 2,  // kind u8, id i32
    };
    static constexpr size_t kRecordHead = 9;
    static constexpr size_t kValuesHead = 6;
    static constexpr size_t kValuePair = 5;
    static constexpr size_t kRemovedSize = 5;

    AmzDataManager();
    ~AmzDataManager() override;

    int PacketProcess(ZPacket* packet) override;

    AmzDataBase* GetAmzData(unsigned char kind, int id);
    AmzDataBase* AddAmzData(unsigned char valueCount, unsigned char kind, int id);
    bool RemoveAmzData(unsigned char kind, int id, bool release);
    AmzDataBase* PopAmzData(unsigned char kind);
    // Frees the records their owners released.
    void Update();
    // A record in no list, values copied from count little-endian int32; the caller owns it.
    static AmzDataBase* CreateAmzData(unsigned char valueCount, unsigned char kind, const char* source);
    int GetNewMID(unsigned char kind);
    void ClearData();

    xnList* pListNew;            // waiting for their owner, oldest first; not owning
    xnList* pListKind[kKinds];   // live records by kind, arrival order; owning
    xnList* pListRemoved;        // removed (state 2) or released (state 3); owning
};
