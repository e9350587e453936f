#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Image.h"
#include "engine/resources/PixelBytes.h"
#include "engine/resources/PixelPool.h"
#include "support/TestClock.h"

namespace {

using engine::PixelPool;

constexpr size_t kBlock = size_t(1) << 20;  // a whole number of the pool's steps

class PixelPoolTest : public ::testing::Test {
protected:
    void SetUp() override { PixelPool::releaseIdle(); }
    void TearDown() override { PixelPool::releaseIdle(); }
    TestClock clock;
};

} // namespace

TEST_F(PixelPoolTest, AGivenBlockServesTheNextBufferOfUpToItsSizeAndDownToHalf) {
    struct Case {
        size_t asked;
        bool reused;
    };
    const Case cases[] = {
        {kBlock, true},           {kBlock - 1, true},          {kBlock / 2, true},
        {kBlock / 2 - 1, true},   // rounded up to the step, still half the block
        {kBlock / 2 - (size_t(64) << 10), false},  // a block more than twice its size
        {kBlock + 1, false},
    };
    for (const Case& c : cases) {
        PixelPool::releaseIdle();
        void* block = PixelPool::take(kBlock);
        ASSERT_TRUE(block);
        PixelPool::give(block, kBlock);
        EXPECT_EQ(PixelPool::idleBytes(), kBlock);
        void* next = PixelPool::take(c.asked);
        ASSERT_TRUE(next);
        EXPECT_EQ(next == block, c.reused) << c.asked;
        EXPECT_EQ(PixelPool::idleCount(), c.reused ? 0u : 1u) << c.asked;
        PixelPool::give(next, c.asked);
    }
}

TEST_F(PixelPoolTest, OnlyBuffersFromTheThresholdUpComeFromThePool) {
    for (size_t bytes : {PixelPool::kMinBytes - 1, PixelPool::kMinBytes, PixelPool::kMinBytes + 1}) {
        PixelPool::releaseIdle();
        { engine::PixelBytes buffer(bytes); buffer[bytes - 1] = 1; }
        EXPECT_EQ(PixelPool::idleCount(), bytes >= PixelPool::kMinBytes ? 1u : 0u) << bytes;
    }
}

TEST_F(PixelPoolTest, IdleBlocksGoAfterTheQuietTimeAndBeyondTheLimit) {
    void* block = PixelPool::take(kBlock);
    PixelPool::give(block, kBlock);
    clock.advanceMs(PixelPool::kQuietMs);
    PixelPool::trim();
    EXPECT_EQ(PixelPool::idleCount(), 1u);
    clock.advanceMs(1);
    PixelPool::trim();
    EXPECT_EQ(PixelPool::idleCount(), 0u);

    // The oldest go first once more than the limit waits.
    const size_t n = PixelPool::kMaxIdleBytes / kBlock;
    std::vector<void*> blocks;
    for (size_t i = 0; i <= n; ++i) blocks.push_back(PixelPool::take(kBlock));
    for (size_t i = 0; i < n; ++i) PixelPool::give(blocks[i], kBlock);
    EXPECT_EQ(PixelPool::idleBytes(), PixelPool::kMaxIdleBytes);
    PixelPool::give(blocks[n], kBlock);
    EXPECT_EQ(PixelPool::idleBytes(), PixelPool::kMaxIdleBytes);
    void* again = PixelPool::take(kBlock);
    EXPECT_NE(again, blocks[0]);
    PixelPool::give(again, kBlock);
}

// A reused block holds the bytes its last user left, so every byte a decoder hands out must
// be one it wrote: each picture decoded over blocks filled with either of two patterns comes
// out as it did from fresh storage.
TEST_F(PixelPoolTest, PicturesDecodedIntoReusedBlocksComeOutTheSame) {
    for (const char* name : {"pool/big.png", "pool/big.jpg", "pool/big.pvr.ccz", "pool/big.pvr.gz"}) {
        const std::string path = std::string(RENDER_FIXTURES) + "/" + name;
        PixelPool::releaseIdle();
        auto fresh = engine::Image::loadFile(path);
        ASSERT_TRUE(fresh) << name;
        ASSERT_GE(fresh->data().size(), PixelPool::kMinBytes) << name;
        const std::vector<uint8_t> expected = fresh->toRGBA();
        fresh.reset();
        for (uint8_t pattern : {uint8_t(0xA5), uint8_t(0x5A)}) {
            ASSERT_GE(PixelPool::idleCount(), 1u) << name;
            PixelPool::fillIdle(pattern);
            auto again = engine::Image::loadFile(path);
            ASSERT_TRUE(again) << name;
            EXPECT_EQ(again->toRGBA(), expected) << name << " over " << int(pattern);
        }
    }
}
