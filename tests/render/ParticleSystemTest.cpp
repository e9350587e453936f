/*
 * Runs particle systems from fixture files in fixed steps of 0.1 s and compares emission,
 * movement, expiry and drawing with what their rates and durations predict. A system advances
 * through the director's frames once it is in the running scene, and its first frame there only
 * enters it. For this reason the tests step once before they count.
 */
#include <gtest/gtest.h>

#include "engine/nodes/ParticleSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "RenderTest.h"

namespace {

class ParticleSystemTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        director()->setAnimationInterval(0.1);  // one particle per frame at 10 per second
    }
};

} // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateOverExactStepsAndStopsWithoutRemovingItself) {
    engine::Scene* scene = runScene();
    engine::ParticleSystem* fire = engine::ParticleSystem::create("other/fire.plist");
    ASSERT_TRUE(fire);
    ASSERT_TRUE(fire->getTexture());
    EXPECT_FLOAT_EQ(fire->emissionRate, 10);
    fire->setBlendAdditive(true);
    EXPECT_TRUE(fire->isBlendAdditive());
    scene->addChild(fire);
    stepFrames(1);  // enters and schedules; the first update comes in the next frame
    // Later counts are taken relative to this one, so the entering frame doesn't matter to them.
    const uint64_t base = fire->getEmittedCount();
    stepFrames(5);
    EXPECT_EQ(fire->getEmittedCount() - base, 5u);
    stepFrames(3);
    EXPECT_EQ(fire->getEmittedCount() - base, 8u);
    EXPECT_LE(fire->getParticleCount(), 10u);
    // Gravity pulls the first particles down.
    float lowest = 0;
    for (const auto& p : fire->particles()) lowest = std::min(lowest, p.pos.y);
    EXPECT_LT(lowest, -5.f);

    fire->stopSystem();
    const uint64_t atStop = fire->getEmittedCount();
    stepFrames(12);  // longer than a lifespan
    EXPECT_EQ(fire->getEmittedCount(), atStop);
    EXPECT_EQ(fire->getParticleCount(), 0u);
    EXPECT_EQ(fire->getParent(), scene);  // no removal unless asked
    fire->resetSystem();
    stepFrames(2);
    // The reset also restarts the counter: two frames give 2, not atStop + 2. The system is still
    // in the scene, so it needn't be added again.
    EXPECT_EQ(fire->getEmittedCount(), 2u);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesInwardAndAutoRemovalWhenAsked) {
    engine::Scene* scene = runScene();
    engine::ParticleSystem* ring = engine::ParticleSystem::create("other/ring.plist");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->mode, engine::ParticleSystem::Mode::Radius);
    ring->setAutoRemoveOnFinish(true);
    // Automatic removal drops the scene's reference. This extra one keeps the node alive for the
    // getParent() check below, and release() at the end balances it.
    ring->retain();
    scene->addChild(ring);
    stepFrames(2);  // enter, then one update: one particle (4 per 2 s = 2 per second... at 0.1 s)
    stepFrames(5);  // 0.6 s: duration 0.5 is over, emission stopped
    EXPECT_FALSE(ring->isActive());
    // Emission is over but its particles live on. Without this check the loop would pass on an
    // empty list.
    ASSERT_GT(ring->getParticleCount(), 0u);
    for (const auto& p : ring->particles()) {
        // The radius has begun to shrink from 40 but hasn't reached the centre, and each position
        // lies at exactly that distance from the origin.
        EXPECT_LT(p.radius, 40.f);
        EXPECT_GT(p.radius, 0.f);
        EXPECT_NEAR(p.pos.length(), p.radius, 1e-3);
    }
    stepFrames(25);  // every particle has lived its 2 s
    EXPECT_EQ(ring->getParent(), nullptr);
    ring->release();
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticleAndBadFilesFail) {
    // The renderer owns the backend through its unique_ptr; this raw pointer is just for reading
    // the record and is valid while the renderer lives.
    auto* backend = new engine::NullRenderBackend;
    engine::Renderer renderer{std::unique_ptr<engine::RenderBackend>(backend)};
    director()->setRenderer(&renderer);
    engine::Scene* scene = runScene();
    engine::ParticleSystem* fire = engine::ParticleSystem::create("other/fire.plist");
    scene->addChild(fire);
    stepFrames(4);
    EXPECT_EQ(backend->quads().size(), fire->getParticleCount());
    // The particles share one texture and one blend mode, so they go out together.
    EXPECT_EQ(backend->batches().size(), 1u);
    // The renderer is a local and is destroyed before TearDown runs, so the director must let go
    // of it here.
    director()->setRenderer(nullptr);
    EXPECT_FALSE(engine::ParticleSystem::create("other/none.plist"));
    // The file exists but is a picture, so it is the parsing that fails.
    EXPECT_FALSE(engine::ParticleSystem::create("pic/red.png"));
}
