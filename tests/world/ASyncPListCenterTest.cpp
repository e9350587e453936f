#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "login/AccountPacket.h"
#include "support/ClientResTree.h"
#include "support/WaitFor.h"
#include "world/ASyncPListCenter.h"

namespace {

// Sheets of the generated skins, through a center of the test's own.
class ASyncPListCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lock = g_bySvrLockClient;
        g_bySvrLockClient = 0;
        for (int skin : {1001, 1002, 1003}) frames->removeSpriteFramesFromFile(Sheet(skin));
    }
    void TearDown() override {
        center.reset();
        for (int skin : {1001, 1002, 1003}) frames->removeSpriteFramesFromFile(Sheet(skin));
        g_bySvrLockClient = m_lock;
    }
    static std::string Sheet(int skin) { return "skin/" + std::to_string(skin) + "/1.plist"; }
    static std::string Tex(int skin) { return "skin/" + std::to_string(skin) + "/1.pvr.ccz"; }
    void Request(int skin) { center->RqLoadPlist(Sheet(skin).c_str(), Tex(skin).c_str()); }

    ClientResTree res;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::unique_ptr<ASyncPListCenter> center = std::make_unique<ASyncPListCenter>();

private:
    uint8_t m_lock = 0;
};

TEST_F(ASyncPListCenterTest, SheetsDecodeOnTheWorkerAndRegisterOnTheFrameThread) {
    Request(1001);
    Request(1001);  // merged while queued
    Request(1002);
    Request(1003);
    EXPECT_EQ(center->Pending(), 3u);
    ASSERT_TRUE(center->WaitIdle(kWaitLimitMs));
    // Decoded but not registered until the frame thread hands them over, all in one frame.
    EXPECT_FALSE(frames->isSheetLoaded(Sheet(1001)));
    EXPECT_EQ(center->Update(), 3);
    EXPECT_EQ(center->Pending(), 0u);
    for (int skin : {1001, 1002, 1003}) EXPECT_TRUE(frames->isSheetLoaded(Sheet(skin))) << skin;
    EXPECT_NE(frames->getSpriteFrameByName("skin/1001/stand/1/1.png"), nullptr);
    engine::AutoreleasePool::current()->clear();
    // Handed over: the sheet may be asked for again.
    Request(1001);
    EXPECT_EQ(center->Pending(), 1u);
    ASSERT_TRUE(center->WaitIdle(kWaitLimitMs));
    EXPECT_EQ(center->Update(), 1);
}

TEST_F(ASyncPListCenterTest, ASecondRequestWhileQueuedKeepsTheFirstTexture) {
    center->RqLoadPlist(Sheet(1001).c_str(), "skin/1001/9.pvr.ccz");   // no such texture
    Request(1001);
    EXPECT_EQ(center->Pending(), 1u);
    ASSERT_TRUE(center->WaitIdle(kWaitLimitMs));
    EXPECT_EQ(center->Update(), 0);
    EXPECT_FALSE(frames->isSheetLoaded(Sheet(1001)));
    // Handed over (and dropped): a new request takes its own texture.
    Request(1001);
    ASSERT_TRUE(center->WaitIdle(kWaitLimitMs));
    EXPECT_EQ(center->Update(), 1);
    EXPECT_TRUE(frames->isSheetLoaded(Sheet(1001)));
}

TEST_F(ASyncPListCenterTest, AMissingTextureIsDroppedAtTheHandOver) {
    center->RqLoadPlist(Sheet(1001).c_str(), "skin/1001/9.pvr.ccz");
    ASSERT_TRUE(center->WaitIdle(kWaitLimitMs));
    EXPECT_EQ(center->Update(), 0);
    EXPECT_EQ(center->Pending(), 0u);
    EXPECT_FALSE(frames->isSheetLoaded(Sheet(1001)));
}

TEST_F(ASyncPListCenterTest, TheUnitsDigitLoadsAtOnce) {
    for (uint8_t lock : {1, 11, 21}) {
        g_bySvrLockClient = lock;
        Request(1001);
        EXPECT_EQ(center->Pending(), 0u) << int(lock);
        EXPECT_TRUE(frames->isSheetLoaded(Sheet(1001))) << int(lock);
        frames->removeSpriteFramesFromFile(Sheet(1001));
    }
    g_bySvrLockClient = 10;
    Request(1001);
    EXPECT_EQ(center->Pending(), 1u);
}

TEST_F(ASyncPListCenterTest, RequestsWhileTheWorkerDecodesAreNotLost) {
    // Frames that request and hand over while the worker is between or inside its passes.
    for (int i = 0; i < 50; i++) {
        Request(1001 + i % 2);
        center->Update();
    }
    ASSERT_TRUE(center->WaitIdle(kWaitLimitMs));
    center->Update();
    EXPECT_EQ(center->Pending(), 0u);
    EXPECT_TRUE(frames->isSheetLoaded(Sheet(1001)));
    EXPECT_TRUE(frames->isSheetLoaded(Sheet(1002)));
}

} // namespace

// Loads at once of sheets parsed ahead: taken after the loader parsed them, while it may be
// parsing them, or before it started; one that cannot be read still fails as a load at once
// does, and the texture each names is the one its frames show.
TEST_F(ASyncPListCenterTest, LoadsAtOnceTakeTheSheetsParsedAhead) {
    g_bySvrLockClient = 1;
    auto* textures = engine::TextureCache::getInstance();
    center->PrefetchPlist(Sheet(1001).c_str());
    ASSERT_TRUE(textures->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));  // parsed
    center->PrefetchPlist(Sheet(1002).c_str());
    Request(1001);
    Request(1002);  // parsed meanwhile, or not yet
    for (int skin : {1001, 1002}) {
        SCOPED_TRACE(skin);
        EXPECT_TRUE(frames->isSheetLoaded(Sheet(skin)));
        engine::SpriteFrame* frame = frames->getSpriteFrameByName("skin/" + std::to_string(skin) + "/stand/1/1.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), textures->textureForKey(Tex(skin)));
    }
    // Parsed ahead and never asked for: let go at the next frame, nothing loaded.
    center->PrefetchPlist(Sheet(1003).c_str());
    EXPECT_EQ(center->Update(), 0);
    EXPECT_FALSE(frames->isSheetLoaded(Sheet(1003)));
    ASSERT_TRUE(textures->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    // A file the loader cannot parse as a sheet: the load at once fails as it would have.
    center->PrefetchPlist(Tex(1001).c_str());
    center->RqLoadPlist(Tex(1001).c_str(), Tex(1001).c_str());
    EXPECT_FALSE(frames->isSheetLoaded(Tex(1001)));
    ASSERT_TRUE(textures->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    textures->update();
}
