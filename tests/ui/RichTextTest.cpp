#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelTTF.h"
#include "support/EngineTest.h"
#include "support/GbkText.h"
#include "ui/CSpecialText.h"
#include "ui/DComponent.h"
#include "ui/SpecialTextCenter.h"

namespace {

std::vector<std::string> g_clicks;
std::vector<STextTouchRec> g_recs;

void OnClick(void* p) { g_clicks.push_back(static_cast<const char*>(p)); }
void OnRec(void* p) { g_recs.push_back(*static_cast<STextTouchRec*>(p)); }

std::string Utf8(const std::string& gbk) { return IConvConvert_GBKToUTF8(gbk.c_str()); }

class RichTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_clicks.clear();
        g_recs.clear();
        g_bIFLayerClicked = false;
        g_nDFScreenPix = 1;
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        scene = runScene();
        // One character at the runs' font size (20 + 2 points).
        charW = engine::LabelTTF::create(Utf8(GbkText("字")), "STHeitiSC-Medium", 22)->getContentSize().width;
    }

    // A view whose top-left corner is at (x, top) in the scene, w x h points.
    CSpecialText* AddView(SpecialTextCenter* m, float x, float top, float w, float h, bool claim = false) {
        CSpecialText* v = CSpecialText::create(m, claim);
        v->setContentSize(engine::Size(w, h));
        v->setPosition(x, top);
        v->nBaseY = int(top);
        v->SetRealRect(engine::Rect(x, top - h, w, h));
        scene->addChild(v);
        v->ResetChildren();
        m->bChanged = false;
        return v;
    }

    std::vector<engine::LabelTTF*> Labels(CSpecialText* v) {
        std::vector<engine::LabelTTF*> out;
        for (engine::Node* n : v->getChildren())
            if (auto* l = dynamic_cast<engine::LabelTTF*>(n)) out.push_back(l);
        return out;
    }

    engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

    engine::Scene* scene = nullptr;
    float charW = 0;
};

}  // namespace

TEST_F(RichTextTest, LongRunsSplitIntoPiecesOnCharacterBoundaries) {
    SpecialTextCenter m;
    EXPECT_EQ(m.AddSText(1, 0, false, std::string(65, 'a').c_str(), 1, 2, 3)->nID, 1);
    EXPECT_EQ(m.pListSText->nCount, 1);
    m.ClearSText();

    m.AddSText(2, 0, false, std::string(66, 'a').c_str(), 1, 2, 3);
    ASSERT_EQ(m.pListSText->nCount, 2);
    EXPECT_EQ(static_cast<STextObj*>(m.pListSText->pItems[0])->nID, 10000002);
    EXPECT_EQ(strlen(static_cast<STextObj*>(m.pListSText->pItems[0])->szText), 64u);
    EXPECT_EQ(strlen(static_cast<STextObj*>(m.pListSText->pItems[1])->szText), 2u);
    m.ClearSText();

    // Byte 63 starts a two-byte character: the first piece takes it whole (65 bytes).
    std::string text = std::string(63, 'a') + GbkText("字") + std::string(10, 'b');
    m.AddSText(3, 0, false, text.c_str(), 1, 2, 3);
    ASSERT_EQ(m.pListSText->nCount, 2);
    EXPECT_EQ(strlen(static_cast<STextObj*>(m.pListSText->pItems[0])->szText), 65u);
    EXPECT_EQ(std::string(static_cast<STextObj*>(m.pListSText->pItems[1])->szText), std::string(10, 'b'));
    m.ClearSText();

    // 130 bytes with id 5, a new line and an offset: only the first piece has both.
    m.AddSText(5, 0, true, std::string(130, 'c').c_str(), 1, 2, 3, nullptr, nullptr, 7);
    ASSERT_EQ(m.pListSText->nCount, 3);
    const int ids[] = {10000005, 20000005, 5};
    const bool newLine[] = {true, false, false};
    const int offset[] = {7, 0, 0};
    for (int i = 0; i < 3; i++) {
        STextObj* o = static_cast<STextObj*>(m.pListSText->pItems[i]);
        EXPECT_EQ(o->nID, ids[i]);
        EXPECT_EQ(o->bNewLine, newLine[i]);
        EXPECT_EQ(o->nOffsetY, offset[i]);
    }
    m.RemoveSText(5, 5);
    EXPECT_EQ(m.pListSText->nCount, 2);
    EXPECT_EQ(m.GetSText(5), nullptr);

    // Equal ids: lookups and changes reach the later run; the list itself is not marked.
    m.ClearSText();
    m.AddSText(7, 0, false, "one", 1, 1, 1);
    STextObj* later = m.AddSText(7, 0, false, "two", 1, 1, 1);
    later->bChanged = false;
    m.bChanged = false;
    EXPECT_EQ(m.GetSText(7), later);
    EXPECT_EQ(m.ChgSText(7, "three", 9, 8, 7), 1);
    EXPECT_STREQ(later->szText, "three");
    EXPECT_TRUE(later->bChanged);
    EXPECT_FALSE(m.bChanged);
    EXPECT_EQ(m.ChgSText(99, "x", 0, 0, 0), 0);
}

