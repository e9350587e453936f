#include <gtest/gtest.h>

#include <vector>

#include "UiLayerFixture.h"
#include "core/CSoundCenter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "ui/FrameLayer.h"
#include "world/GuideCenter.h"

namespace {

using engine::Vec2;

std::vector<int> g_pages;
void OnStop(int page) { g_pages.push_back(page); }

struct RectHit {
    int event, x, y;
};
std::vector<RectHit> g_rectHits;
void OnRect(int event, int x, int y, void*) { g_rectHits.push_back({event, x, y}); }

// A 200 x 100 window whose top-left corner is at (100, 200): a horizontal strip of six
// 100-point pages, page 0 at x 100 and page k at 100 - 100 k, or a vertical column.
class FrameLayerTest : public UiLayerTest {
protected:
    void SetUp() override {
        UiLayerTest::SetUp();
        g_pages.clear();
        g_rectHits.clear();
    }
    FrameLayer* Strip(bool horizontal, int pageSize) {
        FrameLayer* fl = FrameLayer::create();
        fl->SetRealRect(engine::Rect(100, 100, 200, 100));
        if (horizontal) {
            fl->bLockY = true;
            fl->SetLimitRect(engine::Rect(-300, 100, 600, 100));
        } else {
            fl->bLockX = true;
            fl->SetLimitRect(engine::Rect(100, 100, 200, 600));
        }
        fl->nPageSize = pageSize;
        fl->pfnStop = OnStop;
        fl->setPosition(Vec2(100, 200));
        scene->addChild(fl);
        return fl;
    }
    // A drag from (x, y) by (dx, dy) in steps of 10 points, lasting ms.
    void Drag(float x, float y, float dx, float dy, uint32_t ms) {
        touches()->touchBegan(1, Vec2(x, y));
        const int steps = int((std::abs(dx) + std::abs(dy)) / 10);
        for (int i = 1; i <= steps; i++) {
            clock.advanceMs(ms / steps);
            touches()->touchMoved(1, Vec2(x + dx * i / steps, y + dy * i / steps));
        }
        clock.advanceMs(ms - (ms / steps) * steps);
        touches()->touchEnded(1, Vec2(x + dx, y + dy));
    }
    void Settle() { stepFrames(20); }
};

}  // namespace

TEST_F(FrameLayerTest, ADragRestsWhereItEndsAndAThrowCarriesOn) {
    FrameLayer* fl = Strip(true, 0);
    Drag(250, 150, -60, 0, 200);  // 60 points in 200 ms: no throw
    Settle();
    EXPECT_FLOAT_EQ(fl->getPositionX(), 40);
    EXPECT_FLOAT_EQ(fl->getPositionY(), 200);  // vertical travel locked

    Drag(250, 150, -60, 0, 50);  // 60 points in 50 ms: thrown on by as much again
    Settle();
    EXPECT_FLOAT_EQ(fl->getPositionX(), -80);

    Drag(250, 150, -150, 0, 50);  // the throw is at most a third of the window
    Settle();
    EXPECT_NEAR(fl->getPositionX(), -80 - 150 - 200.0f / 3, 0.01f);
    Drag(250, 150, -30, 0, 10);
    Settle();
    EXPECT_FLOAT_EQ(fl->getPositionX(), -300);  // clamped: the strip's end shows
    EXPECT_FALSE(g_bIFLayerClicked);
}

TEST_F(FrameLayerTest, ReleasesSnapToPagesAQuarterPastTheBoundary) {
    struct Case {
        float from;  // drag distance, leftwards is towards higher pages
        int page;
        float x;
    };
    FrameLayer* fl = Strip(true, 100);
    const Case steps[] = {
        {-20, 0, 100},  // 20 past page 0: back
        {-30, 1, 0},    // 30 past: on to page 1
        {20, 1, 0},     // 20 back from page 1: stays
        {30, 0, 100},   // 30 back: page 0
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.from);
        g_pages.clear();
        Drag(200, 150, c.from, 0, 300);
        EXPECT_EQ(g_pages, std::vector<int>{-1});  // the touch hit no rectangle; the page comes at the end
        Settle();
        EXPECT_FLOAT_EQ(fl->getPositionX(), c.x);
        EXPECT_EQ(fl->nCurPage, c.page);
        ASSERT_FALSE(g_pages.empty());
        EXPECT_EQ(g_pages.back(), c.page);
    }
}

