/*
 * Plays numbered frames from a sprite sheet on a component's view. Fun_SetCartoon starts the
 * animation at once when its frames are cached; otherwise it notes the request in the wait fields
 * and loads the sheet in the background, and SheetArrived calls it again. Leaving the stage
 * cancels the load but keeps the request, which onEnter sends again. While playing, update
 * restarts each finished pass.
 */
#include "ui/CObjCartoon.h"

#include <cstdio>
#include <vector>

#include "core/SprCache.h"
#include "engine/actions/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "ui/CObjSSprite.h"
#include "ui/DComponent.h"

namespace {

// Frames are named by action and number, so action "walk" and 3 give "walk/3.png".
engine::SpriteFrame* Frame(const char* action, int i) {
    char name[256];
    snprintf(name, sizeof(name), "%s/%d.png", action, i);
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

void SheetArrived(CObjCartoon* v, const std::string& sheet, bool loaded) {
    if (v->waitSheet != sheet) return;  // asked for another since
    // Copied because Fun_SetCartoon may assign to waitAction while it still reads the action
    // passed in.
    const std::string action = v->waitAction;
    v->waitSheet.clear();
    v->waitAsked = false;
    // A failed load drops the request and the view stays empty.
    if (loaded) Fun_SetCartoon(sheet.c_str(), action.c_str(), v->waitCycle, v, v->waitScale, v->waitFlip);
}

void RequestSheet(CObjCartoon* v) {
    const std::string sheet = v->waitSheet;
    // Set before the request, so that a callback arriving at once can clear it for good.
    v->waitAsked = true;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesAsync(
        sheet, v, [v, sheet](bool loaded) { SheetArrived(v, sheet, loaded); });
}

}  // namespace

CObjCartoon* CObjCartoon::create(DComponent* c) { return engine::createAutoreleased<CObjCartoon>(c); }

CObjCartoon::CObjCartoon() : pComp(nullptr), pAnimate(nullptr) {}

bool CObjCartoon::init(DComponent* c) {
    if (!c || !engine::Sprite::init()) return false;
    pComp = c;
    // Alignment 0, 1, 2 gives anchor x 0, 0.5, 1 and anchor y 1, 0.5, 0.
    setAnchorPoint(engine::Vec2(float(c->byAlignX * 0.5), float(1.0 - c->byAlignY * 0.5)));
    scheduleUpdate();
    c->pView = this;
    c->pfnSetCartoon = Fun_SetCartoon;
    c->pfnSetEnable = MySetShader;
    c->pfnSetColor = Fun_CartoonSetSprColor;
    c->pfnSetScale = Fun_SetScale;
    if (c->szCartoonPlist)
        Fun_SetCartoon(c->szCartoonPlist, c->szCartoonAction, c->nCartoonTime, this, c->nCartoonScale, false);
    if (!c->bEnable) MySetShader(SHADER_GRAY, this);
    Fun_CartoonSetSprColor(c->nColorR, c->nColorG, c->nColorB, this);
    return true;
}

CObjCartoon::~CObjCartoon() {
    engine::safeRelease(pAnimate);
    if (!pComp || pComp->pView != this) return;  // a newer view keeps its hooks
    pComp->pView = nullptr;
    pComp->pfnSetCartoon = nullptr;
    pComp->pfnSetEnable = nullptr;
    pComp->pfnSetColor = nullptr;
    pComp->pfnSetScale = nullptr;
}

void CObjCartoon::onEnter() {
    engine::Sprite::onEnter();
    if (!waitSheet.empty() && !waitAsked) RequestSheet(this);
}

void CObjCartoon::onExit() {
    // The pending callback holds a bare pointer to this view, so it must not outlive the view's
    // time on the stage. Keeping waitSheet lets onEnter ask again.
    engine::SpriteFrameCache::getInstance()->cancelAsync(this);
    waitAsked = false;
    engine::Sprite::onExit();
}

void CObjCartoon::update(float) {
    // Only this view holds the animation once its pass has finished: run it again.
    if (pAnimate && pAnimate->getReferenceCount() == 1) runAction(pAnimate);
}

void Fun_SetCartoon(const char* sheet, const char* action, int cycle, void* pView, int scale, bool flip) {
    CObjCartoon* v = static_cast<CObjCartoon*>(pView);
    v->stopAllActions();
    if (!sheet || !sheet[0]) {
        v->waitSheet.clear();
        engine::safeRelease(v->pAnimate);
        gfun_SpriteClear(v);
        return;
    }
    if (!action) action = "";
    engine::SpriteFrame* first = Frame(action, 1);
    if (!first) {
        if (!gfun_CheckSprCache(sheet, true)) return;
        auto* frames = engine::SpriteFrameCache::getInstance();
        if (!frames->isSheetLoaded(sheet)) {
            // Decoding a sheet takes longer than a frame: the old picture goes, the new one
            // comes when the sheet has arrived.
            const bool asked = v->waitSheet == sheet && v->waitAsked;
            // If this sheet is already asked for, only the details change, and its arrival plays
            // the latest action. If another sheet was asked for, SheetArrived ignores that one
            // because the name no longer matches.
            v->waitSheet = sheet;
            v->waitAction = action;
            v->waitCycle = cycle;
            v->waitScale = scale;
            v->waitFlip = flip;
            engine::safeRelease(v->pAnimate);
            gfun_SpriteClear(v);
            if (!asked) RequestSheet(v);
            return;
        }
        first = Frame(action, 1);
        // The sheet is loaded but has no frame 1 for this action.
        if (!first) return;
    }
    v->waitSheet.clear();
    v->setSpriteFrame(first);
    v->setFlippedX(false);
    std::vector<engine::SpriteFrame*> frames;
    // Numbering starts at 1 and stops at the first gap: with 1, 2 and 4 present, only 1 and 2
    // play. The first frame exists by now, so the count divided by below is at least 1.
    for (int i = 1;; i++) {
        engine::SpriteFrame* f = i == 1 ? first : Frame(action, i);
        if (!f) break;
        frames.push_back(f);
    }
    // The cycle is the length of a whole pass in milliseconds: 800 over 8 frames gives 0.1 s a
    // frame.
    const float delay = float(cycle) / 1000.0f / float(frames.size());
    engine::Animate* animate = engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay));
    if (animate) {
        // The old animation is released before the new one takes its place, so the view holds
        // exactly one reference.
        engine::safeRelease(v->pAnimate);
        animate->retain();
        v->pAnimate = animate;
        v->runAction(animate);
    }
    // Scale is a percentage, so 150 becomes 1.5.
    v->setScaleX(float(scale / 100.0));
    v->setScaleY(float(scale / 100.0));
    if (flip) v->setFlippedX(true);
}

void Fun_CartoonSetSprColor(int r, int g, int b, void* pView) {
    CObjCartoon* v = static_cast<CObjCartoon*>(pView);
    v->setColor(gfun_CompTint(v->pComp, r, g, b));
}
