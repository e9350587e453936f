#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "LiveFigures.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"

namespace {

class LiveFiguresTest : public EngineTest {};

// What the runner prints at a screenshot counts what is alive at that moment: made and not
// yet freed, in a scene or not.
TEST_F(LiveFiguresTest, FiguresCountWhatIsAliveAndTheLineNamesEach) {
    const host::LiveFigures before = host::LiveFigures::Read();
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 3; ++i) nodes.push_back(new engine::Node());
    const uint8_t rgba[4 * 4 * 4] = {};
    engine::Texture2D* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->initWithRGBA(rgba, 4, 4, false));
    std::vector<char> block(1 << 20, 1);
    const host::LiveFigures during = host::LiveFigures::Read();
    EXPECT_EQ(during.nodes, before.nodes + 3);
    EXPECT_EQ(during.textures, before.textures + 1);
    EXPECT_EQ(during.textureBytes, before.textureBytes + 64);
    if (before.heapBytes >= 0) EXPECT_GE(during.heapBytes, before.heapBytes + int64_t(block.size()));

    const std::string line = during.Line();
    EXPECT_TRUE(std::regex_search(line, std::regex("^heap (\\d+ bytes|-), kept \\d+ bytes, textures \\d+, texture bytes \\d+, nodes \\d+, "
                                                   "view records \\d+, items \\d+, forms \\d+$")))
        << line;
    EXPECT_NE(line.find("nodes " + std::to_string(during.nodes) + ","), std::string::npos) << line;

    for (engine::Node* n : nodes) n->release();
    texture->release();
    const host::LiveFigures after = host::LiveFigures::Read();
    EXPECT_EQ(after.nodes, before.nodes);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.textureBytes, before.textureBytes);
}

// A released texture's storage that the renderer keeps for the next upload of its shape is
// counted apart, not in the heap: it goes after a quiet minute, so the heap figure at one
// point of a script would otherwise depend on how long the run took to get there.
TEST_F(LiveFiguresTest, StorageKeptForReuseIsCountedApartFromTheHeap) {
    HeadlessRenderer h(64, 64);
    ASSERT_TRUE(h.ok());
    constexpr int kSide = 512;
    std::vector<uint8_t> px(size_t(kSide) * kSide * 4, 200);
    const host::LiveFigures before = host::LiveFigures::Read();
    auto* texture = new engine::Texture2D;
    ASSERT_TRUE(texture->initWithRGBA(px.data(), kSide, kSide, false));
    h.backend->prepareTexture(texture);
    texture->release();
    ASSERT_EQ(h.backend->spareTextures(), 1u);
    const host::LiveFigures kept = host::LiveFigures::Read();
    EXPECT_EQ(kept.keptBytes, before.keptBytes + px.size());
    EXPECT_NE(kept.Line().find("kept " + std::to_string(kept.keptBytes) + " bytes"), std::string::npos) << kept.Line();
    // The driver holds the storage in the heap; left out, the heap is back near where it was.
    if (before.heapBytes >= 0) EXPECT_LT(std::llabs(kept.heapBytes - before.heapBytes), int64_t(px.size() / 4));
}

} // namespace
