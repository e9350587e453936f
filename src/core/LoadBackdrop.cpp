/*
 * Builds the pieces of a loading screen and hangs them on the caller's parent node, layered by z:
 * sky at -2, clouds at -1, tree at 0, then plate, bar and caption above. Sizes come from the
 * display globals at the time of the call, so a later change of them does not move what is already
 * built. The returned pointers let the caller adjust the pieces afterwards.
 */
#include "core/LoadBackdrop.h"

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "ui/CObjSSprite.h"

engine::Sprite* gfun_LoadSprite(const char* szPath) {
    engine::Sprite* s = szPath ? engine::Sprite::create(szPath) : nullptr;
    // Callers position and scale the result without a null test, so a null path or a missing
    // picture must still yield a sprite.
    return s ? s : engine::Sprite::create();
}

namespace {

// Used as a divisor, so 0 or a negative value becomes 1.
int pixOrOne() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

engine::FiniteTimeAction* moveTo(float seconds, float x, float y) {
    return engine::MoveTo::create(seconds, engine::Vec2(x, y));
}

} // namespace

LoadBackdrop gfun_AddLoadBackdrop(engine::Node* parent) {
    const int W = nowScreenWidth, H = nowScreenHeight, pix = pixOrOne();
    const float Hd = float(g_nDFScreenHeight);
    // The scale is relative to 1024 x 768: a 2048 x 1536 screen gives 2 both ways.
    const float sx = W / 1024.0f, sy = H / 768.0f;
    const engine::Vec2 centre(float((W / pix) / 2), float((H / pix) / 2));
    LoadBackdrop b;
    b.pSky = GFun_InitSpriteByJPG("other/SKY.jpg");
    b.pSky->setPosition(centre);
    b.pSky->setScale(sx, sy);
    parent->addChild(b.pSky, -2, engine::Node::kNoTag);
    b.pTree = gfun_LoadSprite("other/TREE.png");
    b.pTree->setPosition(centre);
    b.pTree->setScale(sx, sy);
    parent->addChild(b.pTree, 0, engine::Node::kNoTag);

    // Distance between the two strips and length of each slow leg; with pix 2 it is 961.
    const float far = float(1922 / pix);
    engine::Sprite* clouds[2];
    for (int i = 0; i < 2; ++i) {
        clouds[i] = gfun_LoadSprite("other/YUN.png");
        // An empty sprite may have no texture, hence the test.
        if (clouds[i]->getTexture()) clouds[i]->getTexture()->setAliasTexParameters();
        // Anchored at its top left corner, a strip placed at y = Hd hangs down from the top edge,
        // and at y = 0 it lies wholly below the bottom.
        clouds[i]->setAnchorPoint(engine::Vec2(0, 1));
        clouds[i]->setPosition(i == 0 ? 0.f : far, Hd);
        clouds[i]->setScaleY(sy);
        parent->addChild(clouds[i], -1, engine::Node::kNoTag);
    }
    // The quick moves pass below the strip's band, so the jump back to the right is not seen.
    clouds[0]->runAction(engine::RepeatForever::create(engine::Sequence::create(
        moveTo(30.f, -far, Hd), moveTo(0.1f, -far, 0.f), moveTo(0.1f, far, 0.f), moveTo(0.1f, far, Hd),
        moveTo(30.f, 0.f, Hd))));
    // Both loops last 60.3 seconds and drift at far / 30 per second: this strip covers twice the
    // distance in one 60-second leg, the other in two legs of 30. Changing one duration alone
    // would let the strips drift apart.
    clouds[1]->runAction(engine::RepeatForever::create(engine::Sequence::create(
        moveTo(60.f, -far, Hd), moveTo(0.1f, -far, 0.f), moveTo(0.1f, far, 0.f), moveTo(0.1f, far, Hd))));
    b.pCloud1 = clouds[0];
    b.pCloud2 = clouds[1];
    return b;
}

engine::ProgressTimer* gfun_CreateLoadBar() {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(gfun_LoadSprite("ui/LOADBAR.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x 0 pins the left edge, and the change rate below lets only the width follow the
    // percentage.
    bar->setMidpoint(engine::Vec2(0.f, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    bar->setPercentage(0.f);
    return bar;
}

LoadPlate gfun_AddLoadPlate(engine::Node* parent, const engine::Vec2& at, float sx, float sy) {
    LoadPlate plate;
    plate.pBack = gfun_LoadSprite("ui/LOADBACK.png");
    plate.pBack->setPosition(at);
    plate.pBack->setScale(sx, sy);
    parent->addChild(plate.pBack, 1, engine::Node::kNoTag);
    plate.pBar = gfun_CreateLoadBar();
    plate.pBar->setPosition(at);
    plate.pBar->setScale(sx, sy);
    parent->addChild(plate.pBar, 2, engine::Node::kNoTag);
    return plate;
}

engine::LabelTTF* gfun_AddLoadCaption(engine::Node* parent, const char* szGBK, const engine::Vec2& at, int pix) {
    // Created empty because the text is GBK and has to pass through the conversion in
    // gfun_SetCaptionGBK. The size is an integer division, 12 for pix 2, and pix must not be 0.
    engine::LabelTTF* caption = engine::LabelTTF::create("", "STHeitiSC-Medium", float(24 / pix));
    gfun_SetCaptionGBK(caption, szGBK);
    caption->setColor(engine::Color3B{0, 250, 22});
    caption->setPosition(at);
    parent->addChild(caption, 4, engine::Node::kNoTag);
    return caption;
}

void gfun_SetCaptionGBK(engine::LabelTTF* label, const char* szGBK) {
    // A conversion that returns null shows as an empty caption.
    const char* utf8 = IConvConvert_GBKToUTF8(szGBK);
    label->setString(utf8 ? utf8 : "");
}
