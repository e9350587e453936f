/*
 * Builds the test server's world from configured lines and protocol groups, runs it and takes it
 * down again. LoadLines and AddGroup (or AddDefaultGroups) fill the two lists that Start and the
 * event methods work from, so they come before Start. Connects, entries, requests and disconnects
 * are passed to the groups in the order these were added, which makes that order part of the
 * behaviour. The groups share one purse, kept in the store, and reach each other through
 * references and callbacks set while they are built. Stop undoes Start in a fixed order, and
 * separate locks guard the held answers, the traffic file and the log.
 */
#include "ServerWorld.h"

#include <chrono>
#include <cstdio>

#include "AccountGroup.h"
#include "ActivityGroup.h"
#include "FortGroup.h"
#include "GuildGroup.h"
#include "FriendGroup.h"
#include "RelationGroup.h"
#include "RankGroup.h"
#include "ChatGroup.h"
#include "CopyGroup.h"
#include "ItemGroup.h"
#include "PayGroup.h"
#include "StoreGroup.h"
#include "MarketGroup.h"
#include "PetGroup.h"
#include "QuestGroup.h"
#include "TeamGroup.h"
#include "CharacterGroup.h"
#include "PlayerGroup.h"
#include "RoleGroup.h"
#include "LineServer.h"
#include "LinkGroup.h"
#include "MailGroup.h"
#include "MentoringGroup.h"
#include "MapGroup.h"
#include "OptionNumber.h"
#include "LifeSkillGroup.h"
#include "PanelGroup.h"
#include "RewardGroup.h"
#include "core/xnList.h"
#include "login/ServerLineCfg.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"

// The purse only keeps the store's address here and reads nothing from it yet.
ServerWorld::ServerWorld() : m_purse(&m_store) {}

// Lines and workers end first, then the empty path closes the traffic file.
ServerWorld::~ServerWorld() {
    Stop();
    RecordTraffic("");
}

// Returns whether a gateway was added. Integer division tells the kinds apart: index 7 gives 7 /
// 100 = 0, a gateway, while 101 gives 1, a game line. An index already in the list is passed over.
bool ServerWorld::LoadLines() {
    ServerLineCfg lines;
    lines.LoadFile();
    bool gateway = false;
    for (int i = 0; lines.pList && i < lines.pList->nCount; ++i) {
        const ServerLineObj* line = static_cast<const ServerLineObj*>(lines.pList->pItems[i]);
        // Past this check the cast to uint16_t below loses nothing; 65536 would otherwise turn
        // into 0, which Start uses to ask for a free port.
        if (line->port <= 0 || line->port > 65535) {
            Log("lines: line %d has no usable port, skipped", line->index);
            continue;
        }
        if (FindLineInfo(line->index)) continue;  // the client takes the first of an index too
        LineInfo info;
        info.index = line->index;
        // A std::string must not be built from a null pointer, so a nameless line gets an empty
        // name.
        info.name = line->name ? line->name : "";
        info.port = uint16_t(line->port);
        m_lines.push_back(info);
        if (line->index / 100 == 0) gateway = true;
    }
    return gateway;
}

const ServerWorld::LineInfo* ServerWorld::FindLineInfo(int index) const {
    for (const LineInfo& line : m_lines)
        if (line.index == index) return &line;
    return nullptr;
}

// The world owns the group from here on. Its place in the list decides when it is offered a
// request that another group of the same number could answer.
void ServerWorld::AddGroup(std::unique_ptr<ProtocolGroup> group) { m_groups.push_back(std::move(group)); }

