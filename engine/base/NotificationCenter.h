#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Named notifications with an untyped object ("event_come_to_foreground", the keyboard
// showing with its rectangle). Observers are keyed by target and name; a target adds a
// name once. Observers added or removed while a post runs take effect safely: a removed
// one is not called any more, an added one first hears the next post. Frame thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(void* object)>;

    static NotificationCenter* getInstance();

    // With a sender, only posts carrying that object reach the observer.
    void addObserver(void* target, const std::string& name, Handler handler, void* sender = nullptr);
    template <class T>
    void addObserver(T* target, void (T::*method)(void*), const std::string& name, void* sender = nullptr) {
        addObserver(target, name, [target, method](void* object) { (target->*method)(object); }, sender);
    }
    void removeObserver(void* target, const std::string& name);
    // Returns how many were removed.
    int removeAllObservers(void* target);
    void postNotification(const std::string& name, void* object = nullptr);
    size_t getObserverCount(const std::string& name) const;

private:
    struct Observer {
        void* target;
        std::string name;
        Handler handler;
        void* sender;
        bool removed = false;
    };
    void purge();

    std::vector<std::shared_ptr<Observer>> m_observers;
    int m_posting = 0;
};

} // namespace engine
