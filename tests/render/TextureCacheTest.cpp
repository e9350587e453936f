#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"

namespace {

struct Watched : engine::Node {
    bool* gone;
    explicit Watched(bool* flag) : gone(flag) {}
    ~Watched() override { *gone = true; }
};

// Holds the loader in a job until opened, so what is asked of it meanwhile stays queued.
class LoaderGate {
public:
    explicit LoaderGate(engine::TextureCache& cache) {
        cache.runAsync(
            [this] {
                std::unique_lock<std::mutex> lock(m_mutex);
                EXPECT_TRUE(m_opened.wait_for(lock, std::chrono::milliseconds(kWaitLimitMs), [this] { return m_open; }));
                m_left = true;
                m_opened.notify_all();
            },
            nullptr);
    }
    // The job is out of the gate before the gate goes.
    ~LoaderGate() {
        open();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_opened.wait_for(lock, std::chrono::milliseconds(kWaitLimitMs), [this] { return m_left; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    bool m_left = false;
};

class TextureCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(RENDER_FIXTURES);
    }
    engine::TextureCache cache;
};

} // namespace

TEST_F(TextureCacheTest, SynchronousAddCachesByResolvedPathAndRemovesUnused) {
    engine::Texture2D* a = cache.addImage("pic/red.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(cache.addImage("pic/red.png"), a);
    EXPECT_EQ(cache.textureForKey("pic/red.png"), a);
    EXPECT_EQ(a->pixelsWide(), 8);
    EXPECT_FALSE(cache.addImage("pic/none.png"));
    EXPECT_FALSE(cache.addImage("../res/probe.txt"));
    engine::Texture2D* b = cache.addImage("pic/green.jpg");
    ASSERT_TRUE(b);
    b->retain();  // someone uses b
    cache.removeUnusedTextures();
    EXPECT_FALSE(cache.textureForKey("pic/red.png"));
    EXPECT_EQ(cache.textureForKey("pic/green.jpg"), b);
    cache.removeTextureForKey("pic/green.jpg");
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
}

TEST_F(TextureCacheTest, AsynchronousAddCompletesOnTheFrameThread) {
    engine::Node* target = engine::Node::create();
    target->retain();
    std::thread::id calledOn;
    engine::Texture2D* got = nullptr;
    int calls = 0;
    cache.addImageAsync("skin/1003/1.pvr.ccz", target, [&](engine::Texture2D* t) {
        calledOn = std::this_thread::get_id();
        got = t;
        ++calls;
    });
    EXPECT_EQ(calls, 0);  // never inside the call
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    EXPECT_EQ(calls, 0);  // decoded, but not handed over until a frame runs
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    ASSERT_TRUE(got);
    EXPECT_EQ(got, cache.textureForKey("skin/1003/1.pvr.ccz"));
    EXPECT_EQ(got->pixelsWide(), 8);
    EXPECT_EQ(target->getReferenceCount(), 1u);  // the request's hold is gone
    stepFrames(2);
    EXPECT_EQ(calls, 1);
    target->release();
}

TEST_F(TextureCacheTest, WorkRunsOnTheLoaderAndItsEndOnTheFrameThread) {
    std::thread::id workedOn, doneOn;
    int done = 0;
    cache.runAsync([&] { workedOn = std::this_thread::get_id(); },
                   [&] {
                       doneOn = std::this_thread::get_id();
                       // An end that queues more work keeps the cache running.
                       if (++done == 1) cache.runAsync(nullptr, [&] { ++done; });
                   });
    EXPECT_EQ(cache.pendingAsync(), 1u);
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    EXPECT_EQ(done, 0);  // worked, but not ended until a frame runs
    EXPECT_NE(workedOn, std::this_thread::get_id());
    stepFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    EXPECT_EQ(cache.pendingAsync(), 1u);
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    stepFrames(1);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(cache.pendingAsync(), 0u);
}

// A picture asked for during a frame's hand-over and decoded before the hand-over looks at
// its requests is made at the next frame, not reported as failed.
TEST_F(TextureCacheTest, APictureDecodedDuringTheHandOverArrivesAtTheNextFrame) {
    engine::Texture2D* got = nullptr;
    int calls = 0;
    cache.runAsync(nullptr, [&] {
        cache.addImageAsync("pic/red.png", nullptr, [&](engine::Texture2D* t) {
            got = t;
            ++calls;
        });
        ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));  // decoded while this frame runs
    });
    for (int i = 0; i < 3 && calls == 0; ++i) {
        ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        stepFrames(1);
    }
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got, cache.textureForKey("pic/red.png"));
}

