#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CObjSSprite.h"
#include "ui/DComponent.h"
#include "ui/DInterface.h"
#include "ui/ViewTest.h"

namespace {

class SpriteViewTest : public ViewTest {
protected:
    CObjSSprite* Build(DComponent* c) { return Add(CObjSSprite::create(c)); }
    static engine::Color3B Color(engine::Node* n) { return n->getColor(); }
};

bool SameColor(const engine::Color3B& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

}  // namespace

TEST_F(SpriteViewTest, PicturesResolveByTypeAndSource) {
    DComponent& sspr = Comp("icon", COMPONENT_SSPR);
    sspr.SetViewSpr("BT_KG.png");  // a frame of a loaded sheet, named "ui/BT_KG.png"
    CObjSSprite* v = Build(&sspr);
    ASSERT_NE(v->getTexture(), nullptr);
    EXPECT_EQ(v->getTexture()->filter(), engine::Texture2D::Filter::Nearest);
    EXPECT_EQ(v->getTextureRect(), engine::Rect(0, 0, 32, 32));
    EXPECT_EQ(sspr.nSprWidth, 32);
    EXPECT_EQ(sspr.pView, v);

    sspr.SetViewSpr("PLAIN.png");  // no such frame: the file "ui/PLAIN.png"
    EXPECT_EQ(v->getContentSize(), engine::Size(10, 6));
    EXPECT_EQ(sspr.nSprWidth, 10);
    EXPECT_EQ(sspr.nSprHeight, 6);
    EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("ui/PLAIN.png"), nullptr);

    DComponent& guide = Comp("map", COMPONENT_MAPGUIDE);
    guide.SetViewSpr("Map/3/minmap.jpg");  // the path as given, as a JPEG of its own
    CObjSSprite* g = Build(&guide);
    EXPECT_EQ(g->getContentSize(), engine::Size(64, 48));
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("Map/3/minmap.jpg"), nullptr);
    EXPECT_EQ(g->getTexture()->filter(), engine::Texture2D::Filter::Linear);

    DComponent& missing = Comp("x", COMPONENT_SSPR);
    missing.SetViewSpr("NOSUCH.png");
    CObjSSprite* m = Build(&missing);
    EXPECT_EQ(m->getTexture(), nullptr);
    EXPECT_EQ(missing.nSprWidth, 0);
}

TEST_F(SpriteViewTest, EmptyPictureLeavesAButtonItsBox) {
    g_nDFScreenPix = 2;
    DComponent& button = Comp("b", COMPONENT_BUTTON);
    button.nW = 81;
    button.nH = 40;
    CObjSSprite* b = Build(&button);
    EXPECT_EQ(b->getContentSize(), engine::Size(40, 20));  // 81 / 2, 40 / 2
    button.SetViewSpr("BT_KG.png");
    EXPECT_EQ(button.nSprWidth, 64);  // 32 points at two interface pixels each
    button.SetViewSpr("");
    EXPECT_EQ(b->getTexture(), nullptr);
    EXPECT_EQ(b->getContentSize(), engine::Size(40, 20));

    DComponent& plain = Comp("s", COMPONENT_SSPR);
    plain.SetViewSpr("BT_KG.png");
    CObjSSprite* s = Build(&plain);
    plain.SetViewSpr("");
    EXPECT_EQ(s->getContentSize(), engine::Size(0, 0));
}

