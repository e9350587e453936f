/*
 * Carries requests from the connections of one listening server to the world's groups and sends
 * their answers back. A request normally runs _OnRequest, _Dispatch, _Answer in one go; when a
 * group or the answer delay defers work, a worker does the slow part and posts _Finish back to the
 * line's thread. While a connection has an entry in m_waiting, its further requests queue there,
 * and _Finish drains them in order. m_lock guards the session and waiting maps and is released
 * before the world or a group is called for an answer.
 */
#include "LineServer.h"

#include "ServerWorld.h"
#include "support/ConnectionDrops.h"

LineServer::LineServer(ServerWorld& world, int index, std::string name)
    : m_world(world), m_index(index), m_name(std::move(name)) {}

LineServer::~LineServer() { Stop(); }

bool LineServer::Listen(uint16_t port, const std::string& greeting, bool keepRequests) {
    // An earlier server is stopped before the reset destroys it, so its callbacks do not run into
    // the replacement.
    Stop();
    m_server.reset(new FakeGameServer(greeting));
    m_server->KeepRequests(keepRequests);
    m_server->SetOutputLimit(kUnreadLimit);
    m_server->OnOverflow([this](FakeGameServer&, int connection, size_t queued) {
        m_world.Log("line %d: connection %d dropped: it left %zu bytes of answers unread", m_index, connection,
                    queued);
    });
    // The callbacks are in place before Listen opens the port, so the first connection already
    // finds them.
    m_server->OnConnect([this](FakeGameServer&, int connection) { _OnConnect(connection); });
    m_server->OnRequest([this](FakeGameServer&, const FakeGameServer::Request& r) { _OnRequest(r); });
    OnConnectionDropped(*m_server, [this](int connection) { _OnDisconnect(connection); });
    return m_server->Listen(port);
}

// False when Listen has not made a server yet.
bool LineServer::Start() { return m_server && m_server->Start(); }

void LineServer::Stop() {
    if (m_server) m_server->Stop();
}

// A packet is recorded in the world after SendTo accepted it, so the record holds no packet that
// failed to go out.
bool LineServer::Send(const Session& session, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
    if (!m_server || !m_server->SendTo(session.connection, group, cmd, payload)) return false;
    m_world.Recorded(group, cmd, payload);
    return true;
}

// Makes the session at first use. The reference outlives the lock because a std::map entry keeps
// its address while others come and go; it ends when _OnDisconnect erases it.
Session& LineServer::_SessionOf(int connection) {
    std::lock_guard<std::mutex> lock(m_lock);
    Session& s = m_sessions[connection];
    s.connection = connection;
    return s;
}

void LineServer::_OnConnect(int connection) {
    m_world.Log("line %d: connection %d", m_index, connection);
    m_world.Connected(*this, _SessionOf(connection));
}

void LineServer::_OnDisconnect(int connection) {
    // A copy is taken so that the world hears of the closing after the entry is erased and the
    // lock released. Connections that never entered a role are not reported.
    Session gone;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_waiting.erase(connection);
        auto it = m_sessions.find(connection);
        if (it == m_sessions.end()) return;
        gone = it->second;
        m_sessions.erase(it);
    }
    m_world.Log("line %d: connection %d closed", m_index, connection);
    if (gone.roleId) m_world.Disconnected(*this, gone);
}

void LineServer::Defer(Session& session, std::function<Finish()> work) {
    const int connection = session.connection;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Set before the work is posted, so a request arriving right after it is queued instead of
        // overtaking it.
        m_waiting[connection].deferred = true;
    }
    FakeGameServer* server = m_server.get();
    const bool posted = m_world.Workers().Post([this, server, connection, work] {
        // The worker gets the connection number, not the session, since the session may be erased
        // before the work is done; _Finish looks it up again.
        Finish finish = work();
        server->Post([this, connection, finish] { _Finish(connection, finish); });
    });
    if (!posted) m_world.Log("line %d: connection %d: the world is stopping, request dropped", m_index, connection);
}

void LineServer::_Finish(int connection, const Finish& finish) {
    Session* session = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_sessions.find(connection);
        if (it == m_sessions.end()) return;  // closed meanwhile: nobody to answer
        session = &it->second;
        // The entry itself stays, so requests arriving during the answer still line up behind the
        // waiting ones.
        m_waiting[connection].deferred = false;
    }
    if (finish) finish(*session);
    // Sessions and waits change only on this thread, so the entries stay while it answers.
    for (;;) {
        // One request is taken per round and dispatched without the lock, because _Dispatch may
        // call Defer, which locks the same mutex. If it does, deferred is set again, the loop
        // ends, and the next _Finish carries on with the rest.
        FakeGameServer::Request next;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_waiting.find(connection);
            if (it == m_waiting.end() || it->second.deferred) return;
            if (it->second.requests.empty()) {
                m_waiting.erase(it);
                return;
            }
            next = std::move(it->second.requests.front());
            it->second.requests.pop_front();
        }
        _Dispatch(next);
    }
}

void LineServer::_OnRequest(const FakeGameServer::Request& r) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_waiting.find(r.connection);
        // An entry means queueing even when its queue is empty, for the deferred request is still
        // unanswered. With 64 waiting, the next one is logged and dropped.
        if (it != m_waiting.end()) {
            const bool room = it->second.requests.size() < kMaxWaiting;
            if (room) it->second.requests.push_back(r);
            if (!room)
                m_world.Log("line %d: connection %d: %u/%u dropped, %zu requests wait already", m_index, r.connection,
                            unsigned(r.group), unsigned(r.cmd), kMaxWaiting);
            return;
        }
    }
    _Dispatch(r);
}

void LineServer::_Dispatch(const FakeGameServer::Request& r) {
    m_world.Log("line %d: connection %d sent %u/%u (%zu bytes)", m_index, r.connection, unsigned(r.group),
                unsigned(r.cmd), r.payload.size());
    const int delay = m_world.AnswerDelayOf(r.group, r.cmd);
    if (delay > 0) {
        m_world.Log("line %d: connection %d: %u/%u answered in %d ms", m_index, r.connection, unsigned(r.group),
                    unsigned(r.cmd), delay);
        // The request is captured by value because the answer comes after this call has returned;
        // the wait runs on a worker, so other connections go on meanwhile.
        Defer(_SessionOf(r.connection), [this, delay, r]() -> Finish {
            m_world.Hold(delay);
            return [this, r](Session& session) { _Answer(session, r); };
        });
        return;
    }
    _Answer(_SessionOf(r.connection), r);
}

// An unknown or malformed request ends in a log line; this method sends the client nothing for it.
void LineServer::_Answer(Session& session, const FakeGameServer::Request& r) {
    switch (m_world.Dispatch(*this, session, r)) {
    case ProtocolGroup::Answer::Handled:
        break;
    case ProtocolGroup::Answer::Unknown:
        m_world.Log("line %d: %u/%u not answered here, dropped", m_index, unsigned(r.group), unsigned(r.cmd));
        break;
    case ProtocolGroup::Answer::Malformed:
        m_world.Log("line %d: malformed %u/%u (%zu bytes) dropped", m_index, unsigned(r.group), unsigned(r.cmd),
                    r.payload.size());
        break;
    }
}
