/*
 * Sends rectangles to the renderer over a backend that records them, then reads back the batches,
 * corners and clips. Consecutive rectangles with the same texture, program, blend mode and clip
 * form one batch, up to a size limit. Each test wraps its calls in beginFrame() and endFrame() and
 * reads the record afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace {

const float kIdentity[6] = {1, 0, 0, 1, 0, 0};
const uint8_t kWhite[4] = {255, 255, 255, 255};

struct NullRenderer {
    // This must stay declared before the renderer: members are initialised in declaration order,
    // and the renderer's initialiser takes ownership of the pointer. The other way round it would
    // be handed an uninitialised one.
    engine::NullRenderBackend* backend = new engine::NullRenderBackend(100, 100);
    engine::Renderer renderer{std::unique_ptr<engine::RenderBackend>(backend)};
    NullRenderer() { renderer.setViewSize(100, 100); }
    void rect(engine::Texture2D* t, engine::ShaderProgram* p = nullptr,
              engine::BlendFunc b = engine::BlendFunc::premultiplied()) {
        renderer.addRect(kIdentity, 0, 0, 10, 10, 0, 0, 1, 1, kWhite, t, p, b);
    }
};

} // namespace

TEST(RendererTest, NeighbouringQuadsSharingStateBatchTogether) {
    NullRenderer r;
    engine::Texture2D a, b;
    const uint8_t px[4] = {1, 2, 3, 4};
    ASSERT_TRUE(a.initWithRGBA(px, 1, 1, true));
    ASSERT_TRUE(b.initWithRGBA(px, 1, 1, true));
    r.renderer.beginFrame();
    r.rect(&a);
    r.rect(&a);
    r.rect(&b);                                           // texture changes
    r.rect(&b, engine::ShaderProgram::grey());            // program changes
    r.rect(&b, engine::ShaderProgram::grey(), engine::BlendFunc::additive());  // blend changes
    r.renderer.pushClip({0, 0, 50, 50});
    r.rect(&b, engine::ShaderProgram::grey(), engine::BlendFunc::additive());  // clip starts
    r.rect(&b, engine::ShaderProgram::grey(), engine::BlendFunc::additive());
    r.renderer.popClip();
    // Texture a was used at the start of the frame, but this rectangle still opens a new batch.
    // Only neighbours merge, because reordering would change what covers what.
    r.rect(&a);
    r.renderer.endFrame();
    EXPECT_EQ(r.renderer.lastFrame().quads, 8u);
    EXPECT_EQ(r.renderer.lastFrame().batches, 6u);
    // The runs in order: two with a, one with b, one grey, one additive, two clipped, one with a
    // again. That makes 8 quads in 6 batches.
    EXPECT_EQ(r.backend->batches(), (std::vector<size_t>{2, 1, 1, 1, 2, 1}));
    EXPECT_EQ(r.backend->frames(), 1);
}

TEST(RendererTest, QuadCornersFollowTheTransform) {
    NullRenderer r;
    // Rotated a quarter turn anticlockwise, then moved to (50, 20).
    const float m[6] = {0, 1, -1, 0, 50, 20};
    r.renderer.beginFrame();
    // The matrix maps x to m[0]*x + m[2]*y + m[4] and y to m[1]*x + m[3]*y + m[5]. The corner (10,
    // 4) becomes (-4 + 50, 10 + 20) = (46, 30).
    r.renderer.addRect(m, 0, 0, 10, 4, 0, 0, 1, 1, kWhite, nullptr, nullptr, engine::BlendFunc::premultiplied());
    r.renderer.endFrame();
    ASSERT_EQ(r.backend->quads().size(), 1u);
    const auto& q = r.backend->quads()[0];
    // Corners go row by row, not round the outline: the third is above the first, not above the
    // second.
    EXPECT_FLOAT_EQ(q.v[0].x, 50); EXPECT_FLOAT_EQ(q.v[0].y, 20);   // (0,0)
    EXPECT_FLOAT_EQ(q.v[1].x, 50); EXPECT_FLOAT_EQ(q.v[1].y, 30);   // (10,0)
    EXPECT_FLOAT_EQ(q.v[2].x, 46); EXPECT_FLOAT_EQ(q.v[2].y, 20);   // (0,4)
    EXPECT_FLOAT_EQ(q.v[3].x, 46); EXPECT_FLOAT_EQ(q.v[3].y, 30);   // (10,4)
}

TEST(RendererTest, NestedClipsIntersectAndUnbalancedPopsAreHarmless) {
    NullRenderer r;
    r.renderer.beginFrame();
    // A pop with nothing pushed is ignored and doesn't upset the clips that follow.
    r.renderer.popClip();
    r.renderer.pushClip({10, 10, 50, 50});
    // Cut against the clip in force: x 40..140 with 10..60 leaves 40..60, and y 0..30 with 10..60
    // leaves 10..30, so {40, 10, 20, 20}.
    r.renderer.pushClip({40, 0, 100, 30});
    r.rect(nullptr);
    r.renderer.popClip();
    r.renderer.pushClip({200, 200, 10, 10});  // disjoint: empty
    r.rect(nullptr);
    r.renderer.popClip();
    r.renderer.popClip();
    r.rect(nullptr);
    r.renderer.endFrame();
    const auto& q = r.backend->quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_TRUE(q[0].clipped);
    EXPECT_EQ(q[0].clip, (engine::ClipRect{40, 10, 20, 20}));
    // An empty intersection still counts as clipped, with width 0. Otherwise it would look like
    // the third quad, which has no clip at all.
    EXPECT_TRUE(q[1].clipped);
    EXPECT_EQ(q[1].clip.width, 0);
    EXPECT_FALSE(q[2].clipped);
    EXPECT_FALSE(r.renderer.clipping());
}

TEST(RendererTest, LargeBatchesSplitAtTheIndexLimit) {
    NullRenderer r;
    r.renderer.beginFrame();
    // All rectangles share their state, so the limit alone can split them: one full batch, then
    // the remaining 5.
    for (size_t i = 0; i < engine::Renderer::kMaxBatchQuads + 5; ++i) r.rect(nullptr);
    r.renderer.endFrame();
    EXPECT_EQ(r.backend->batches(), (std::vector<size_t>{engine::Renderer::kMaxBatchQuads, 5}));
}
