/*
 * Reads the live figures before, during and after making some nodes, a texture and a memory block,
 * and compares the readings. Only differences are checked, as the engine may hold objects of its
 * own.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "LiveFigures.h"
#include "engine/nodes/Node.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

namespace {

class LiveFiguresTest : public EngineTest {};

// What the runner prints at a screenshot counts what is alive at that moment: made and not
// yet freed, in a scene or not.
TEST_F(LiveFiguresTest, FiguresCountWhatIsAliveAndTheLineNamesEach) {
    const host::LiveFigures before = host::LiveFigures::Read();
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 3; ++i) nodes.push_back(new engine::Node());
    // 4 by 4 pixels of 4 bytes each: the 64 bytes expected below.
    const uint8_t rgba[4 * 4 * 4] = {};
    engine::Texture2D* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->initWithRGBA(rgba, 4, 4, false));
    std::vector<char> block(1 << 20, 1);
    const host::LiveFigures during = host::LiveFigures::Read();
    EXPECT_EQ(during.nodes, before.nodes + 3);
    EXPECT_EQ(during.textures, before.textures + 1);
    EXPECT_EQ(during.textureBytes, before.textureBytes + 64);
    // A negative count means the heap size is not known, which the line shows as "-". Otherwise it
    // is only a lower bound, as other allocations count too.
    if (before.heapBytes >= 0) EXPECT_GE(during.heapBytes, before.heapBytes + int64_t(block.size()));

    const std::string line = during.Line();
    EXPECT_TRUE(std::regex_search(line, std::regex("^heap (\\d+ bytes|-), textures \\d+, texture bytes \\d+, nodes \\d+, "
                                                   "view records \\d+, items \\d+, forms \\d+$")))
        << line;
    EXPECT_NE(line.find("nodes " + std::to_string(during.nodes) + ","), std::string::npos) << line;

    for (engine::Node* n : nodes) n->release();
    texture->release();
    // The heap is left out here: the block is still alive.
    const host::LiveFigures after = host::LiveFigures::Read();
    EXPECT_EQ(after.nodes, before.nodes);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.textureBytes, before.textureBytes);
}

} // namespace
