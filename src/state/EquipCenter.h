#pragma once

class AmzDataManager;

// The equipment extension records (kind 2 of the synced records): star level, attached
// attributes, sockets and stones, absorb level of each piece of equipment.
class EquipCenter {
public:
    explicit EquipCenter(AmzDataManager* records);
    ~EquipCenter();
    EquipCenter(const EquipCenter&) = delete;
    EquipCenter& operator=(const EquipCenter&) = delete;

    AmzDataManager* pAmzData;  // not owned
};