TEST_F(RichTextTest, ChineseTextWrapsAtExactWidthsAndTheNextRunFollowsTheLastLine) {
    SpecialTextCenter m;
    const std::string eight = GbkText("一二三四五六七八");
    m.AddSText(1, 0, false, eight.c_str(), 200, 100, 50);
    m.AddSText(2, 0, false, "x", 1, 1, 1);
    const float five = engine::LabelTTF::create(Utf8(GbkText("一二三四五")), "STHeitiSC-Medium", 22)
                           ->getContentSize().width;
    CSpecialText* v = AddView(&m, 0, 600, five + charW / 2, 400);
    std::vector<engine::LabelTTF*> ls = Labels(v);
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[0]->getString(), Utf8(GbkText("一二三四五")));
    EXPECT_EQ(ls[1]->getString(), Utf8(GbkText("六七八")));
    EXPECT_EQ(ls[0]->getColor(), engine::Color3B(200, 100, 50));
    const float lineH = ls[0]->getContentSize().height;
    EXPECT_EQ(ls[0]->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(ls[1]->getPosition(), engine::Vec2(0, -int(lineH) - 3));
    // The short run starts where the last wrapped line ends.
    EXPECT_EQ(ls[2]->getPositionX(), float(int(ls[1]->getContentSize().width)));
    EXPECT_EQ(ls[2]->getPositionY(), ls[1]->getPositionY());
    EXPECT_EQ(v->nContentH, int(lineH) * 2 + 3 + 3);

    // A run that starts exactly at the right edge goes to a new line.
    v->setContentSize(engine::Size(five, 400));
    v->SetRealRect(engine::Rect(0, 200, five, 400));
    m.ClearSText();
    m.AddSText(1, 0, false, GbkText("一二三四五").c_str(), 1, 1, 1);
    m.AddSText(2, 0, false, "x", 1, 1, 1);
    v->ResetChildren();
    ls = Labels(v);
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[1]->getPosition(), engine::Vec2(0, -int(lineH) - 3));
}

// Behind a run that ends near the right edge, a run of which no character fits there is cut
// after no byte: it leaves an empty label on that line and starts whole on the next one.
TEST_F(RichTextTest, ACutOfNoBytesInTheMiddleOfALineMovesTheWholeRunOn) {
    SpecialTextCenter m;
    m.AddSText(1, 0, false, "abcdefgh", 1, 1, 1);
    m.AddSText(2, 0, false, GbkText("甲乙").c_str(), 1, 1, 1, const_cast<char*>("jia"), OnClick);
    const int head = int(engine::LabelTTF::create("abcdefgh", "STHeitiSC-Medium", 22)->getContentSize().width);
    ASSERT_GE(head + charW / 2, 2 * charW);  // the run fits a line of its own
    CSpecialText* v = AddView(&m, 0, 600, float(head) + charW / 2, 400);
    std::vector<engine::LabelTTF*> ls = Labels(v);
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[0]->getString(), "abcdefgh");
    EXPECT_EQ(ls[1]->getString(), "");
    EXPECT_EQ(ls[1]->getPosition(), engine::Vec2(float(head), 0));
    EXPECT_EQ(ls[2]->getString(), Utf8(GbkText("甲乙")));
    // The empty label's line keeps the height the whole run measured before its cut.
    const float lineH = ls[0]->getContentSize().height;
    EXPECT_EQ(ls[2]->getPosition(), engine::Vec2(0, -int(lineH) - 3));
    // Only the shown text is touchable: a tap on the empty place clicks nothing.
    touches()->touchBegan(1, engine::Vec2(float(head) + 2, 600 - lineH / 2));
    touches()->touchEnded(1, engine::Vec2(float(head) + 2, 600 - lineH / 2));
    EXPECT_TRUE(g_clicks.empty());
    const float y = 600 - int(lineH) - 3 - lineH / 2;
    touches()->touchBegan(1, engine::Vec2(4, y));
    touches()->touchEnded(1, engine::Vec2(4, y));
    EXPECT_EQ(g_clicks, std::vector<std::string>{"jia"});
}