TEST_F(TextureCacheTest, FailedAndMissingLoadsCallBackWithNull) {
    int nulls = 0;
    cache.addImageAsync("pic/none.png", nullptr, [&](engine::Texture2D* t) { nulls += t == nullptr; });
    cache.addImageAsync("sound/click.wav", nullptr, [&](engine::Texture2D* t) { nulls += t == nullptr; });
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    stepFrames(1);
    EXPECT_EQ(nulls, 2);
    EXPECT_EQ(cache.pendingAsync(), 0u);
}

TEST_F(TextureCacheTest, CancelledLoadsDoNotCallBack) {
    bool explicitGone = false, orphanGone = false;
    auto* kept = new Watched(&explicitGone);
    auto* orphan = new Watched(&orphanGone);
    int calls = 0;
    cache.addImageAsync("pic/red.png", kept, [&](engine::Texture2D*) { ++calls; });
    cache.addImageAsync("pic/checker.png", orphan, [&](engine::Texture2D*) { ++calls; });
    cache.cancelAsync(kept);
    orphan->release();  // its owner lets go: the request alone holds it
    EXPECT_FALSE(orphanGone);
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    stepFrames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(orphanGone);
    EXPECT_FALSE(explicitGone);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_TRUE(explicitGone);
    EXPECT_TRUE(cache.textureForKey("pic/red.png"));  // the decode itself still landed
}

TEST_F(TextureCacheTest, ReloadAfterALostContextReadsFilesAgain) {
    engine::Texture2D* file = cache.addImage("pic/red.png");
    ASSERT_TRUE(file);
    file->markUploaded(7, 0);  // as a backend would: the file's pixels are dropped
    EXPECT_FALSE(file->pendingImage());
    auto* made = new engine::Texture2D;
    const uint8_t px[4] = {1, 2, 3, 4};
    ASSERT_TRUE(made->initWithRGBA(px, 1, 1, true));
    made->markUploaded(8, 0);
    cache.addTexture("made", made);
    made->release();
    cache.reloadAllTextures();
    ASSERT_TRUE(file->pendingImage());
    EXPECT_EQ(file->pendingImage()->width(), 8);
    ASSERT_TRUE(made->pendingImage());  // kept pixels upload again
}

