/*
 * Checks that a posted name reaches the observers registered for it, optionally narrowed to one
 * sender, and that a callback may change the observer list during a post. Both tests use the one
 * shared center, so each removes its observers before it ends; the callbacks refer to locals that
 * die with the test. The addresses of such locals serve as observer and sender identities.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"

using engine::NotificationCenter;

TEST(NotificationCenterTest, PostsReachObserversByNameAndSender) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    int a, b, sender, other;
    std::vector<std::string> log;
    nc->addObserver(&a, "event_come_to_foreground", [&](void* obj) { log.push_back(obj ? "a+obj" : "a"); });
    nc->addObserver(&a, "event_come_to_foreground", [&](void*) { log.push_back("a-again"); });  // ignored
    nc->addObserver(&b, "keyboard", [&](void* obj) { log.push_back(obj == &sender ? "b-sender" : "b?"); }, &sender);

    nc->postNotification("event_come_to_foreground");
    nc->postNotification("keyboard", &other);  // filtered out
    nc->postNotification("keyboard", &sender);
    nc->postNotification("nobody listens");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b-sender"}));

    // The count is 1 because the second registration of the same observer and name was dropped;
    // had it been kept, this would be 2.
    EXPECT_EQ(nc->removeAllObservers(&a), 1);
    nc->removeObserver(&b, "keyboard");
    EXPECT_EQ(nc->getObserverCount("keyboard"), 0u);
}

TEST(NotificationCenterTest, ObserversChangedDuringAPostTakeEffectSafely) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    int first, second, late;
    std::vector<std::string> log;
    nc->addObserver(&first, "n", [&](void*) {
        log.push_back("first");
        nc->removeAllObservers(&first);  // itself
        // second stands later in the same pass, so its removal must take effect at once, while
        // late has to wait for the next post.
        nc->removeObserver(&second, "n");
        nc->addObserver(&late, "n", [&](void*) { log.push_back("late"); });
    });
    nc->addObserver(&second, "n", [&](void*) { log.push_back("second"); });
    nc->postNotification("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    nc->postNotification("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    nc->removeAllObservers(&late);
    EXPECT_EQ(nc->getObserverCount("n"), 0u);
}
