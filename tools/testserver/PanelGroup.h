#pragma once
#include <cstdint>

#include "ProtocolGroup.h"

class MapGroup;

// The control panel's requests of the player group (50) that act on the role in its world:
// the death window's revive (40: 1 on the spot, 0 back where the role came onto the map)
// and the quick potion (62: the role's life back by the potion's worth). Every other
// command of group 50 is left to the groups after it.
class PanelGroup : public ProtocolGroup {
public:
    static constexpr int kPotionHeal = 500;

    explicit PanelGroup(MapGroup& map) : m_map(map) {}
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

private:
    MapGroup& m_map;
};