// The raw pointers below stay usable after the hand-over because m_groups keeps the objects; the
// returned map group is likewise borrowed, not to be deleted by the caller.
MapGroup* ServerWorld::AddDefaultGroups(bool tickingMap) {
    AddGroup(std::unique_ptr<ProtocolGroup>(new AccountGroup()));
    AddGroup(std::unique_ptr<ProtocolGroup>(new RoleGroup()));
    PlayerGroup* player = new PlayerGroup(m_purse);
    AddGroup(std::unique_ptr<ProtocolGroup>(player));
    CharacterGroup* character = new CharacterGroup();
    AddGroup(std::unique_ptr<ProtocolGroup>(character));
    MapGroup* map = new MapGroup(tickingMap);
    AddGroup(std::unique_ptr<ProtocolGroup>(map));
    AddGroup(std::unique_ptr<ProtocolGroup>(new MapGateGroup(*map)));
    AddGroup(std::unique_ptr<ProtocolGroup>(new GuildPlayerGroup()));
    QuestGroup* quests = new QuestGroup(m_purse);
    AddGroup(std::unique_ptr<ProtocolGroup>(quests));
    // Made early because the item callbacks and the fortress group need it, but added only near
    // the end, so its entry and disconnect hooks run after those of the groups added in between.
    CopyGroup* copies = new CopyGroup(*map, m_purse);
    ItemGroup* items = new ItemGroup(m_purse, m_store);
    AddGroup(std::unique_ptr<ProtocolGroup>(new PanelGroup(*map, *items)));
    items->SetHealer([map](Session& session, int amount) { return map->Heal(session, amount); });
    character->SetItems(items);
    player->SetWornLookup([items](uint32_t role, int32_t* out) { items->WornAttributes(role, out); });
    items->SetWearObserver([player](LineServer& line, const Session& session) { player->OnWorn(line, session); });
    ChatGroup* chat = new ChatGroup(*items);
    AddGroup(std::unique_ptr<ProtocolGroup>(chat));
    items->SetUseObserver([copies](LineServer& line, const Session& session, int32_t base) { copies->OnUse(line, session, base); });
    AddGroup(std::unique_ptr<ProtocolGroup>(items));
    AddGroup(std::unique_ptr<ProtocolGroup>(new LifeSkillGroup(*items, m_purse, ItemCenter::kGroup)));
    AddGroup(std::unique_ptr<ProtocolGroup>(new LifeSkillGroup(*items, m_purse, PlayerPacket::kGroup)));

    AddGroup(std::unique_ptr<ProtocolGroup>(new MarketGroup(*items)));
    StoreGroup* store = new StoreGroup(*items, m_purse);
    AddGroup(std::unique_ptr<ProtocolGroup>(store));
    AddGroup(std::unique_ptr<ProtocolGroup>(new PayGroup(*store)));
    AddGroup(std::unique_ptr<ProtocolGroup>(new NpcWindowGroup()));
    // One object holds the reward state of all three protocol groups; the two added after it only
    // forward to it by reference.
    RewardGroup* rewards = new RewardGroup(m_purse, *store, *items);
    AddGroup(std::unique_ptr<ProtocolGroup>(rewards));
    AddGroup(std::unique_ptr<ProtocolGroup>(new RewardPlayerGroup(*rewards)));
    AddGroup(std::unique_ptr<ProtocolGroup>(new RewardAchievementGroup(*rewards)));
    store->SetCreditObserver([rewards](LineServer& line, Session& session) { rewards->OnCredit(line, session); });
    // After the rewards: the client decides the entry's reminder when the started activities
    // come, from the day and the sign-in flag, which must be today's by then (the entry's
    // flag list has just replaced the flags of any earlier entry).
    AddGroup(std::unique_ptr<ProtocolGroup>(new ActivityGroup()));
    AddGroup(std::unique_ptr<ProtocolGroup>(new ActivityNewsGroup()));
    FortGroup* fort = new FortGroup(*items, m_purse, *quests, *copies);
    // The fortress group takes the copies in its constructor, so the way back can only be tied
    // once both exist.
    copies->SetWinObserver([fort](LineServer& line, const Session& session, uint16_t copy) { fort->StageWon(line, session, copy); });
    AddGroup(std::unique_ptr<ProtocolGroup>(fort));
    AddGroup(std::unique_ptr<ProtocolGroup>(new FortOpenGroup(*fort)));
    // After the fortress group: the rest of group 52 is the friends'.
    FriendGroup* friends = new FriendGroup(m_roster);
    AddGroup(std::unique_ptr<ProtocolGroup>(friends));
    AddGroup(std::unique_ptr<ProtocolGroup>(new MentoringGroup(*friends)));
    TeamGroup* team = new TeamGroup(items, &m_purse);
    // One kill is handed to four groups in this order. The callback captures the team group, so it
    // is set only after that group is made.
    map->SetKillObserver([quests, copies, items, team](LineServer& line, const Session& session, uint16_t type) {
        quests->OnKill(line, session, type);
        copies->OnKill(line, session, type);
        items->OnKill(line, session);
        team->OnKill(line, session);
    });
    AddGroup(std::unique_ptr<ProtocolGroup>(new RelationGroup(team, &m_purse)));
    AddGroup(std::unique_ptr<ProtocolGroup>(new GuildGroup()));
    AddGroup(std::unique_ptr<ProtocolGroup>(new RankGroup()));
    // Before the team group: the stored mails are the mail group's, the welcome mail the team's.
    AddGroup(std::unique_ptr<ProtocolGroup>(new MailGroup(*friends, *items, m_purse)));
    AddGroup(std::unique_ptr<ProtocolGroup>(new MailItemGroup()));
    AddGroup(std::unique_ptr<ProtocolGroup>(team));
    // Chat and copies were built before the team group, hence a lookup set afterwards instead of a
    // constructor argument.
    chat->SetTeamLookup([team](uint32_t roleId) { return team->TeamOf(roleId); });
    copies->SetTeamLookup([team](uint32_t roleId) { return team->TeamOf(roleId); });
    AddGroup(std::unique_ptr<ProtocolGroup>(copies));
    AddGroup(std::unique_ptr<ProtocolGroup>(new PetGroup()));
    AddGroup(std::unique_ptr<ProtocolGroup>(new LinkGroup()));
    return map;
}

