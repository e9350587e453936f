/*
 * Runs per-frame updates and interval timers for targets known by address. Entries are found by
 * target, or by target and key, and each target has one pause flag shared by its update and its
 * timers. Unscheduling marks an entry removed and purge frees it later. While update() runs, new
 * entries wait in the pending lists and nothing is freed, so its index loops and references stay
 * valid; at the end the marked entries go and the pending ones move in.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// `paused` counts just for a target without a state. The flag outlives the unscheduling of single
// entries and goes when everything for the target is unscheduled.
Scheduler::TargetState& Scheduler::stateFor(void* target, bool paused) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) it = m_targets.emplace(target, TargetState{paused}).first;
    return it->second;
}

bool Scheduler::isPausedNow(void* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

// The pending list is searched too, so an entry added during the pass can be replaced or removed
// before its first run.
Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    for (const auto* list : {&m_updates, &m_pendingUpdates})
        for (const auto& e : *list)
            if (!e->removed && e->target == target) return e.get();
    return nullptr;
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) const {
    for (const auto* list : {&m_timers, &m_pendingTimers})
        for (const auto& e : *list)
            if (!e->removed && e->target == target && e->key == key) return e.get();
    return nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    stateFor(target, paused);
    if (UpdateEntry* old = findUpdate(target)) {
        // With the same priority the entry keeps its place and takes the new callback. Another
        // priority needs another place, so the old entry is marked and a new one made.
        if (old->priority == priority) {
            old->callback = std::move(callback);
            return;
        }
        old->removed = true;
    }
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{target, priority, m_order++, std::move(callback)});
    // Inserting now would shift the list under the loop in update().
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(entry));
        return;
    }
    purge();
    // upper_bound places the entry after those of equal priority, which keeps the order of
    // scheduling: adding 0 to priorities 0, 0, 5 puts it third.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* e = findUpdate(target)) e->removed = true;
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return findUpdate(target) != nullptr;
}

void Scheduler::schedule(Callback callback, void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    stateFor(target, paused);
    // The new callback, repeat and delay are dropped here, and the time already elapsed is kept.
    // To change them, unschedule the key first.
    if (TimerEntry* old = findTimer(key, target)) {
        old->interval = std::max(0.f, interval);
        return;
    }
    auto entry = std::make_unique<TimerEntry>(
        TimerEntry{target, key, std::move(callback), std::max(0.0, double(interval)), std::max(0.0, double(delay)),
                   0.0, repeat});
    (m_updating ? m_pendingTimers : m_timers).push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* e = findTimer(key, target)) e->removed = true;
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& e : *list)
            if (e->target == target) e->removed = true;
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& e : *list)
            if (e->target == target) e->removed = true;
    // Forgets the pause flag as well, so a new object at the same address does not inherit it.
    m_targets.erase(target);
    if (!m_updating) purge();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& e : *list) e->removed = true;
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& e : *list) e->removed = true;
    m_targets.clear();
    if (!m_updating) purge();
}

void Scheduler::pauseTarget(void* target) {
    // A target not yet known gets a paused state, and what is scheduled for it later then starts
    // paused whatever its `paused` argument says.
    stateFor(target, true).paused = true;
}

void Scheduler::resumeTarget(void* target) {
    stateFor(target, false).paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    return isPausedNow(target);
}

void Scheduler::purge() {
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), [](const auto& e) { return e->removed; }),
                    m_updates.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& e) { return e->removed; }),
                   m_timers.end());
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * m_timeScale;
    m_updating = true;

    for (size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry& e = *m_updates[i];
        if (e.removed || isPausedNow(e.target)) continue;
        // A copy: the callback may replace or drop its own entry while it runs.
        Callback cb = e.callback;
        cb(dt);
    }

    for (size_t i = 0; i < m_timers.size(); ++i) {
        TimerEntry& t = *m_timers[i];
        // Paused timers are skipped before time is added, so a pause does not count towards the
        // interval.
        if (t.removed || isPausedNow(t.target)) continue;
        t.elapsed += dt;
        // The delay replaces the interval for the first call only: delay 2 and interval 0.5 give
        // calls at about 2, 2.5 and 3 seconds.
        const double due = (t.fired == 0 && t.delay > 0.0) ? t.delay : t.interval;
        if (t.elapsed + kTimeEpsilon < due) continue;
        const float callDt = float(t.elapsed);
        // Keep the remainder so a 1 s timer stays on whole seconds; never catch up in bursts.
        t.elapsed -= due;
        // With interval 1, an elapsed 1.25 leaves 0.25 for the next round, while 2.5 leaves 1.5, a
        // full interval or more, and is cut to 0. The slack can also leave a value just below 0,
        // which is cut too.
        if (t.elapsed + kTimeEpsilon >= t.interval || t.elapsed < 0.0) t.elapsed = 0.0;
        ++t.fired;
        // `repeat` excludes the first call: with repeat 2 the third call makes fired 3 and is the
        // last.
        const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        // Marked before the callback runs, so the callback can schedule the same key again as a
        // new timer.
        if (last) t.removed = true;
        Callback cb = t.callback;
        cb(callDt);
    }

    m_updating = false;
    purge();
    // Merged after both loops, so these entries wait for the next frame. Those unscheduled while
    // pending are dropped.
    for (auto& e : m_pendingUpdates) {
        if (e->removed) continue;
        auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), e->priority,
                                    [](int p, const std::unique_ptr<UpdateEntry>& x) { return p < x->priority; });
        m_updates.insert(pos, std::move(e));
    }
    m_pendingUpdates.clear();
    for (auto& t : m_pendingTimers)
        if (!t->removed) m_timers.push_back(std::move(t));
    m_pendingTimers.clear();
}

} // namespace engine
