/*
 * Delivers named notifications to handlers in the order they were added. Removal marks an
 * observer, and purge frees the marked ones once no post is running. A post walks a snapshot of
 * shared pointers, so handlers may add or remove observers, or post again, without upsetting the
 * loop.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

void NotificationCenter::addObserver(void* target, const std::string& name, Handler handler, void* sender) {
    if (!handler) return;
    // A second add for the same target and name is dropped, even with another handler or sender.
    // An observer already marked removed does not block a new add.
    for (const auto& o : m_observers)
        if (!o->removed && o->target == target && o->name == name) return;
    m_observers.push_back(std::make_shared<Observer>(Observer{target, name, std::move(handler), sender}));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (auto& o : m_observers)
        if (o->target == target && o->name == name) o->removed = true;
    purge();
}

int NotificationCenter::removeAllObservers(void* target) {
    int n = 0;
    for (auto& o : m_observers) {
        // Skips those already marked during a running post, so they are not counted twice.
        if (o->target == target && !o->removed) {
            o->removed = true;
            ++n;
        }
    }
    purge();
    return n;
}

void NotificationCenter::postNotification(const std::string& name, void* object) {
    // A depth rather than a flag: when a nested post ends it is still above 0, so purge waits for
    // the outermost one.
    ++m_posting;
    const auto snapshot = m_observers;
    for (const auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        if (o->sender && o->sender != object) continue;
        Handler handler = o->handler;  // the observer may remove itself while it runs
        handler(object);
    }
    --m_posting;
    purge();
}

size_t NotificationCenter::getObserverCount(const std::string& name) const {
    return size_t(std::count_if(m_observers.begin(), m_observers.end(),
                                [&](const auto& o) { return !o->removed && o->name == name; }));
}

void NotificationCenter::purge() {
    if (m_posting > 0) return;
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(), [](const auto& o) { return o->removed; }),
                      m_observers.end());
}

} // namespace engine
