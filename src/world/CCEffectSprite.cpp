/*
 * Turns an effect definition into a sprite that plays its numbered frames. Creation looks the
 * frames up in the shared cache, loading the sheet if needed, and starts the first pass. After
 * that nothing repeats by itself: the owner polls CheckEnd, which starts the next pass or reports
 * the end. A sheet counted in with the ResManager during setup is counted out again by the
 * destructor.
 */
#include "world/CCEffectSprite.h"

#include <cstdio>
#include <vector>

#include "core/CSoundCenter.h"
#include "core/ResManager.h"
#include "core/SprCache.h"
#include "core/xnTime.h"
#include "engine/actions/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "world/EffectCenter.h"

uint8_t g_byWarSpeed = 1;

CCEffectSprite* CCEffectSprite::create(EffectObj* def, int direction, bool sound) {
    if (!def) return nullptr;
    CCEffectSprite* s = new CCEffectSprite();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    s->effectDef = def;
    // The definition must be set before this call, which reads it. On failure the sprite is
    // already autoreleased, so it is not deleted here.
    if (!s->SetupFrames(direction)) return nullptr;
    if (sound) s->PlaySound();
    return s;
}

CCEffectSprite::CCEffectSprite()
    : loopsLeft(0), slotKey(0), endTick(0), linkRecord(nullptr), effectDef(nullptr), animation(nullptr) {}

CCEffectSprite::~CCEffectSprite() {
    // The manager may already be gone when the last sprites are freed at exit.
    if (!sheetPath.empty())
        if (ResManager* res = ResManager::GetInstance())
            res->SubPList(sheetPath.c_str(), effectDef ? effectDef->id : 0, 0);
    stopAllActions();
    if (animation) animation->release();
}

void CCEffectSprite::PlaySound() {
    if (!effectDef || effectDef->sound.empty() || !g_pSoundCenter) return;
    g_pSoundCenter->PlayerEffect(("Sound/" + effectDef->sound).c_str(), false);
}

bool CCEffectSprite::SetupFrames(int d) {
    bool flip = false;
    if (d == 7 || d == 8 || d == 6) {
        // Directions 6, 7 and 8 reuse the pictures of 4, 3 and 2, mirrored.
        d = d == 7 ? 3 : (d == 8 ? 2 : 4);
        flip = true;
    }
    const EffectObj* e = effectDef;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    auto frameName = [&](int n) {
        char name[96];
        if (e->runtype == 8)
            snprintf(name, sizeof name, "effect/%d/%d/%d.png", e->plist, d, n);
        else if (e->runtype == 6 && (d == 1 || d == 5))
            snprintf(name, sizeof name, "effect/%dx/%d.png", e->plist, n);
        else
            snprintf(name, sizeof name, "effect/%d/%d.png", e->plist, n);
        return std::string(name);
    };
    char sheet[64];
    snprintf(sheet, sizeof sheet, "effect/%d.plist", e->plist);
    ResManager* res = ResManager::GetInstance();
    if (!sheetPath.empty() && res) res->SubPList(sheetPath.c_str(), 0, 0);
    sheetPath = sheet;
    const bool sheetExists = gfun_CheckSprCache(sheet, false);
    // The cache is asked first, so a sheet whose frames are already there is not loaded again.
    engine::SpriteFrame* first = cache->getSpriteFrameByName(frameName(1));
    if (!first && sheetExists) {
        cache->addSpriteFramesWithFile(sheet);
        first = cache->getSpriteFrameByName(frameName(1));
    }
    if (!first) {
        sheetPath.clear();
        return false;
    }
    setSpriteFrame(first);
    std::vector<engine::SpriteFrame*> frames;
    for (int n = 1;; n++) {
        engine::SpriteFrame* f = n == 1 ? first : cache->getSpriteFrameByName(frameName(n));
        // Numbering starts at 1 and the first gap ends the animation; later frames would be
        // ignored.
        if (!f) break;
        frames.push_back(f);
    }
    const int speed = g_byWarSpeed ? g_byWarSpeed : 1;
    // costtime covers the whole pass: 800 ms over 8 frames gives 0.1 s a frame, at speed 2 0.05 s.
    // The list holds at least the first frame, so the division is defined.
    float delay = e->costtime / float(frames.size()) / 1000.f / float(speed);
    engine::Animation* anim = engine::Animation::createWithSpriteFrames(frames, delay);
    animation = engine::Animate::create(anim);
    // Kept beyond its run because CheckEnd runs the same action again.
    animation->retain();
    // The sheet's frames stay in the cache while any effect shows them.
    if (sheetExists && res) res->AddPList(sheet, e->id, 0);
    else sheetPath.clear();
    loopsLeft = e->looptm;
    runAction(animation);
    // Offsets are percentages of the frame size: posX 20 and posY 20 put the anchor at (0.7, 0.3).
    if (e->posX != 0 || e->posY != 0)
        setAnchorPoint(engine::Vec2(float(e->posX) / 100.f + 0.5f, 0.5f - float(e->posY) / 100.f));
    if (d != -1 && e->runtype != 8) {
        if (d > 180) flip = true;
        setRotation(float(d));
    }
    if (e->scale != 100) setScale(float(e->scale) / 100.f);
    if (e->R != 255 || e->G != 255 || e->B != 255) setColor(engine::Color3B(e->R, e->G, e->B));
    if (flip) setFlippedX(true);
    return true;
}

bool CCEffectSprite::CheckEnd(bool sound, int) {
    // By difference, so an end tick past the clock's wrap is still ahead of it.
    if (endTick != 0 && endTick != kEndTickNever && int32_t(xnGetTickCount() - endTick) >= 0) return true;
    if (getNumberOfRunningActions() > 0) return false;
    if (!animation) return true;
    // With looptm 3 the count goes 2, 1, 0 as passes finish, ending after the third. A count of 0
    // from the start is never decremented, so it repeats until endTick, if one is set.
    if (loopsLeft != 0 && --loopsLeft == 0) return true;
    runAction(animation);
    if (sound) PlaySound();
    return false;
}

int CCEffectSprite::GetEffID() { return effectDef ? effectDef->id : 0; }
int CCEffectSprite::GetEffZorder() { return effectDef ? effectDef->zorder : -1; }