TEST_F(SpriteViewTest, ViewReplaysWhatTheComponentHeldBeforeIt) {
    DComponent& c = Comp("c", COMPONENT_SSPR);
    c.nW = 100;
    c.nH = 40;
    c.byAlignX = 0;
    c.byAlignY = 2;
    c.SetViewSpr("BT_KG.png");
    c.SetCaption("\xC4\xE3\xBA\xC3", 1);  // GBK text
    c.SetSelectSpr("BT_SEL.png", true);
    c.SetSprColor(255, 128, 10);
    c.SetLock(true);
    c.SetEnable(false);
    c.SetAddSprByTag("TAG.png", 4, 6, 77, 150, 0, 10);
    c.SetScale(2.0f, 0.5f);

    CObjSSprite* v = Build(&c);
    EXPECT_EQ(v->getAnchorPoint(), engine::Vec2(0, 0));  // left, bottom
    ASSERT_NE(v->pCaption, nullptr);
    EXPECT_EQ(v->pCaption->getString(), "\xE4\xBD\xA0\xE5\xA5\xBD");  // UTF-8 of the same text
    EXPECT_EQ(v->pCaption->getZOrder(), 20);
    EXPECT_EQ(v->pCaption->getDimensions(), engine::Size(0, 0));  // code-made: no wrap box
    EXPECT_GT(c.nCaptionWidth, 0);
    engine::Node* sel = v->getChildByTag(9999);
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->getZOrder(), 1);
    EXPECT_TRUE(SameColor(Color(v), 127, 64, 5));
    EXPECT_TRUE(SameColor(Color(v->pCaption), 127, 64, 5));
    EXPECT_EQ(v->getShaderProgram(), engine::ShaderProgram::grey());
    engine::Node* tag = v->getChildByTag(77);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->getPosition(), engine::Vec2(4, 6));
    EXPECT_FLOAT_EQ(tag->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(tag->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 0.5f);
}

TEST_F(SpriteViewTest, LaterChangesReachTheViewAtOnce) {
    DComponent& c = Comp("c", COMPONENT_SSPR);
    c.SetSprColor(255, 128, 10);
    CObjSSprite* v = Build(&c);
    EXPECT_EQ(v->getTexture(), nullptr);
    c.SetViewSpr("BT_KG.png");
    EXPECT_EQ(v->getContentSize(), engine::Size(32, 32));
    c.SetLock(true);
    EXPECT_TRUE(SameColor(Color(v), 127, 64, 5));
    c.SetLock(false);
    EXPECT_TRUE(SameColor(Color(v), 255, 128, 10));
    c.SetEnable(false);
    EXPECT_EQ(v->getShaderProgram(), engine::ShaderProgram::grey());
    c.SetEnable(true);
    EXPECT_EQ(v->getShaderProgram(), engine::ShaderProgram::positionTextureColor());

    c.SetAddSprByTag("TAG.png", 0, 0, 5, 150, 0, 99);  // z 99 scales both ways
    engine::Node* t = v->getChildByTag(5);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->getScaleY(), 1.5f);
    c.SetAddSprByTag("TAG.png", 0, 0, 6, 100, 90, 10);
    engine::Node* r = v->getChildByTag(6);
    EXPECT_EQ(r->getAnchorPoint(), engine::Vec2(0, 0.5f));
    c.SetAddSprByTag("TAG.png", 0, 0, 6, 100, 92, 10);
    EXPECT_FLOAT_EQ(r->getRotation(), 90.0f);  // small turns are ignored
    c.SetAddSprByTag("TAG.png", 0, 0, 6, 100, 94, 10);
    EXPECT_FLOAT_EQ(r->getRotation(), 94.0f);

    c.SetCaption("a", 0);
    engine::LabelTTF* first = v->pCaption;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAnchorPoint(), engine::Vec2(0, 0));  // a view with a picture
    c.SetCaption("", 0);
    EXPECT_EQ(v->pCaption, nullptr);
    c.SetCaption("b", 0);
    ASSERT_NE(v->pCaption, nullptr);
    EXPECT_EQ(v->pCaption->getString(), "b");
    c.SetOpacity(100);
    EXPECT_EQ(v->pCaption->getOpacity(), 100);
    c.SetViewSpr("PLAIN.png");  // a new picture resets scale and opacity
    EXPECT_EQ(v->getOpacity(), 255);
    EXPECT_EQ(v->pCaption->getOpacity(), 255);
    // Tagged pictures go with the old picture: an empty child of the tag stays.
    auto* emptied = static_cast<engine::Sprite*>(v->getChildByTag(5));
    ASSERT_NE(emptied, nullptr);
    EXPECT_EQ(emptied->getTexture(), nullptr);
    EXPECT_EQ(c.pListTagSpr->nCount, 0);
}