TEST_F(RichTextTest, ANarrowViewStillTakesOneWholeCharacterPerLine) {
    SpecialTextCenter m;
    m.AddSText(1, 0, false, GbkText("甲乙丙").c_str(), 1, 1, 1);
    CSpecialText* v = AddView(&m, 0, 600, charW / 3, 400);
    std::vector<engine::LabelTTF*> ls = Labels(v);
    ASSERT_EQ(ls.size(), 3u);
    const char* want[] = {"甲", "乙", "丙"};
    for (int i = 0; i < 3; i++) EXPECT_EQ(ls[i]->getString(), Utf8(GbkText(want[i])));
}

TEST_F(RichTextTest, OffsetsPlaceRunsAndAbsoluteOffsetsIgnoreTheCursor) {
    SpecialTextCenter m;
    m.AddSText(1, 0, false, "ab", 1, 1, 1);
    m.AddSText(2, 0, false, "cd", 1, 1, 1)->nOffsetX = 100120;
    STextObj* down = m.AddSText(3, 0, true, "ef", 1, 1, 1, nullptr, nullptr, 4);
    down->nOffsetX = 10;
    CSpecialText* v = AddView(&m, 0, 600, 500, 400);
    std::vector<engine::LabelTTF*> ls = Labels(v);
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[1]->getPositionX(), 120);
    EXPECT_EQ(ls[2]->getPositionX(), 10);
    EXPECT_EQ(ls[2]->getPositionY(), float(down->nLineY - 4));
    EXPECT_LT(down->nLineY, 0);
}

TEST_F(RichTextTest, TapsOnLinkedRunsClickOnReleaseAndDragsDoNot) {
    SpecialTextCenter m;
    m.AddSText(1, 0, false, GbkText("普通").c_str(), 10, 20, 30);
    m.AddSText(2, 0, false, GbkText("链接").c_str(), 200, 100, 60, (void*)"link", OnClick);
    for (int i = 0; i < 30; i++) m.AddSText(10 + i, 0, true, "line", 1, 1, 1);
    CSpecialText* v = AddView(&m, 100, 500, 300, 100);
    std::vector<engine::LabelTTF*> ls = Labels(v);
    engine::LabelTTF* link = ls[1];
    const float lx = 100 + link->getPositionX() + 4;
    const float ly = 500 - 5;

    // Down tints the run at half its colour; the click comes on release.
    touches()->touchBegan(1, engine::Vec2(lx, ly));
    EXPECT_EQ(link->getColor(), engine::Color3B(100, 50, 30));
    EXPECT_TRUE(g_clicks.empty());
    touches()->touchMoved(1, engine::Vec2(lx, ly - 2));   // 2 points is not a drag
    touches()->touchEnded(1, engine::Vec2(lx, ly - 2));
    ASSERT_EQ(g_clicks.size(), 1u);
    EXPECT_EQ(g_clicks[0], "link");
    EXPECT_EQ(link->getColor(), engine::Color3B(200, 100, 60));
    EXPECT_FALSE(g_bIFLayerClicked);

    // A tap on the plain run calls nothing.
    touches()->touchBegan(1, engine::Vec2(102, ly));
    touches()->touchEnded(1, engine::Vec2(102, ly));
    EXPECT_EQ(g_clicks.size(), 1u);

    // A drag that begins on the link scrolls and only restores its colour.
    touches()->touchBegan(1, engine::Vec2(lx, ly));
    touches()->touchMoved(1, engine::Vec2(lx, ly + 20));
    EXPECT_TRUE(v->bDragging);
    EXPECT_EQ(v->getPositionY(), 520);
    touches()->touchEnded(1, engine::Vec2(lx, ly + 20));
    EXPECT_EQ(g_clicks.size(), 1u);
    EXPECT_EQ(link->getColor(), engine::Color3B(200, 100, 60));

    // A cancelled touch on the link restores its colour without a click.
    touches()->touchBegan(1, engine::Vec2(lx, ly));
    EXPECT_EQ(link->getColor(), engine::Color3B(100, 50, 30));
    touches()->touchCancelled(1);
    EXPECT_EQ(link->getColor(), engine::Color3B(200, 100, 60));
    EXPECT_EQ(g_clicks.size(), 1u);
    EXPECT_FALSE(g_bIFLayerClicked);

    // Outside the view's rectangle nothing is taken.
    touches()->touchBegan(1, engine::Vec2(50, ly));
    EXPECT_FALSE(g_bIFLayerClicked);
    touches()->touchEnded(1, engine::Vec2(50, ly));
}

