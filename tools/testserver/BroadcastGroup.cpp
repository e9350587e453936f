/*
 * Sends two fixed announcements to every role in the roster, once per period, from a single
 * background thread. The first entry starts the thread, OnStop ends it, and m_lock guards the stop
 * flag that both sides watch.
 */
#include "BroadcastGroup.h"

#include <chrono>

#include "ChatGroup.h"
#include "OptionNumber.h"
#include "RoleRoster.h"
#include "state/ChatPacket.h"

namespace CP = ChatPacket;

// "系统公告：雾泽村的集市每逢周末开放，欢迎各位前来交易。"
const char BroadcastGroup::kNotice[] =
    "\xcf\xb5\xcd\xb3\xb9\xab\xb8\xe6\xa3\xba\xce\xed\xd4\xf3\xb4\xe5\xb5\xc4\xbc\xaf\xca\xd0"  // 系统公告：雾泽村的集市
    "\xc3\xbf\xb7\xea\xd6\xdc\xc4\xa9\xbf\xaa\xb7\xc5\xa3\xac\xbb\xb6\xd3\xad\xb8\xf7\xce\xbb"  // 每逢周末开放，欢迎各位
    "\xc7\xb0\xc0\xb4\xbd\xbb\xd2\xd7\xa1\xa3";                                                // 前来交易。
// "战报：青龙国的勇士攻下了王城！"
const char BroadcastGroup::kWar[] =
    "\xd5\xbd\xb1\xa8\xa3\xba\xc7\xe0\xc1\xfa\xb9\xfa\xb5\xc4\xd3\xc2\xca\xbf"  // 战报：青龙国的勇士
    "\xb9\xa5\xcf\xc2\xc1\xcb\xcd\xf5\xb3\xc7\xa3\xa1";                          // 攻下了王城！

BroadcastGroup::BroadcastGroup(RoleRoster& roster, int seconds) : m_roster(roster), m_seconds(seconds) {}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined here
// if OnStop wasn't called before.
BroadcastGroup::~BroadcastGroup() { OnStop(); }

// Leaves *seconds untouched when the text is refused.
bool BroadcastGroup::ParseSeconds(const char* text, int* seconds) {
    long v = 0;
    if (!ReadOptionNumber(text, 1, kMaxSeconds, v)) return false;
    *seconds = int(v);
    return true;
}

uint8_t BroadcastGroup::Group() const { return CP::kGroup; }

void BroadcastGroup::OnEntered(LineServer&, Session&, const TestStore::Role&) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Later entries find the thread joinable and start no second one.
    if (!m_thread.joinable() && !m_stop) m_thread = std::thread([this] { _run(); });
}

void BroadcastGroup::OnStop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined without the lock: _run needs it to wake and see m_stop, so holding it here would
    // deadlock.
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    m_stop = false;  // lines started again broadcast again from the next entry
}

void BroadcastGroup::_run() {
    const std::vector<uint8_t> war = ChatGroup::Announcement(kWarKind, 1, kWar);
    const std::vector<uint8_t> notice = ChatGroup::Announcement(kNoticeKind, 1, kNotice);
    std::unique_lock<std::mutex> lock(m_lock);
    // False means the period passed and it is time to send; true means stop.
    while (!m_wake.wait_for(lock, std::chrono::seconds(m_seconds), [this] { return m_stop; })) {
        // Sending without the lock keeps entries and OnStop from waiting on it. A stop set
        // meanwhile is seen before the next wait.
        lock.unlock();
        for (const RoleRoster::Entry& to : m_roster.All()) {
            RoleRoster::Send(to, CP::kGroup, CP::CMD_SYSTEM, war);
            RoleRoster::Send(to, CP::kGroup, CP::CMD_SYSTEM, notice);
        }
        lock.lock();
    }
}