TEST_F(FrameLayerTest, VerticalPagesGoToTheNearestHalfStaysBack) {
    const int cases[][2] = {{49, 0}, {51, 1}, {50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        FrameLayer* fl = Strip(false, 100);
        fl->setPosition(Vec2(100, 200 + float(c[0])));
        Vec2 t = fl->getPosition();
        fl->SetStopPositon(t, false, false, 0.5f);
        EXPECT_FLOAT_EQ(t.y, 200 + 100 * c[1]);
        EXPECT_EQ(fl->nCurPage, c[1]);
        scene->removeChild(fl);
    }
}

TEST_F(FrameLayerTest, ReleasesOutsideTheLimitsSnapBackToAnEnd) {
    FrameLayer* fl = Strip(true, 0);
    Vec2 t(120, 200);  // bottom-right corner out to the right of the strip
    fl->SetStopPositon(t, false, false, 0.5f);
    EXPECT_EQ(t, Vec2(100, 200));
    t = Vec2(-350, 200);  // top-left corner out to the left
    fl->SetStopPositon(t, false, false, 0.5f);
    EXPECT_EQ(t, Vec2(-300, 200));
    Settle();
    EXPECT_EQ(fl->getPosition(), Vec2(-300, 200));

    // Content no larger than its window always comes back to one place.
    fl->SetLimitRect(engine::Rect(100, 100, 200, 100));
    for (Vec2 p : {Vec2(90, 190), Vec2(130, 230), Vec2(100, 200)}) {
        fl->SetStopPositon(p, false, false, 0.5f);
        EXPECT_EQ(p, Vec2(100, 200));
    }
}

TEST_F(FrameLayerTest, LongSnapsMarkSnappingAndCanRefuseTouches) {
    engine::FileUtils::getInstance()->setResourceRoot(UI_FIXTURES);
    auto* audio = new engine::NullAudioBackend();
    engine::AudioEngine::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));
    CSoundCenter sound;  // the snap sound plays through it
    snprintf(sound.szSoundRoot, sizeof sound.szSoundRoot, "%s", engine::FileUtils::getInstance()->getResourceRoot().c_str());
    g_pSoundCenter = &sound;
    auto slides = [audio]() {
        int n = 0;
        for (const auto& e : audio->events())
            if (e.what == "effect" && e.path.find("Sound/slide.ogg") != std::string::npos) n++;
        return n;
    };
    FrameLayer* fl = Strip(true, 0);
    fl->bNoTouchWhileSnapping = true;
    fl->setPosition(Vec2(110, 200));
    Vec2 t = fl->getPosition();
    fl->SetStopPositon(t, false, true, 0.5f);  // 10 points: quiet
    EXPECT_FALSE(fl->bSnapping);
    EXPECT_EQ(slides(), 0);
    Settle();
    fl->setPosition(Vec2(131, 200));
    t = fl->getPosition();
    fl->SetStopPositon(t, false, true, 0.5f);  // 31 points
    EXPECT_TRUE(fl->bSnapping);
    EXPECT_EQ(slides(), 1);
    stepFrames(2);
    touches()->touchBegan(1, Vec2(200, 150));
    EXPECT_FALSE(g_bIFLayerClicked);  // refused while snapping
    touches()->touchEnded(1, Vec2(200, 150));
    Settle();
    EXPECT_FALSE(fl->bSnapping);
    touches()->touchBegan(1, Vec2(200, 150));
    EXPECT_TRUE(g_bIFLayerClicked);
    touches()->touchEnded(1, Vec2(200, 150));
    Settle();

    // Snapping alone refuses nothing: without the flag a touch is taken and stops the
    // content where the snap has brought it.
    fl->bNoTouchWhileSnapping = false;
    fl->setPosition(Vec2(131, 200));
    t = fl->getPosition();
    fl->SetStopPositon(t, false, true, 0.5f);
    ASSERT_TRUE(fl->bSnapping);
    stepFrames(2);
    const Vec2 midway = fl->getPosition();
    touches()->touchBegan(1, Vec2(200, 150));
    EXPECT_TRUE(g_bIFLayerClicked);
    EXPECT_EQ(fl->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(fl->getPosition(), midway);
    touches()->touchEnded(1, Vec2(200, 150));
    Settle();

    fl->bTouchOff = true;
    touches()->touchBegan(1, Vec2(200, 150));
    EXPECT_FALSE(g_bIFLayerClicked);
    touches()->touchEnded(1, Vec2(200, 150));
    fl->bTouchOff = false;
    touches()->touchBegan(1, Vec2(350, 150));  // outside the real rectangle
    EXPECT_FALSE(g_bIFLayerClicked);
    touches()->touchEnded(1, Vec2(350, 150));
    g_pSoundCenter = nullptr;
    engine::AudioEngine::getInstance()->setBackend(nullptr);
}

