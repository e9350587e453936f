/*
 * Drives the start-up code against expected values: screen fitting, loading and download
 * percentages, the loading overlay, slow-frame counting and the patch list. Static helpers are
 * called directly, while the scene tests step a director under a test clock, so the overlay's age
 * can be set to the millisecond. Their fixture runs two frames before each test, since the first
 * shows the overlay alone and the second builds the world. Scene state is partly held in globals
 * such as g_pMapCenter and pMainMenu, which the tests both set and read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "core/AppDelegate.h"
#include "core/DisplayGlobals.h"
#include "core/GameScene.h"
#include "core/HttpVersionManager.h"
#include "core/PreLoginScene.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "support/EngineTest.h"
#include "windows/hud/MainMenu.h"
#include "ui/InterfaceLayer.h"
#include "world/ControlLayer.h"
#include "world/GuideCenter.h"
#include "world/MapControl.h"
#include "world/MapLayer.h"
#include "world/ParticleCenter.h"

namespace {

// Frame size, expected design size and expected rates. At 960x540 the height gives 540 / 640 =
// 0.84375, and 960 / 0.84375 = 1137.78 is cut to a design width of 1137. At 1920x1080 the axes
// differ: 1920 / 1440 = 1.33333 and 1080 / 900 = 1.2. Rates of 0 belong to frames that equal their
// design size.
struct FitCase {
    float w, h;
    int designW, designH;
    float rateW, rateH;
};

TEST(AppDelegateTest, FitsTheDesignSizeToTheFrame) {
    const FitCase cases[] = {
        {1920, 1080, 1440, 900, 1.33333f, 1.2f}, {1280, 720, 1280, 720, 0, 0},   {960, 540, 1137, 640, 0.84375f, 0.84375f},
        {1280, 600, 1365, 640, 0.9375f, 0.9375f}, {800, 600, 960, 720, 0.83333f, 0.83333f},
        {480, 320, 960, 640, 0.5f, 0.5f},        {1440, 900, 1440, 900, 0, 0},  {1440, 901, 1440, 900, 1.0f, 1.00111f},
        {960, 640, 960, 640, 0, 0},              {960, 639, 961, 640, 0.998437f, 0.998437f},
    };
    for (const FitCase& c : cases) {
        // Cleared for each case, so a rate left by the previous one can't satisfy the check.
        nowRateW = nowRateH = 0;
        AppDelegate::FitScreen(c.w, c.h, 1);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(g_nDFScreenWidth, c.designW);
        EXPECT_EQ(g_nDFScreenHeight, c.designH);
        EXPECT_NEAR(nowRateW, c.rateW, 1e-4);
        EXPECT_NEAR(nowRateH, c.rateH, 1e-4);
        EXPECT_EQ(nowScreenWidth, int(c.w));
        EXPECT_EQ(nowScreenHeight, int(c.h));
    }
}

TEST(PreLoginSceneTest, ExtractionPercentOfTheHostCount) {
    // The percent is count * 100 / 4800 rounded down: 47 gives 0, 48 gives 1, and 9600 is held at
    // 100. Negative counts and those from 999999 up give 0.
    const struct { int count, percent; } cases[] = {
        {0, 0}, {47, 0}, {48, 1}, {2400, 50}, {4800, 100}, {9600, 100}, {999998, 100},
        {999999, 0}, {2000000000, 0}, {-7, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PreLoginScene::ExtractPercent(c.count), c.percent) << c.count;
    // Counts past 21 million must not wrap the product (999999 and above read as one file).
    EXPECT_EQ(PreLoginScene::ExtractPercent(999998), 100);
    // While rising, the values fit (n + 20) / 60: 10 gives 30 / 60 and 39 gives 59 / 60, with 1
    // reached at 40.
    EXPECT_DOUBLE_EQ(PreLoginScene::LightScaleY(10, 768), 0.5);
    EXPECT_DOUBLE_EQ(PreLoginScene::LightScaleY(39, 768), 59 / 60.0);  // still rising
    EXPECT_DOUBLE_EQ(PreLoginScene::LightScaleY(40, 768), 1.0);
    EXPECT_EQ(PreLoginScene::LightX(50, 960, 1), 480 - 384 + 383);
}

TEST(HttpVersionManagerTest, DownloadEstimateNeverDividesByZero) {
    // The results fit first * 8000 / second with 80 as the ceiling: 10000 * 8000 / 2000000 = 40. A
    // zero second argument gives 80, or 0 when the first is zero too. For 536871 the product is
    // 4,294,968,000, which wraps past 2^32 to 704, and the estimate falls to 0.
    EXPECT_EQ(HttpVersionManager::DownloadEstimate(20000, 2000000), 80);
    EXPECT_EQ(HttpVersionManager::DownloadEstimate(10000, 2000000), 40);
    EXPECT_EQ(HttpVersionManager::DownloadEstimate(1000, 0), 80);
    EXPECT_EQ(HttpVersionManager::DownloadEstimate(0, 0), 0);
    // The product is 32-bit: just past 536,870 ms it wraps and the bar drops back.
    EXPECT_LT(HttpVersionManager::DownloadEstimate(536871, 2000000), 80);
}

// A game scene whose frames can be made slow or made to throw.
class ProbeScene : public GameScene {
public:
    void TryUpdate() override {
        // The clock moves before the throw, so a throwing frame is a slow one as well. The base
        // update is then not reached.
        if (clock) clock->advanceMs(extraMs);
        if (throwing) throw std::runtime_error("probe");
        GameScene::TryUpdate();
    }
    TestClock* clock = nullptr;
    uint32_t extraMs = 0;
    bool throwing = false;
};

class GameSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_FIXTURES "/res");
        // The display sizes are globals that the fitting test changes, so they are set again
        // before the scene is created.
        AppDelegate::FitScreen(960, 640, 1);
        scene = engine::createAutoreleased<ProbeScene>();
        ASSERT_NE(scene, nullptr);
        scene->clock = &clock;
        director()->runWithScene(scene);
        director()->stepFrame();
        // A fatal failure in SetUp keeps the test body from running, which matters because the
        // tests use these pointers unchecked.
        ASSERT_NE(g_pMapCenter, nullptr);
        ASSERT_NE(pMainMenu, nullptr);
        // The entering frame put up the overlay alone; the next one builds the world.
        EXPECT_TRUE(scene->pLoadSpr && scene->pLoadSpr->getParent() == scene);
        EXPECT_EQ(scene->getChildByTag(1), nullptr);
        EXPECT_FALSE(scene->bWorldBuilt);
        director()->stepFrame();
        ASSERT_TRUE(scene->bWorldBuilt);
    }
    // Frames until the map change is `age` ms old at the next frame's update.
    void frameAtAge(uint32_t age) {
        // From a whole millisecond the frame's 33,333 us end exactly 33 ms later.
        clock.advanceMicros((1000 - engine::Clock::nowMicros() % 1000) % 1000);
        // Example: at tick 10000 with age 750, enterTick becomes 9283, and the update at tick
        // 10033 sees 750. The outer % 1000 above keeps a clock that is already on a whole
        // millisecond from moving.
        g_pMapCenter->enterTick = clock.tickMs() + 33 - age;
        director()->stepFrame();
    }
    ProbeScene* scene = nullptr;
};

TEST_F(GameSceneTest, LoadingOverlayShowsFadesAndHidesByAge) {
    // Map 27 has the fade effect; on a map without it the counter checked below would stand still.
    g_pMapCenter->mapIndex = 27;
    frameAtAge(750);
    EXPECT_TRUE(scene->pLoadSpr->isVisible());
    EXPECT_EQ(scene->pLoadSpr->getOpacity(), 255);
    EXPECT_TRUE(scene->pBar->isVisible());
    EXPECT_TRUE(scene->pBack->isVisible());
    // The bar runs for 1500 ms, so 750 is 50 percent.
    EXPECT_FLOAT_EQ(scene->pBar->getPercentage(), 50.f);
    EXPECT_TRUE(scene->bOverlayActive);

    const int effects = pMainMenu->nPlayEffectCnt;
    frameAtAge(2000);
    EXPECT_TRUE(scene->pLoadSpr->isVisible());
    // The picture fades over its last 1000 ms with opacity (2500 - age) >> 2, here 500 >> 2 = 125.
    EXPECT_NEAR(scene->pLoadSpr->getOpacity(), (500 >> 2) & 0xFF, 1);  // frames are 33.3 ms
    EXPECT_FALSE(scene->pBar->isVisible());
    EXPECT_FALSE(scene->pBack->isVisible());
    EXPECT_FALSE(scene->bOverlayActive);
    frameAtAge(2100);
    // The frames at 2000 and 2100 add one each.
    EXPECT_EQ(pMainMenu->nPlayEffectCnt, effects + 2);  // once per frame of the fade
    EXPECT_EQ(pMainMenu->nPlayEffect, 219);

    frameAtAge(2500);
    EXPECT_FALSE(scene->pLoadSpr->isVisible());
    EXPECT_EQ(pMainMenu->nPlayEffectCnt, effects + 2);

    // The next map change re-arms the overlay.
    frameAtAge(0);
    EXPECT_TRUE(scene->bOverlayActive);
    EXPECT_TRUE(scene->pLoadSpr->isVisible());
    EXPECT_FLOAT_EQ(scene->pBar->getPercentage(), 0.f);
}

// The overlay's three phases meet at 1499/1500 and 2499/2500 ms; the screen effect of the
// fade belongs to maps 27 and 50 alike and to no other.
TEST_F(GameSceneTest, OverlayPhasesChangeAtTheirBoundsAndTheFadeEffectIsForTwoMaps) {
    // By the same shift, opacity is 1000 >> 2 = 250 at 1500 ms and 1 >> 2 = 0 at 2499 ms, where
    // the picture still counts as visible.
    const struct {
        int map;
        uint32_t age;
        bool picture, bar;
        int opacity;  // -1: not checked
        bool effect;
    } cases[] = {
        {27, 1499, true, true, 255, false}, {27, 1500, true, false, 250, true}, {50, 1500, true, false, 250, true},
        {28, 1500, true, false, 250, false}, {50, 2499, true, false, 0, true},  {50, 2500, false, false, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " age " << c.age);
        g_pMapCenter->mapIndex = c.map;
        // The counter runs on from case to case, so each case compares with its own start.
        const int effects = pMainMenu->nPlayEffectCnt;
        frameAtAge(c.age);
        EXPECT_EQ(scene->pLoadSpr->isVisible(), c.picture);
        EXPECT_EQ(scene->pBar->isVisible(), c.bar);
        EXPECT_EQ(scene->pTip->isVisible(), c.bar);
        if (c.opacity >= 0) EXPECT_EQ(scene->pLoadSpr->getOpacity(), c.opacity);
        // 1499 * 100 / 1500 is 99.93, and the bar takes the whole percent.
        if (c.bar) EXPECT_FLOAT_EQ(scene->pBar->getPercentage(), 99.f);
        EXPECT_EQ(pMainMenu->nPlayEffectCnt, effects + (c.effect ? 1 : 0));
    }
    // The light grows until 599 ms and shrinks from 600.
    frameAtAge(599);
    // The rise fits (age + 200) / 800, so 599 gives 799 / 800.
    EXPECT_FLOAT_EQ(scene->pLight->getScaleY(), 799 / 800.f);
    frameAtAge(600);
    EXPECT_FLOAT_EQ(scene->pLight->getScaleY(), 1.f);
    frameAtAge(1200);
    EXPECT_FLOAT_EQ(scene->pLight->getScaleY(), 0.5f);
}

TEST_F(GameSceneTest, LayerStackAndOverlayByTagAndZOrder) {
    // Tag and z order agree except for tag 4, whose z of 10 puts it above tag 5.
    const struct { int tag, z; } stack[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {4, 10}, {90, 90}, {91, 91},
                                            {92, 92}, {93, 93}, {94, 94}, {95, 95}};
    for (const auto& s : stack) {
        engine::Node* child = scene->getChildByTag(s.tag);
        ASSERT_NE(child, nullptr) << s.tag;
        EXPECT_EQ(child->getZOrder(), s.z) << s.tag;
    }
    EXPECT_EQ(scene->getChildByTag(1), pMapLayer);
    EXPECT_EQ(pMapLayer->pCtrlLayer, pCtrlLayer);
    EXPECT_EQ(scene->getChildByTag(5), g_pLayerIF);
    EXPECT_NE(pGuideCenter, nullptr);
    EXPECT_NE(pParticleCenter, nullptr);
}

// An update of more than 100 ms adds one to slowFrames. A faster one clears a count of 19 but no
// longer one of 20.
TEST_F(GameSceneTest, SlowFramesCountAndOnlyAShortRunIsForgiven) {
    g_pMapCenter->slowFrames = 0;
    scene->extraMs = 150;
    stepFrames(5);
    EXPECT_EQ(g_pMapCenter->slowFrames, 5u);
    scene->extraMs = 0;
    stepFrames(1);
    EXPECT_EQ(g_pMapCenter->slowFrames, 0u);
    scene->extraMs = 101;
    stepFrames(20);
    EXPECT_EQ(g_pMapCenter->slowFrames, 20u);
    // The 33 ms frame step is not part of the measure, or these frames would count as slow.
    scene->extraMs = 100;  // not slower than 100 ms
    stepFrames(3);
    EXPECT_EQ(g_pMapCenter->slowFrames, 20u);
    // Nineteen slow frames in a row are still forgiven by a fast one.
    g_pMapCenter->slowFrames = 0;
    scene->extraMs = 101;
    stepFrames(19);
    EXPECT_EQ(g_pMapCenter->slowFrames, 19u);
    scene->extraMs = 0;
    stepFrames(1);
    EXPECT_EQ(g_pMapCenter->slowFrames, 0u);
}

TEST_F(GameSceneTest, AThrowingFrameLeavesTheCounterAlone) {
    // Starting at 3 tells the outcomes apart: counting would give 7 and clearing would give 0.
    g_pMapCenter->slowFrames = 3;
    scene->extraMs = 500;
    scene->throwing = true;
    stepFrames(4);
    EXPECT_EQ(g_pMapCenter->slowFrames, 3u);
    scene->throwing = false;
    scene->extraMs = 0;
    stepFrames(1);  // later frames run normally
    EXPECT_EQ(g_pMapCenter->slowFrames, 0u);
}

TEST(GameSceneNameTest, PictureOneShowsTheLoadingEffect) {
    // The name check needs neither a director nor a built world, so a bare scene is enough.
    GameScene scene;
    const struct { const char* name; bool one; } cases[] = {
        {"ui/LOADING1.jpg", true}, {"ui/LOADING2.jpg", false}, {"ui/LOADING4.jpg", false}, {"ui/OTHER1.jpg", false}};
    for (const auto& c : cases) {
        scene._CheckLoadingEff(c.name);
        EXPECT_EQ(scene.bPicOneEff, c.one) << c.name;
    }
    for (int i = 0; i < 20; ++i) {
        // The caller owns the returned string and gives it back with free.
        char* name = GetLoadingSpr();
        int n = 0;
        ASSERT_EQ(std::sscanf(name, "ui/LOADING%d.jpg", &n), 1);
        EXPECT_TRUE(n >= 1 && n <= 4);
        std::free(name);
    }
}

} // namespace

#include "core/UrlUpdateCfg.h"
#include "core/xnList.h"

namespace {

TEST(UrlUpdateCfgTest, SectionsBecomePatchesAndHostileNamesAreSkipped) {
    UrlUpdateCfg cfg;
    // Two of the five sections survive: [1] has ".." in its url, [2] a slash in its file name, and
    // [3] no file. The name 14070200x is read as far as its digits go. A missing size becomes 1
    // and a missing filecnt 0.
    cfg.LoadMemory("[abc]\nurl=a.zip\nfile=a.zip\n[14070200x]\nurl=b.zip\nfile=b.zip\nsize=5\nfilecnt=3\n"
                   "[1]\nurl=../x.zip\nfile=y.zip\n[2]\nurl=c.zip\nfile=sub/c.zip\n[3]\nurl=d.zip\n",
                   "http://h/up/");
    ASSERT_EQ(cfg.pList->nCount, 2);
    auto* first = static_cast<UrlTaskInfo*>(cfg.pList->pItems[0]);
    EXPECT_EQ(first->nVersion, 0);  // not a number: asked for on every check
    EXPECT_EQ(first->nSize, 1);
    EXPECT_EQ(first->nFileCnt, 0);
    EXPECT_STREQ(first->szUrl, "http://h/up/a.zip");
    auto* second = static_cast<UrlTaskInfo*>(cfg.pList->pItems[1]);
    EXPECT_EQ(second->nVersion, 14070200);
    EXPECT_EQ(second->nSize, 5);
    EXPECT_EQ(second->nFileCnt, 3);
    // Loading empty text keeps the earlier entries; it takes Clear to empty the list.
    cfg.LoadMemory("");
    EXPECT_EQ(cfg.pList->nCount, 2);
    cfg.Clear();
    EXPECT_EQ(cfg.pList->nCount, 0);
    // Two dots are refused inside a name too, not just as a whole path part.
    for (const char* bad : {"", "a/b", "a\\b", "..", "x..y", "c:x"}) EXPECT_FALSE(UrlUpdateCfg::IsPlainFileName(bad)) << bad;
    EXPECT_TRUE(UrlUpdateCfg::IsPlainFileName("patch-14070200.zip"));
}

// Only the local file must be a plain name: an address on another host is a normal case.
TEST(UrlUpdateCfgTest, UrlsResolveAgainstTheListOrStandAsFullAddresses) {
    // A relative path is appended to the base address, and a leading slash replaces the base's
    // path but keeps its host. The scheme is matched without regard to case and copied as written.
    // Schemes other than http and https, "..", spaces, control characters and an empty url are
    // refused.
    const struct {
        const char* url;
        const char* resolved;  // null: refused
    } cases[] = {
        {"http://cdn.example.com/patch/p1.zip", "http://cdn.example.com/patch/p1.zip"},
        {"HTTPS://cdn.example.com/p1.zip", "HTTPS://cdn.example.com/p1.zip"},
        {"p1.zip", "http://h/up/p1.zip"},
        {"sub/p1.zip", "http://h/up/sub/p1.zip"},
        {"/other/p1.zip", "http://h/other/p1.zip"},
        {"file:///etc/p1.zip", nullptr},
        {"ftp://h/p1.zip", nullptr},
        {"../p1.zip", nullptr},
        {"p 1.zip", nullptr},
        {"p1\r.zip", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(UrlUpdateCfg::ResolveUrl(c.url, "http://h/up/", out), c.resolved != nullptr) << c.url;
        if (c.resolved) EXPECT_EQ(out, c.resolved) << c.url;
    }

    UrlUpdateCfg cfg;
    // Section [2] has no url, so its file name is resolved instead. Section [3] is dropped for its
    // scheme, which leaves two entries.
    cfg.LoadMemory("[1]\nurl=http://cdn.example.com/patch/p1.zip\nfile=p1.zip\n[2]\nfile=p2.zip\n"
                   "[3]\nurl=file:///x.zip\nfile=p3.zip\n",
                   "http://h/up/");
    ASSERT_EQ(cfg.pList->nCount, 2);
    EXPECT_STREQ(static_cast<UrlTaskInfo*>(cfg.pList->pItems[0])->szUrl, "http://cdn.example.com/patch/p1.zip");
    EXPECT_STREQ(static_cast<UrlTaskInfo*>(cfg.pList->pItems[1])->szUrl, "http://h/up/p2.zip");
    EXPECT_STREQ(static_cast<UrlTaskInfo*>(cfg.pList->pItems[1])->szFile, "p2.zip");
}

} // namespace
