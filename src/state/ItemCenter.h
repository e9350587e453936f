#pragma once

#include <cstdint>

#include "core/xnList.h"
#include "net/PacketListener.h"

class AmzDataManager;

// The player's items and the item mall's goods as the server last sent them. A packet
// listener of group 53 right after the synced records, whose kind-1 records are the items.
class ItemCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 53;

    explicit ItemCenter(AmzDataManager* records = nullptr);
    ~ItemCenter() override;

    int PacketProcess(ZPacket* packet) override;

    // Replaces the mall goods from a payload: a 32-bit count, then count records of 21 bytes.
    // Only whole records inside the payload are taken.
    void SetMallGoods(const unsigned char* payload, int length);
    // Appends the goods of one mall page to out.
    void GetMallItemByType(xnList* out, unsigned char page) const;

    AmzDataManager* pAmzData;  // not owned
    xnList* mallGoods;  // of MallGoods*, owned
};
