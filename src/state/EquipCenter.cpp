#include "state/EquipCenter.h"

EquipCenter::EquipCenter(AmzDataManager* records) : pAmzData(records) {}

EquipCenter::~EquipCenter() = default;