// The roster comes first, so a group's OnEntered already finds the role there.
void ServerWorld::Entered(LineServer& line, Session& session, const TestStore::Role& role) {
    m_roster.Enter(line, session, role);
    for (auto& group : m_groups) group->OnEntered(line, session, role);
}

// The role has left the roster before the groups hear of it, so they must take what they need from
// the session. They are told even when the connection played no role.
void ServerWorld::Disconnected(LineServer& line, const Session& session) {
    m_roster.Leave(line, session.connection);
    for (auto& group : m_groups) group->OnDisconnected(line, session);
}

// False means a line failed to listen or start, or that there is no gateway. In the last case the
// game lines are running all the same, until Stop.
bool ServerWorld::Start(const std::string& greeting, bool freePorts) {
    {
        std::lock_guard<std::mutex> lock(m_holdLock);
        // After an earlier Stop the flag is still set, and Hold would return at once.
        m_stopping = false;
    }
    m_workers.Start();
    // Game lines first: a gateway's greeting lists them.
    std::vector<LineInfo> order;
    for (const LineInfo& info : m_lines)
        if (info.index / 100 != 0) order.push_back(info);
    for (const LineInfo& info : m_lines)
        if (info.index / 100 == 0) order.push_back(info);
    std::vector<std::unique_ptr<LineServer>> lines;
    for (const LineInfo& info : order) {
        std::unique_ptr<LineServer> server(new LineServer(*this, info.index, info.name));
        if (!server->Listen(freePorts ? 0 : info.port, greeting, m_keepRequests)) {
            Log("line %d: cannot listen on 127.0.0.1:%u", info.index, unsigned(info.port));
            // The lines opened so far are still in the local list, not in m_servers, and are
            // destroyed with it on return; Stop ends the workers.
            Stop();
            return false;
        }
        Log("line %d: listening on 127.0.0.1:%u", info.index, unsigned(server->Port()));
        lines.push_back(std::move(server));
    }
    // Every line's thread reads the list (a gateway's greeting names the game lines): it is
    // whole before the first of them runs and does not change while they do.
    m_servers = std::move(lines);
    for (auto& server : m_servers)
        if (!server->Start()) {
            Log("line %d: cannot start", server->Index());
            // Stop reaches every line in the list, including those whose Start was not called yet.
            Stop();
            return false;
        }
    return Gateway() != nullptr;
}

