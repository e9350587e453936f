#pragma once
#include <cstdint>
#include <vector>

#include "TestStore.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "support/FakeGameServer.h"

class LineServer;
struct Session;

// The payload of a built packet, without its head: what a group answers with.
inline std::vector<uint8_t> payloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

// The answers of one packet group (one file each). Several groups may serve one group
// number: a request goes to each in turn until one takes it.
class ProtocolGroup {
public:
    enum class Answer { Handled, Unknown, Malformed };

    virtual ~ProtocolGroup() = default;
    virtual uint8_t Group() const = 0;
    // A client connected to the line and greeted it.
    virtual void OnConnect(LineServer&, Session&) {}
    // Unknown: not this group's command (the next group is asked). Malformed: the request
    // is logged and dropped.
    virtual Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) = 0;
    // The session's role entered the game (after the acceptance was sent).
    virtual void OnEntered(LineServer&, Session&, const TestStore::Role&) {}
    // The connection of an entered role closed (it has already left the world's roster).
    virtual void OnDisconnected(LineServer&, const Session&) {}
    // The lines are stopping: nothing may be sent on them from now on.
    virtual void OnStop() {}
};
