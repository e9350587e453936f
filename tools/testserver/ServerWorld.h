#pragma once
#include <cstdio>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"
#include "RoleRoster.h"
#include "TestStore.h"
#include "WorkerPool.h"

class LineServer;
class MapGroup;

// The test server: the store, the lines of the client's own "Servercfg.ini" (gateways of
// area 0 and the game lines), each listening on 127.0.0.1, and the protocol groups that
// answer on them.
class ServerWorld {
public:
    struct LineInfo {
        int index = 0;
        std::string name;    // display name (GBK)
        uint16_t port = 0;   // as configured; 0 = a free port
    };

    ServerWorld();
    ~ServerWorld();
    ServerWorld(const ServerWorld&) = delete;
    ServerWorld& operator=(const ServerWorld&) = delete;

    TestStore& Store() { return m_store; }
    // The roles' gold and diamonds, shared by the groups that pay or charge.
    RolePurse& Purse() { return m_purse; }
    // The roles in the game now, where they stand and their connections.
    RoleRoster& Roster() { return m_roster; }
    // Where the lines' slow work runs (LineServer::Defer); running while the lines are.
    WorkerPool& Workers() { return m_workers; }
    static constexpr size_t kWorkers = 4;
    // The lines of "Servercfg.ini" under the resource root (the client's own reader);
    // false when it names no gateway.
    bool LoadLines();
    void AddLine(const LineInfo& line) { m_lines.push_back(line); }
    const std::vector<LineInfo>& Lines() const { return m_lines; }
    const LineInfo* FindLineInfo(int index) const;
    void AddGroup(std::unique_ptr<ProtocolGroup> group);
    // The groups of the account protocol and the rest of the world built so far. A map
    // group that does not tick moves only when a test steps it; it is returned for that.
    MapGroup* AddDefaultGroups(bool tickingMap = true);

    // Starts every line; freePorts listens on free ports instead of the configured ones.
    bool Start(const std::string& greeting, bool freePorts);
    void Stop();
    // Listening lines in order; the first gateway, none when not started.
    const std::vector<std::unique_ptr<LineServer>>& Servers() const { return m_servers; }
    LineServer* Gateway();
    LineServer* FindLine(int index);

    // Offers a request to the groups of its group number.
    ProtocolGroup::Answer Dispatch(LineServer& line, Session& session, const FakeGameServer::Request& request);
    void Connected(LineServer& line, Session& session);
    // Tells every group that the session's role entered the game.
    void Entered(LineServer& line, Session& session, const TestStore::Role& role);
    // The connection of an entered role closed: it leaves the roster, then the groups hear.
    void Disconnected(LineServer& line, const Session& session);

    // One line on stderr (never a password or token); thread-safe.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Off for a long run: the lines forget requests once answered (tests read them).
    void SetKeepRequests(bool keep) { m_keepRequests = keep; }
    // Stops logging (tests keep their output short).
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    // The log's lines go to the sink instead of stderr (a test reads them); set it before
    // the lines start.
    void SetLogSink(std::function<void(const std::string& line)> sink) { m_logSink = std::move(sink); }
    // Appends every packet the lines send from now on to the file, as {group u8, command u8,
    // payload length u16 little-endian, payload}: the fuzz targets' seeds are cut from a
    // journey's record. False when the file cannot be opened.
    bool RecordTraffic(const std::string& path);
    void Recorded(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload);
    // The level of the roles created from now on, as a keeper of the world sets it (1 at
    // first; 0 counts as 1).
    void SetNewRoleLevel(uint8_t level) { m_newRoleLevel = level ? level : 1; }
    uint8_t NewRoleLevel() const { return m_newRoleLevel; }
    // The world quiz runs now, as a keeper starts it: its activity is open to join (and
    // among the started ones) whatever the clock says.
    void SetQuizRunning(bool on) { m_quizRunning = on; }
    bool QuizRunning() const { return m_quizRunning; }
    // The betting machine stops on this cell (1 to 24) at every start, as a keeper rigs it;
    // 0 draws the cell.
    void SetBetCell(uint8_t cell) { m_betCell = cell; }
    uint8_t BetCell() const { return m_betCell; }
    // Monsters killed by a role in a team drop loot the team rolls for (TeamGroup::OnKill).
    void SetTeamLoot(bool on) { m_teamLoot = on; }
    bool TeamLoot() const { return m_teamLoot; }

    // A keeper's slow line: the answer to one request (group and command) is worked out ms
    // milliseconds after it came, and the connection's later requests wait behind it, as on a
    // slow line. Set before the lines start.
    struct AnswerDelay {
        uint8_t group = 0;
        uint8_t cmd = 0;
        int ms = 0;  // 0: none
    };
    static constexpr int kMaxAnswerDelayMs = 60000;
    // "GROUP/CMD:MS" with MS from 1 to kMaxAnswerDelayMs; false (out untouched) otherwise.
    static bool ParseAnswerDelay(const char* text, AnswerDelay* out);
    void SetAnswerDelay(const AnswerDelay& delay) { m_answerDelay = delay; }
    // The delay of a request's answer, 0 for every request but the chosen one.
    int AnswerDelayOf(uint8_t group, uint8_t cmd) const;
    // Waits ms milliseconds on a worker, or until the world stops.
    void Hold(int ms);

private:
    TestStore m_store;
    RolePurse m_purse;  // outlives the groups that hold it
    RoleRoster m_roster;
    std::vector<LineInfo> m_lines;
    std::vector<std::unique_ptr<ProtocolGroup>> m_groups;
    std::vector<std::unique_ptr<LineServer>> m_servers;
    WorkerPool m_workers{kWorkers};
    std::mutex m_logLock;
    std::function<void(const std::string&)> m_logSink;
    bool m_quiet = false;
    std::mutex m_trafficLock;
    std::FILE* m_traffic = nullptr;
    std::atomic<uint8_t> m_newRoleLevel{1};
    std::atomic<bool> m_quizRunning{false};
    std::atomic<bool> m_teamLoot{false};
    std::atomic<uint8_t> m_betCell{0};
    bool m_keepRequests = true;
    AnswerDelay m_answerDelay;
    std::mutex m_holdLock;
    std::condition_variable m_holdWake;
    bool m_stopping = false;
};
