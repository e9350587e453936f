#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "ProtocolGroup.h"

class RoleRoster;

// The world's broadcasts, as a keeper starts them: every few seconds of the server's clock
// each role in the game hears a war message (the rising lines, announcement kind 7) and then
// a system notice (the scrolling banner, kind 1). The first comes one period after the first
// entry. It answers no request of the chat group.
class BroadcastGroup : public ProtocolGroup {
public:
    static constexpr int kMaxSeconds = 3600;
    static constexpr uint8_t kNoticeKind = 1;
    static constexpr uint8_t kWarKind = 7;
    static const char kNotice[];
    static const char kWar[];

    BroadcastGroup(RoleRoster& roster, int seconds);
    ~BroadcastGroup() override;

    // The period of a keeper's option: whole seconds, 1 to kMaxSeconds.
    static bool ParseSeconds(const char* text, int* seconds);

    uint8_t Group() const override;
    Answer OnRequest(LineServer&, Session&, const FakeGameServer::Request&) override { return Answer::Unknown; }
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    void OnStop() override;

private:
    void _run();

    RoleRoster& m_roster;
    const int m_seconds;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
