#include <gtest/gtest.h>

#include "core/DisplayGlobals.h"
#include "core/GameLoadScene.h"
#include "core/IosThirdPlat.h"
#include "core/PreLoginScene.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/storage/UserDefaults.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "support/TestJvm.h"

namespace {

// The first-run scene against the host double: whether it asks the host to extract, and how
// it moves on to the patch scene.
class FirstRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        TestHost::reset();
        engine::FileUtils::getInstance()->setResourceRoot(storage.path() + "/");
        ud()->setFilePath(storage.file("UserDefault.xml"));
        g_nDFScreenPix = 1;
        nowScreenWidth = 960;
        nowScreenHeight = 640;
        // Without a platform bridge the patch scene waits: the test sees it, not what follows.
        saved = g_pTPObj;
        g_pTPObj = nullptr;
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_pTPObj = saved;
    }
    static engine::UserDefaults* ud() { return engine::UserDefaults::getInstance(); }

    // The scene entered with the stored versions and the host's extraction count.
    PreLoginScene* Enter(int base, int unzip, int count) {
        director()->reset();
        AlignTo(400);  // the entering frame is no progress step
        ud()->setIntegerForKey("BaseVersion", base);
        ud()->setIntegerForKey("UnZipVersion", unzip);
        TestHost::setInt("getUnZipCnt", count);
        PreLoginScene* scene = PreLoginScene::create();
        director()->runWithScene(scene);
        director()->stepFrame();
        return scene;
    }
    // Advances the clock to the next tick that is `ms` past a whole second (or stays there).
    void AlignTo(uint32_t ms) { clock.advanceMs((ms + 1000 - clock.tickMs() % 1000) % 1000); }
    // Three frames from 40 ms before a whole second: only the second one falls in the first
    // 50 ms of a second, where the scene takes its progress step.
    void ProgressStep() {
        AlignTo(960);
        for (int i = 0; i < 3; ++i) director()->stepFrame();
    }
    bool PatchSceneRuns() { return dynamic_cast<GameLoadScene*>(director()->getRunningScene()) != nullptr; }

    TempDir storage;
    IosThirdPlat* saved = nullptr;
};

TEST_F(FirstRunTest, ExtractsOnFirstStartForOlderPackagesOrWhenTheHostAsks) {
    const struct {
        int base, unzip, count;
        bool extracts;
    } cases[] = {
        {0, 14070100, 0, true},       {-3, 14070100, 0, true},      {1, 14070099, 0, true},
        {1, 14070100, 0, false},      {1, 14070100, 999998, false}, {1, 14070100, 999999, true},
        {1, 14070099, 999999, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.unzip << " " << c.count);
        TestHost::reset();
        PreLoginScene* scene = Enter(c.base, c.unzip, c.count);
        EXPECT_EQ(TestHost::callCount("initResToSDCard"), c.extracts ? 1 : 0);
        EXPECT_EQ(scene->pBar != nullptr, c.extracts);  // the backdrop only while extracting
        EXPECT_EQ(scene->byUnZipState, c.extracts ? 0 : 2);
        // Only the first start of an installation stores its base version.
        EXPECT_EQ(ud()->getIntegerForKey("BaseVersion", 0), c.base <= 0 ? 1 : c.base);
    }
}

TEST_F(FirstRunTest, NothingToExtractMovesOnAtTheNextProgressStep) {
    Enter(1, 14070150, 0);
    EXPECT_FALSE(PatchSceneRuns());
    ProgressStep();
    EXPECT_TRUE(PatchSceneRuns());
    EXPECT_EQ(TestHost::callCount("initResToSDCard"), 0);
    EXPECT_EQ(ud()->getIntegerForKey("UnZipVersion", 0), 14070150);  // nothing was extracted
}

TEST_F(FirstRunTest, ProgressIsShownUntilTheHostEndsAndThenThePackageVersionIsKept) {
    PreLoginScene* scene = Enter(0, 0, 0);
    TestHost::setInt("getUnZipCnt", 2400);
    ProgressStep();
    ASSERT_FALSE(PatchSceneRuns());
    EXPECT_FLOAT_EQ(scene->pBar->getPercentage(), 50.f);
    TestHost::setInt("getUnZipCnt", -1);  // done
    ProgressStep();
    EXPECT_EQ(scene->byUnZipState, 1);
    EXPECT_FALSE(PatchSceneRuns());
    EXPECT_EQ(ud()->getIntegerForKey("UnZipVersion", 0), 0);
    ProgressStep();
    EXPECT_TRUE(PatchSceneRuns());
    EXPECT_EQ(ud()->getIntegerForKey("UnZipVersion", 0), 14070100);
}

} // namespace