// The selection overlay takes its place in front of or behind the picture when it is made;
// a later picture keeps that place, whatever side it asks for, until the overlay goes.
TEST_F(SpriteViewTest, TheSelectionOverlayKeepsTheSideItWasMadeOn) {
    DComponent& c = Comp("c", COMPONENT_SSPR);
    c.SetViewSpr("BT_KG.png");
    CObjSSprite* v = Build(&c);
    c.SetSelectSpr("BT_SEL.png", true);
    engine::Node* sel = v->getChildByTag(9999);
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->getZOrder(), 1);
    EXPECT_EQ(sel->getAnchorPoint(), engine::Vec2(0, 0));
    c.SetSelectSpr("BT_KG.png", false);
    ASSERT_EQ(v->getChildByTag(9999), sel);
    EXPECT_EQ(sel->getZOrder(), 1);
    EXPECT_FALSE(c.bSelectFront);
    c.SetSelectSpr("", false);
    EXPECT_EQ(v->getChildByTag(9999), nullptr);
    c.SetSelectSpr("BT_SEL.png", false);
    ASSERT_NE(v->getChildByTag(9999), nullptr);
    EXPECT_EQ(v->getChildByTag(9999)->getZOrder(), -1);
}

TEST_F(SpriteViewTest, CaptionOfAViewWithoutPictureHangsFromTheAnchor) {
    DComponent& c = Comp("c", COMPONENT_SSPR);
    c.bCaptionWrap = true;
    c.nW = 120;
    c.nH = 30;
    c.byAlignX = 2;
    c.SetCaption("txt", 2);
    CObjSSprite* v = Build(&c);
    ASSERT_NE(v->pCaption, nullptr);
    EXPECT_EQ(v->pCaption->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
    EXPECT_EQ(v->pCaption->getDimensions(), engine::Size(120, 30));
    EXPECT_EQ(v->pCaption->getHorizontalAlignment(), engine::LabelTTF::HAlign::Right);
    EXPECT_EQ(v->pCaption->getVerticalAlignment(), engine::LabelTTF::VAlign::Bottom);
}

// A caption read from the form file keeps the alignment it loads with, 0: the text sits at
// the top left of its component's box until a window sets the caption with its own.
TEST_F(SpriteViewTest, AFormFileCaptionSitsAtTheTopLeftOfItsBox) {
    std::unique_ptr<DInterface> ui;
    {
        ScopedResourceRoot at(DUSKMERE_FIXTURES "/res");
        ui.reset(new DInterface("ui/Interface.IFP"));
    }
    DComponent* ok = ui->GetComponent("bag", "ok");  // a button with a picture and a caption
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->nCaptionAlign, 0);
    CObjSSprite* v = Build(ok);
    ASSERT_NE(v->pCaption, nullptr);
    EXPECT_EQ(v->pCaption->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(v->pCaption->getDimensions(), engine::Size(80, 40));
    EXPECT_EQ(v->pCaption->getHorizontalAlignment(), engine::LabelTTF::HAlign::Left);
    EXPECT_EQ(v->pCaption->getVerticalAlignment(), engine::LabelTTF::VAlign::Top);
    ok->SetCaption("x", 1);
    EXPECT_EQ(v->pCaption->getHorizontalAlignment(), engine::LabelTTF::HAlign::Center);
    EXPECT_EQ(v->pCaption->getVerticalAlignment(), engine::LabelTTF::VAlign::Center);
    v->removeFromParent();
    stepFrames(1);  // the view goes before the interface that owns its component
}

// An item count reads on its icon and stays inside its cell: rimmed in dark, on one line, at
// its font size while the digits fit the cell's width and smaller once they would not.
TEST_F(SpriteViewTest, ACountFitsItsCellOnOneLine) {
    const std::string longest = "9999";
    DComponent& probe = Comp("probe", COMPONENT_SSPR);
    probe.bCaptionWrap = true;
    probe.nW = probe.nH = 64;
    probe.bCountCaption = true;
    probe.nFontSize = 18;
    probe.SetCaption(longest.c_str(), 2);
    CObjSSprite* p = Build(&probe);
    ASSERT_NE(p->pCaption, nullptr);
    ASSERT_GT(p->pCaption->getOutline(), 0);
    const int fits = p->pCaption->measureWidth(longest, 18);  // the narrowest cell it fits at 18
    ASSERT_GT(fits, 0);
    struct Case {
        const char* count;
        int width;
        bool full;
    } cases[] = {
        {"9999", fits, true},       // at the bound
        {"9999", fits + 1, true},
        {"9999", fits - 1, false},  // one pixel short: smaller, still inside
        {"99999", fits, false},     // one digit more than fits
        {"7", 20, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.count) + " in " + std::to_string(k.width));
        DComponent& cell = Comp("cell", COMPONENT_SSPR);
        cell.SetViewSpr("BT_KG.png");
        cell.bCaptionWrap = true;
        cell.nW = k.width;
        cell.nH = 40;
        cell.bCountCaption = true;
        cell.nFontSize = 18;
        cell.SetCaption(k.count, 2);
        CObjSSprite* v = Build(&cell);
        engine::LabelTTF* label = v->pCaption;
        ASSERT_NE(label, nullptr);
        if (k.full)
            EXPECT_EQ(label->getFontSize(), 18.f);
        else
            EXPECT_LT(label->getFontSize(), 18.f);
        EXPECT_LE(label->measureWidth(k.count, label->getFontSize()), k.width);
        EXPECT_EQ(label->lineCount(), 1u);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::LabelTTF::HAlign::Right);
        EXPECT_EQ(label->getVerticalAlignment(), engine::LabelTTF::VAlign::Bottom);
    }
    DComponent& plain = Comp("plain", COMPONENT_SSPR);
    plain.SetCaption("name", 0);
    CObjSSprite* v = Build(&plain);
    EXPECT_EQ(v->pCaption->getOutline(), 0);  // other captions keep their plain look
}

