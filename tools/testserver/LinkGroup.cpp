/*
 * Answers the link probe with an empty packet of the same group and command, whatever the request
 * carried; other commands are Unknown.
 */
#include "LinkGroup.h"

#include "LineServer.h"
#include "state/UserData.h"

uint8_t LinkGroup::Group() const { return UserData::kGroup; }

ProtocolGroup::Answer LinkGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != UserData::kLinkProbeCmd) return Answer::Unknown;
    line.Send(session, UserData::kGroup, UserData::kLinkProbeCmd, {});
    return Answer::Handled;
}
