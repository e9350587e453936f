/*
 * Runs an on-screen stick: a fixed base and a knob that follows the finger. onTouchBegan claims a
 * touch near the centre, onTouchMoved keeps the knob inside a circle, and onTouchEnded eases it
 * home. The pull is left in offset and offsetLength, in the layer's own unscaled units.
 */
#include "world/ControlLayer.h"

#include "core/DisplayGlobals.h"
#include "core/Geometry.h"
#include "core/LoadBackdrop.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "ui/DInterface.h"

ControlLayer* pCtrlLayer = nullptr;

namespace {

// Used as a divisor throughout, so a factor that is not positive counts as 1.
int ipix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

} // namespace

ControlLayer* ControlLayer::create() { return engine::createAutoreleased<ControlLayer>(); }

ControlLayer::ControlLayer() : knob(nullptr), base(nullptr), offsetLength(0), touched(0) {}

ControlLayer::~ControlLayer() {
    if (knob) knob->release();
    if (base) base->release();
    // Another layer may have taken the global meanwhile; its pointer must stay.
    if (pCtrlLayer == this) pCtrlLayer = nullptr;
}

bool ControlLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    centre = engine::Vec2(float(150 / ipix()), float(130 / ipix()));
    base = gfun_LoadSprite("ui/MB_YAOGAN.png");
    // This reference is held besides the parent's and is released in the destructor.
    base->retain();
    base->setPosition(float(149 / ipix()), float(126 / ipix()));
    addChild(base, 10);
    knob = gfun_LoadSprite("ui/BT_YAOGAN.png");
    knob->retain();
    knob->setPosition(centre);
    knob->setOpacity(kIdleOpacity);
    addChild(knob, 11);
    touched = 0;
    return true;
}

void ControlLayer::onEnter() {
    engine::Layer::onEnter();
    setAnchorPoint(engine::Vec2(0, 0));
    // A zero rate leaves the layer unscaled. _touchPoint makes the same test, so touches and
    // children stay in one coordinate system.
    if (nowRateW != 0 && nowRateH != 0) {
        setScaleX(nowRateW);
        setScaleY(nowRateH);
    }
}

void ControlLayer::update(float) {}

void ControlLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

engine::Vec2 ControlLayer::_touchPoint(engine::Touch* touch) const {
    engine::Vec2 p = touch->getLocation();
    if (nowRateW != 0 && nowRateH != 0) p = engine::Vec2(p.x / nowRateW, p.y / nowRateH);
    return p;
}

bool ControlLayer::onTouchBegan(engine::Touch* touch) {
    if (!isVisible()) return false;
    if (pMainInterface && pMainInterface->pModalForm) return false;
    const engine::Vec2 p = _touchPoint(touch);
    const int d2 = CalcDistance2(int(p.x), int(p.y), int(centre.x), int(centre.y));
    // The radius is squared, so the pixel factor divides it twice. A touch exactly on the edge is
    // refused.
    if (d2 >= (kClaimRadius2 / ipix()) / ipix()) return false;
    knob->stopAllActions();
    knob->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.2f, p)));
    offsetLength = CalcDistance(int(p.x), int(p.y), int(centre.x), int(centre.y));
    offset = engine::Vec2(p.x - centre.x, p.y - centre.y);
    touched = 1;
    knob->setOpacity(255);
    return true;
}

void ControlLayer::onTouchMoved(engine::Touch* touch) {
    engine::Vec2 p = _touchPoint(touch);
    int d = CalcDistance(int(p.x), int(p.y), int(centre.x), int(centre.y));
    const int r = kRadius / ipix();
    // Outside the circle the point is pulled back along its direction: with r 50, an offset of
    // (60, 80) has d 100 and becomes (30, 40).
    if (d > r) {
        p = engine::Vec2((p.x - centre.x) * float(r) / float(d) + centre.x, (p.y - centre.y) * float(r) / float(d) + centre.y);
        d = r;
    }
    offsetLength = d;
    offset = engine::Vec2(p.x - centre.x, p.y - centre.y);
    // Ends the ease started by onTouchBegan, which would go on moving the knob towards the first
    // touch point.
    knob->stopAllActions();
    knob->setPosition(p);
}

void ControlLayer::onTouchEnded(engine::Touch*) {
    knob->setOpacity(kIdleOpacity);
    offsetLength = 0;
    knob->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.3f, centre)));
}