// Runs again from the destructor after an explicit call or a failed Start, so the groups' OnStop
// must bear being called more than once.
void ServerWorld::Stop() {
    for (auto& server : m_servers) server->Stop();
    {
        std::lock_guard<std::mutex> lock(m_holdLock);
        // Set under the lock, so that Hold cannot check the flag, miss the wake-up and then sleep
        // its full time.
        m_stopping = true;
    }
    m_holdWake.notify_all();  // a held answer would keep its worker, and so the stop, waiting
    // What the workers still do answers through stopped lines: it goes nowhere.
    m_workers.Stop();
    // Groups that send on their own stop before the lines they send on go away.
    for (auto& group : m_groups) group->OnStop();
    m_roster.Clear();  // its entries point at the lines
    m_servers.clear();
}

LineServer* ServerWorld::Gateway() {
    for (auto& server : m_servers)
        if (server->IsGateway()) return server.get();
    return nullptr;
}

// The pointer is good until Stop clears the lines; null when no line has the index.
LineServer* ServerWorld::FindLine(int index) {
    for (auto& server : m_servers)
        if (server->Index() == index) return server.get();
    return nullptr;
}

// Several groups may share a number: the first that answers anything but Unknown ends the search.
// A group 52 request thus reaches the friends only when the fortress groups before them leave it.
ProtocolGroup::Answer ServerWorld::Dispatch(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    for (auto& group : m_groups) {
        if (group->Group() != r.group) continue;
        const ProtocolGroup::Answer answer = group->OnRequest(line, session, r);
        if (answer != ProtocolGroup::Answer::Unknown) return answer;
    }
    return ProtocolGroup::Answer::Unknown;
}

void ServerWorld::Connected(LineServer& line, Session& session) {
    for (auto& group : m_groups) group->OnConnect(line, session);
}

// Opens for appending, so earlier records stay. The old file is closed first: when the new one
// cannot be opened, the result is false and recording is off.
bool ServerWorld::RecordTraffic(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_trafficLock);
    if (m_traffic) std::fclose(m_traffic);
    m_traffic = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    return path.empty() || m_traffic;
}

void ServerWorld::Recorded(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    std::lock_guard<std::mutex> lock(m_trafficLock);
    // The length field has two bytes, so a longer payload is left out whole instead of being
    // written with a wrong length.
    if (!m_traffic || payload.size() > 0xffff) return;
    // Length goes low byte first: 300 bytes are written as 44, 1 (44 + 1 * 256).
    const uint8_t head[4] = {group, cmd, uint8_t(payload.size()), uint8_t(payload.size() >> 8)};
    std::fwrite(head, 1, sizeof head, m_traffic);
    if (!payload.empty()) std::fwrite(payload.data(), 1, payload.size(), m_traffic);
    // Flushed per record, so the file can be read while the server runs.
    std::fflush(m_traffic);
}

// Text beyond 511 characters is cut. The sink runs under the log lock, so it must not call Log
// itself.
void ServerWorld::Log(const char* format, ...) {
    if (m_quiet) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(m_logLock);
    if (m_logSink)
        m_logSink(text);
    else
        std::fprintf(stderr, "testserver: %s\n", text);
}

// Reads "group/cmd:ms", so "50/4:1" gives group 50, command 4, 1 ms. The least delay is 1 because
// 0 means no delay in AnswerDelayOf. On failure the output is left as it was.
bool ServerWorld::ParseAnswerDelay(const char* text, AnswerDelay* out) {
    long group = 0, cmd = 0, ms = 0;
    const char* at = text;
    if (!ReadOptionNumber(at, 0, 255, group, '/', &at) || !ReadOptionNumber(at, 0, 255, cmd, ':', &at) ||
        !ReadOptionNumber(at, 1, kMaxAnswerDelayMs, ms))
        return false;
    out->group = uint8_t(group);
    out->cmd = uint8_t(cmd);
    out->ms = int(ms);
    return true;
}

int ServerWorld::AnswerDelayOf(uint8_t group, uint8_t cmd) const {
    return m_answerDelay.ms > 0 && m_answerDelay.group == group && m_answerDelay.cmd == cmd ? m_answerDelay.ms : 0;
}

// Waiting releases the lock, so several workers can hold answers at once. Returns early, or
// immediately, when the world is stopping.
void ServerWorld::Hold(int ms) {
    std::unique_lock<std::mutex> lock(m_holdLock);
    m_holdWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}
