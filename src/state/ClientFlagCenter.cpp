/*
 * Read access to the counter stores, which the getters leave unchanged: asking for an id the
 * server has not reported gives 0 and adds no entry.
 */
#include "state/ClientFlagCenter.h"

namespace {

template <class Map>
typename Map::mapped_type lookup(const Map& map, uint16_t key) {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type(0) : it->second;
}

} // namespace

ClientFlagCenter::ClientFlagCenter() = default;

ClientFlagCenter::~ClientFlagCenter() = default;

int ClientFlagCenter::GetFlag(unsigned short id) const { return lookup(mapFlag, id); }

uint8_t ClientFlagCenter::GetCPlimitF(unsigned short id) const { return lookup(mapCPLimit, id); }

// The range test guards the fixed array: 31 is the last valid index, and 32 or more gives 0.
uint8_t ClientFlagCenter::GetSLimitF(unsigned short index) const { return index < kSwitchCount ? bySLimit[index] : 0; }

uint8_t ClientFlagCenter::GetQLineStep(unsigned short line) const { return lookup(mapQLineStep, line); }

uint8_t ClientFlagCenter::GetQDayTime(unsigned short quest) const { return lookup(mapQDayTime, quest); }