TEST_F(SpriteViewTest, GoneViewLeavesTheComponentItsValues) {
    DComponent& c = Comp("c", COMPONENT_SSPR);
    CObjSSprite* old = Build(&c);
    CObjSSprite* fresh = Build(&c);  // the form opened again while the old layer closes
    EXPECT_EQ(c.pView, fresh);
    old->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(c.pView, fresh);
    EXPECT_EQ(c.pfnSetSpr, &Fun_SpriteSetSpr);
    fresh->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(c.pView, nullptr);
    EXPECT_EQ(c.pfnSetSpr, nullptr);
    EXPECT_EQ(c.pfnSetCaption, nullptr);
    c.SetViewSpr("BT_KG.png");  // kept until the next view shows it
    c.SetCaption("later", 0);
    CObjSSprite* next = Build(&c);
    EXPECT_EQ(next->getContentSize(), engine::Size(32, 32));
    ASSERT_NE(next->pCaption, nullptr);
    EXPECT_EQ(next->pCaption->getString(), "later");
}

TEST_F(SpriteViewTest, HeldComponentFollowsItsView) {
    DComponent& c = Comp("cell", COMPONENT_SSPR);
    c.bHoldPos = true;
    c.nW = 40;
    c.nH = 20;
    CObjSSprite* v = Build(&c);
    v->setPosition(engine::Vec2(100, -50));
    EXPECT_EQ(c.GetAlignmentX(), 100);
    EXPECT_EQ(c.GetAlignmentY(), 50);
    EXPECT_EQ(c.nX, 80);
}

TEST_F(SpriteViewTest, JpegHelpersMakeTexturesOfTheirOwn) {
    engine::Sprite* s = GFun_InitSpriteByJPG("ui/bk.jpg");
    scene->addChild(s);
    stepFrames(1);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), engine::Size(32, 16));
    EXPECT_EQ(s->getTexture()->filter(), engine::Texture2D::Filter::Nearest);
    EXPECT_EQ(s->getTexture()->getReferenceCount(), 1u);  // only the sprite holds it
    GFun_ChgSpriteByJPG(s, "Map/3/minmap.jpg");
    EXPECT_EQ(s->getContentSize(), engine::Size(64, 48));
    EXPECT_EQ(s->getTexture()->filter(), engine::Texture2D::Filter::Linear);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("ui/bk.jpg"), nullptr);
    // Once drawn its pixels live on the GPU only.
    HeadlessRenderer h(8, 8);
    ASSERT_TRUE(h.ok());
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    const uint8_t white[4] = {255, 255, 255, 255};
    h.renderer->beginFrame();
    h.renderer->addRect(identity, 0, 0, 8, 8, 0, 0, 1, 1, white, s->getTexture(), nullptr,
                        engine::BlendFunc::premultiplied());
    h.renderer->endFrame();
    EXPECT_FALSE(s->getTexture()->pendingImage());
    GFun_ChgSpriteByJPG(s, "ui/nosuch.jpg");
    EXPECT_EQ(s->getTexture(), nullptr);
}
