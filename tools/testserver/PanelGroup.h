#pragma once
#include <cstdint>

#include "ProtocolGroup.h"

class ItemGroup;
class MapGroup;

// The control panel's requests of the player group (50) that act on the role in its world:
// the death window's revive (40: 1 on the spot for one of the bag's revive crosses, refused
// without one; 0 back where the role came onto the map), the quick potion (62: one of the
// bag's quick potions used, its worth of life back) and the auto-play window's potion
// purchase (77, bought as the shops sell it).
// Every other command of group 50 is left to the groups after it.
class PanelGroup : public ProtocolGroup {
public:
    PanelGroup(MapGroup& map, ItemGroup& items) : m_map(map), m_items(items) {}
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

private:
    MapGroup& m_map;
    ItemGroup& m_items;
};
