#pragma once
#include <cstdint>

#include "ProtocolGroup.h"

// The link probe of the player group (50/79): a client that heard nothing but map packets
// for a while asks whether the line is still there; the answer is the probe echoed.
class LinkGroup : public ProtocolGroup {
public:
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
};