TEST_F(FrameLayerTest, AButtonDraggedWithTheListSeesTheFullTravel) {
    FrameLayer* fl = Strip(false, 0);
    // A rectangle in the column's first row, 200 x 40 at the top.
    fl->AddRegEvent(engine::Rect(0, -40, 200, 40), nullptr, OnRect, 1);
    Drag(150, 180, 0, 40, 400);
    ASSERT_GE(g_rectHits.size(), 3u);
    EXPECT_EQ(g_rectHits.front().event, 0);
    const RectHit down = g_rectHits.front();
    for (size_t i = 1; i + 1 < g_rectHits.size(); i++) {
        EXPECT_EQ(g_rectHits[i].event, 1);
        EXPECT_EQ(g_rectHits[i].y, g_rectHits[1].y);  // the finger stays on the moving row
    }
    EXPECT_EQ(g_rectHits.back().event, 2);
    EXPECT_EQ(g_rectHits.back().y, down.y + 40);  // no tap
    EXPECT_FLOAT_EQ(fl->getPositionY(), 240);

    // A tap outside every rectangle tells the owner with -1.
    g_pages.clear();
    touches()->touchBegan(1, Vec2(150, 110));
    touches()->touchEnded(1, Vec2(150, 110));
    ASSERT_FALSE(g_pages.empty());
    EXPECT_EQ(g_pages.front(), -1);
}

TEST_F(FrameLayerTest, TheGuideHoldsFramesStillWhileItsFormIsShown) {
    FrameLayer* fl = Strip(true, 0);
    DForm* form = Form("guided", 0, 0, 10, 10);
    GuideCenter guide;
    guide.current = new GuideObj();
    guide.current->shownForm = form;
    pGuideCenter = &guide;
    form->bHasLayer = true;
    Drag(250, 150, -60, 0, 300);
    EXPECT_FLOAT_EQ(fl->getPositionX(), 100);
    form->bHasLayer = false;
    Drag(250, 150, -60, 0, 300);
    Settle();
    EXPECT_FLOAT_EQ(fl->getPositionX(), 40);
    pGuideCenter = nullptr;
}

TEST_F(FrameLayerTest, OpacityAndColourReachTheDirectChildren) {
    FrameLayer* fl = Strip(true, 0);
    FrameLayer* inner = FrameLayer::create();
    engine::Node* leaf = engine::Node::create();
    inner->addChild(leaf);
    fl->addChild(inner);
    fl->setOpacity(100);
    fl->setColor(engine::Color3B(10, 20, 30));
    EXPECT_EQ(fl->byOpacity, 100);
    EXPECT_EQ(inner->getOpacity(), 100);
    EXPECT_EQ(leaf->getOpacity(), 100);  // passed on by the inner frame layer
    EXPECT_EQ(leaf->getColor(), engine::Color3B(10, 20, 30));
}

TEST_F(FrameLayerTest, LoopedContentWrapsByHalfItsWidth) {
    FrameLayer* fl = Strip(true, 100);
    fl->bLoop = true;
    // The strip is 600 wide: a jump by 600 / 2 - 25 shows the same picture.
    const float cases[][2] = {{100, -175}, {50, -225}, {-250, -250}, {-350, -75}};
    for (const auto& c : cases) {
        fl->setPosition(Vec2(c[0], 200));
        EXPECT_FLOAT_EQ(fl->getPositionX(), c[1]) << c[0];
    }
    fl->bLockX = true;  // a vertical loop does not wrap
    fl->setPosition(Vec2(100, 200));
    EXPECT_FLOAT_EQ(fl->getPositionX(), 100);
}
