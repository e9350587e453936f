#pragma once
#include <cstdint>

#include "core/xnList.h"

class AmzDataManager;

// The equipment extension records (kind 2 of the synced records): star level, attached
// attributes, sockets and stones, absorb level. Each arriving record is attached to the item
// it names, so that the item's attributes follow it.
class EquipCenter {
public:
    static constexpr uint32_t kOfferAfterEnterMs = 9999;

    explicit EquipCenter(AmzDataManager* records);
    ~EquipCenter();
    EquipCenter(const EquipCenter&) = delete;
    EquipCenter& operator=(const EquipCenter&) = delete;

    // Runs every frame right after the item center's update, so that an item and its
    // extension arriving in one frame meet.
    void Update();

    int32_t nSpare = 0;
    xnList* pListEquip;        // stays empty: nothing makes equipment objects of their own
    AmzDataManager* pAmzData;  // not owned
};
