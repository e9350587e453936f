#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"
#include "TestStore.h"

class ServerWorld;

// The guild group (51) of the test server, its state in the store: three seeded guilds with
// figures of the world as members, the guild list of the player's country with the player's
// applications (at most five), creation with its name rules, the information with members,
// the notice, duties, leaving and kicking, the applicants (a created guild gets one at once)
// and their answers, and dissolving. Creating costs gold (the plain option) or diamonds (the
// grand one, a guild of level 2) from the role's purse. Real players share a guild: an
// application tells the guild's officers in the game, the answer reaches the applicant, and
// every member in the game hears what changes the guild (its information with each member's
// online state, a duty, being removed, the guild dissolved).
class GuildGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kFigureBase = 95000;     // member ids of the world's own figures
    static constexpr uint32_t kApplicantId = 95100;    // the applicant a new guild receives
    static constexpr uint32_t kContribution = 1200;    // sent as the player's contribution counter
    static constexpr int kApplyMax = 5;
    static constexpr int kNameMax = 13;
    static constexpr uint32_t kCreateGold = 500;      // creation option 0
    static constexpr uint32_t kCreateDiamonds = 20;   // creation option 1

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    void OnDisconnected(LineServer& line, const Session& session) override;

    // Records as the client reads them.
    static std::vector<uint8_t> MemberRecord(const TestStore::GuildMember& member, bool online);
    // The information as the viewer reads it: its duty, the members with the real players
    // of `online` (and the viewer) online; the world's figures take turns.
    static std::vector<uint8_t> Info(const TestStore::Guild& guild, const std::vector<TestStore::GuildMember>& members,
                                     uint32_t viewer, const std::vector<uint32_t>& online = {});
    // The role ids in the game.
    static std::vector<uint32_t> Online(ServerWorld& world);

private:
    using Out = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;
    // A packet for another role, sent when it is in the game (after the store's work).
    struct Note {
        uint32_t role;
        uint8_t group, cmd;
        std::vector<uint8_t> payload;
    };
    using Notes = std::vector<Note>;

    static void _deliver(ServerWorld& world, const Notes& notes);
    void _seed(TestStore& store);
    void _info(TestStore& store, uint32_t roleId, Out& out, const std::vector<uint32_t>& online);
    // The guild's information to every member in the game but `except`.
    void _tellMembers(TestStore& store, uint32_t guildId, uint32_t except, const std::vector<uint32_t>& online,
                      Notes& notes);
    void _list(TestStore& store, const TestStore::Role& role, Out& out);
    void _applicants(TestStore& store, uint32_t guildId, Out& out);
    Answer _request(TestStore& store, RolePurse& purse, const TestStore::Role& role,
                    const FakeGameServer::Request& request, const std::vector<uint32_t>& online, Out& out, Notes& notes);

    std::mutex m_mutex;  // one request at a time over the store's guild tables
    bool m_seeded = false;
};

// The guild's requests of the player group (50): skills learned with contribution up to the
// research institute, and the day's guild quests (two that take turns, ten a day), the
// quest flags 1 (taken today) and 2 (the current one). Asked before the quest group so a
// guild quest given up is its own.
class GuildPlayerGroup : public ProtocolGroup {
public:
    static constexpr uint16_t kQuests[2] = {801, 802};
    static constexpr int32_t kQuestResource = 20;  // guild resources a finished quest brings

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

private:
    struct Day {
        int taken = 0;
        int next = 0;      // index into kQuests
        bool held = false;
    };
    using Out = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;

    std::mutex m_mutex;
    std::map<uint32_t, Day> m_days;
};