TEST_F(TextureCacheTest, CallbacksThatDropTheCacheEntryStillServeTheOtherRequests) {
    // As map tiles do: each sprite takes the texture and the cache lets go of it.
    std::vector<engine::Texture2D*> got;
    for (int i = 0; i < 2; ++i)
        cache.addImageAsync("pic/green.jpg", nullptr, [&](engine::Texture2D* t) {
            ASSERT_TRUE(t);
            t->retain();
            got.push_back(t);
            cache.removeTexture(t);
        });
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    stepFrames(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(got[0]->getReferenceCount(), 2u);  // only the two takers hold it
    for (auto* t : got) t->release();
}

// A picture loaded at once while the loader has it queued, is decoding it or has decoded it
// is decoded once, and every request for it gets the one texture.
TEST_F(TextureCacheTest, ASynchronousAddTakesOverTheLoadersDecodeInsteadOfDecodingAgain) {
    // The loader is held in a job so the picture stays queued.
    LoaderGate gate(cache);
    engine::Texture2D* asked = nullptr;
    cache.addImageAsync("pic/red.png", nullptr, [&](engine::Texture2D* t) { asked = t; });
    const size_t before = cache.decodedCount();
    engine::Texture2D* now = cache.addImage("pic/red.png");
    ASSERT_TRUE(now);
    gate.open();
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    stepFrames(1);
    EXPECT_EQ(asked, now);
    EXPECT_EQ(cache.decodedCount(), before + 1);

    // Asked for (or prefetched, behind another) and then wanted at once, the loader somewhere
    // in its decode or past it.
    for (const char* name : {"pic/green.jpg", "skin/1003/1.pvr.ccz", "pic/checker.png"}) {
        SCOPED_TRACE(name);
        for (bool prefetched : {false, true}) {
            cache.removeTextureForKey(name);
            engine::Texture2D* later = nullptr;
            const size_t count = cache.decodedCount();
            if (prefetched) {
                cache.removeTextureForKey("pic/red.png");
                cache.prefetchImage("pic/red.png");
                cache.prefetchImage(name);
            } else {
                cache.addImageAsync(name, nullptr, [&](engine::Texture2D* t) { later = t; });
            }
            engine::Texture2D* at = cache.addImage(name);
            ASSERT_TRUE(at);
            ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
            stepFrames(1);
            if (!prefetched) EXPECT_EQ(later, at);
            EXPECT_EQ(cache.textureForKey(name), at);
            EXPECT_EQ(cache.decodedCount(), count + (prefetched ? 2 : 1));
            EXPECT_EQ(cache.pendingAsync(), 0u);
        }
    }

    // Decoded by the loader, not yet handed over: taken over, not decoded again.
    const size_t count = cache.decodedCount();
    engine::Texture2D* handed = nullptr;
    cache.removeTextureForKey("pic/red.png");
    cache.addImageAsync("pic/red.png", nullptr, [&](engine::Texture2D* t) { handed = t; });
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    engine::Texture2D* taken = cache.addImage("pic/red.png");
    ASSERT_TRUE(taken);
    EXPECT_EQ(cache.decodedCount(), count + 1);
    stepFrames(1);
    EXPECT_EQ(handed, taken);

    // Prefetched and never asked for: cached by the frames that follow, once.
    cache.removeTextureForKey("pic/checker.png");
    const size_t alone = cache.decodedCount();
    cache.prefetchImage("pic/checker.png");
    cache.prefetchImage("pic/checker.png");
    EXPECT_GT(cache.pendingAsync(), 0u);
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    stepFrames(1);
    EXPECT_NE(cache.textureForKey("pic/checker.png"), nullptr);
    EXPECT_EQ(cache.decodedCount(), alone + 1);
    EXPECT_EQ(cache.pendingAsync(), 0u);
}

TEST_F(TextureCacheTest, APrefetchedPictureIsTakenOnceAndAnotherIsLeftToItsCaller) {
    // Never asked for: nothing is decoded and the caller loads it its own way.
    const size_t before = cache.decodedCount();
    EXPECT_EQ(cache.prefetchedImage("pic/green.jpg"), nullptr);
    EXPECT_EQ(cache.prefetchedImage("pic/none.jpg"), nullptr);
    EXPECT_EQ(cache.decodedCount(), before);

    // Queued behind a held loader, or decoded and not yet handed over: taken, decoded once.
    LoaderGate gate(cache);
    cache.prefetchImage("pic/green.jpg");
    engine::Texture2D* queued = cache.prefetchedImage("pic/green.jpg");
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(cache.textureForKey("pic/green.jpg"), queued);
    EXPECT_EQ(cache.prefetchedImage("pic/green.jpg"), queued);
    gate.open();
    cache.prefetchImage("pic/checker.png");
    ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
    engine::Texture2D* decoded = cache.prefetchedImage("pic/checker.png");
    ASSERT_NE(decoded, nullptr);
    stepFrames(1);
    EXPECT_EQ(cache.textureForKey("pic/checker.png"), decoded);
    EXPECT_EQ(cache.decodedCount(), before + 2);
    EXPECT_EQ(cache.pendingAsync(), 0u);
}

TEST_F(TextureCacheTest, APictureQueuedForLaterAndThenWantedSoonIsDecodedOnceWhereverTheQueueStands) {
    // The later entry moves ahead of the other later ones, at the queue's front or behind a
    // soon one. The front is walked through every place inside the queue's storage blocks,
    // since a move from there once wrote into a block the erase had already given back.
    const char* later[] = {"pic/checker.png", "skin/1003/1.pvr.ccz", "other/fire.png"};
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const bool behindSoon = round % 2 == 1;
        for (const char* n : {"pic/red.png", "pic/green.jpg", "pic/checker.png", "skin/1003/1.pvr.ccz",
                              "other/fire.png", "skin/1003/sheet.png"})
            cache.removeTextureForKey(n);
        const size_t count = cache.decodedCount();
        int arrived = 0;
        auto arrive = [&](engine::Texture2D* t) { arrived += t != nullptr; };
        {
            LoaderGate gate(cache);
            if (behindSoon) cache.prefetchImage("pic/green.jpg");
            cache.addImageAsync("pic/red.png", nullptr, arrive);
            for (const char* n : later) cache.addImageAsync(n, nullptr, arrive);
            cache.prefetchImage("pic/red.png");
            cache.prefetchImage("skin/1003/sheet.png");
            gate.open();
        }
        ASSERT_TRUE(cache.waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        stepFrames(1);
        EXPECT_EQ(arrived, 4);
        EXPECT_NE(cache.textureForKey("pic/red.png"), nullptr);
        EXPECT_EQ(cache.decodedCount(), count + (behindSoon ? 6 : 5));
        EXPECT_EQ(cache.pendingAsync(), 0u);
    }
}
