/*
 * Checks reference counts and the autorelease pool by counting living objects: the constructor
 * raises g_alive and the destructor lowers it. Each test resets the counter first, then compares
 * it after a frame, a failed init or the end of a nested pool.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "support/EngineTest.h"

namespace {

int g_alive = 0;

class Counted : public engine::Ref {
public:
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
    bool init(bool ok) { return ok; }
};

} // namespace

class RefTest : public EngineTest {};

TEST_F(RefTest, RetainReleaseAndPoolDrainedAfterFrame) {
    g_alive = 0;
    Counted* obj = engine::createAutoreleased<Counted>(true);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::current()->contains(obj));

    // With this extra reference the object survives the drain: 2 minus the pool's 1 leaves 1,
    // which release() takes to 0 and so deletes it.
    obj->retain();
    EXPECT_EQ(obj->getReferenceCount(), 2u);
    director()->stepFrame();  // the pool's reference goes
    EXPECT_EQ(obj->getReferenceCount(), 1u);
    EXPECT_EQ(g_alive, 1);
    obj->release();
    EXPECT_EQ(g_alive, 0);

    engine::createAutoreleased<Counted>(true);
    EXPECT_EQ(g_alive, 1);
    director()->stepFrame();
    EXPECT_EQ(g_alive, 0);
}

TEST_F(RefTest, FailedInitDeletesAndReturnsNull) {
    g_alive = 0;
    EXPECT_EQ(engine::createAutoreleased<Counted>(false), nullptr);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(RefTest, NestedPoolReleasesOnItsOwnClear) {
    g_alive = 0;
    {
        // While this pool is in scope it takes the new objects, hence size 1; leaving the scope
        // releases them without a frame.
        engine::AutoreleasePool pool;
        engine::createAutoreleased<Counted>(true);
        EXPECT_EQ(pool.size(), 1u);
    }
    EXPECT_EQ(g_alive, 0);
}