TEST_F(RichTextTest, TouchRecordRunsGetEveryPhase) {
    SpecialTextCenter m;
    STextObj* name = m.AddSText(1, 0, false, "name", 255, 255, 255, (void*)"p", OnRec);
    name->bTouchRec = true;
    AddView(&m, 0, 600, 300, 200);
    touches()->touchBegan(1, engine::Vec2(6, 595));
    touches()->touchEnded(1, engine::Vec2(6, 595));
    ASSERT_EQ(g_recs.size(), 2u);
    EXPECT_EQ(g_recs[0].nPhase, 1);
    EXPECT_EQ(g_recs[0].pParam, (void*)"p");
    EXPECT_EQ(g_recs[1].nPhase, 0);
    touches()->touchBegan(1, engine::Vec2(6, 595));
    touches()->touchMoved(1, engine::Vec2(6, 560));
    touches()->touchEnded(1, engine::Vec2(6, 560));
    ASSERT_EQ(g_recs.size(), 4u);
    EXPECT_EQ(g_recs[3].nPhase, 2);
}

TEST_F(RichTextTest, ShortContentRefusesDragsAndStickEndShowsTheEnd) {
    SpecialTextCenter m;
    m.AddSText(1, 0, false, "short", 1, 1, 1);
    CSpecialText* v = AddView(&m, 0, 600, 300, 200);
    EXPECT_TRUE(v->bAtStart && v->bAtEnd);
    touches()->touchBegan(1, engine::Vec2(150, 500));
    EXPECT_FALSE(g_bIFLayerClicked);   // nothing to scroll: the touch goes on below
    touches()->touchEnded(1, engine::Vec2(150, 500));

    m.bStickEnd = true;
    for (int i = 0; i < 20; i++) m.AddSText(10 + i, 0, true, "row", 1, 1, 1);
    v->ResetChildren();
    EXPECT_GT(v->nContentH, 200);
    EXPECT_EQ(v->getPositionY(), float(600 + v->nContentH - 200));
    EXPECT_TRUE(m.bBarActive);
}

TEST_F(RichTextTest, ScrollBarThumbFollowsTheLayoutAndPlacesTheContent) {
    SpecialTextCenter m;
    DComponent bar("bar"), btn("btn");
    bar.nY = 100;
    bar.nH = 200;
    btn.nH = 200;   // as tall as its track: nothing may divide by zero
    m.SetSlide(&bar, &btn, true);
    EXPECT_EQ(bar.pfnEvent, SpecialSlideEvent);
    EXPECT_EQ(btn.nY, 100);
    for (int i = 0; i < 30; i++) m.AddSText(i, 0, true, "row", 1, 1, 1);
    CSpecialText* v = AddView(&m, 0, 600, 300, 100);
    v->ResetPose();
    EXPECT_EQ(v->getPositionY(), 600);

    btn.nH = 40;
    v->ResetChildren();
    // After a layout of long content the thumb stands at the content's end.
    int want = 100 + int(float(v->nContentH - 100) * 160 / float(v->nContentH - 50));
    EXPECT_EQ(btn.nY, want);
    InterfaceEvent ev{0, 0, INTERFACE_EVENT_DOWN, &bar};
    SpecialSlideEvent(&ev, &m);
    EXPECT_EQ(btn.nY, 100);   // clamped to the top of the track
    EXPECT_TRUE(m.bResetPose);
    v->ResetPose();
    EXPECT_EQ(v->getPositionY(), 600);
}

TEST_F(RichTextTest, RunsRemovedDuringATapAreNotReached) {
    SpecialTextCenter m;
    m.AddSText(1, 0, false, "link", 200, 100, 60, (void*)"link", OnClick);
    AddView(&m, 0, 600, 300, 200);
    touches()->touchBegan(1, engine::Vec2(6, 595));
    m.ClearSText();   // the window drops its lines before the next layout
    touches()->touchEnded(1, engine::Vec2(6, 595));
    EXPECT_TRUE(g_clicks.empty());
    EXPECT_FALSE(g_bIFLayerClicked);
}
