/*
 * Runs the particle requests filed in pParticleCenter as child systems of the layer. Each frame
 * runs the registry's own update and then one pass over its list: a request without a system is
 * started, an expired or stopped one is torn down and deleted, and the others get their pending
 * motion. The pass frees requests, so a ParticleObj pointer kept across a frame may dangle.
 */
#include "world/ParticleLayer.h"

#include <cstdlib>
#include <exception>

#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/ParticleSystem.h"
#include "world/ParticleCenter.h"

namespace {

const uint32_t kMinMoveGapMs = 1000;
const float kFlySeconds = 1.5f;

int pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

// Interface pixels from the top-left corner of the screen to layer points (y upwards).
engine::Vec2 ScreenPoint(int x, int y) { return engine::Vec2(float(x / pix()), float(g_nDFScreenHeight - y / pix())); }

long Draw() { return lrand48(); }

}  // namespace

ParticleLayer* ParticleLayer::create() { return engine::createAutoreleased<ParticleLayer>(); }

ParticleLayer::~ParticleLayer() {}

bool ParticleLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    // The systems of an earlier game scene went with that scene's layer.
    if (pParticleCenter) pParticleCenter->Clear();
    return true;
}

void ParticleLayer::update(float) {
    if (!pParticleCenter) return;
    pParticleCenter->Update();
    // A throw ends the pass for this frame; the requests it had not reached wait for the next one.
    try {
        _UpdateParticle();
    } catch (const std::exception& e) {
        engine::logf(engine::LogLevel::Error, "particles: step failed: %s", e.what());
    } catch (...) {
        engine::logf(engine::LogLevel::Error, "particles: step failed");
    }
}

bool ParticleLayer::_StartParticle(ParticleObj* p) {
    engine::ParticleSystem* s = p->file.empty() ? nullptr : engine::ParticleSystem::create(p->file);
    if (!s) return false;
    s->setBlendAdditive(true);
    s->setPosition(ScreenPoint(p->x, p->y));
    // The node stays on the layer after its last particle; only the update pass takes it off.
    s->setAutoRemoveOnFinish(false);
    s->setScale(1.0f / float(pix()));
    addChild(s, 10);
    s->retain();
    if (p->system) p->system->release();
    p->system = s;
    return true;
}

void ParticleLayer::_FlyParticle(ParticleObj* p) {
    const int W = g_nDFScreenWidth, H = g_nDFScreenHeight, px = pix();
    engine::BezierConfig c;
    const float endX = float((nowScreenWidth - 60) / px);
    switch (p->motion) {
        case 1: {
            // Separate declarations fix the order of the draws, which constructor arguments would
            // not.
            const long r1 = Draw(), r2 = Draw(), r3 = Draw(), r4 = Draw();
            // The factor runs from 10 to 19, so with W = 960 x falls between 320 and 608.
            c.controlPoint1 = engine::Vec2(float(int(r1 % 10 + 10) * W / 30), float(int(r2 % 10 + 10) * H / 30));
            c.controlPoint2 = engine::Vec2(float(int(r3 % 10 + 30) * W / 50), float(int(r4 % 10 + 10) * H / 30));
            c.endPosition = nowRateH == 0 ? engine::Vec2(endX, float(320 / px))
                                          : engine::Vec2(endX, nowRateH * 320.0f / float(px));
            break;
        }
        case 2:
        case 3:
        case 4: {
            // Layer y grows upwards: path 2 bends along the top edge, 3 along a fifth of the
            // height, 4 along the middle.
            const int cy = p->motion == 2 ? H : (p->motion == 3 ? H / 5 : H / 2);
            c.controlPoint1 = engine::Vec2(float(W / 3), float(cy));
            c.controlPoint2 = engine::Vec2(float(W / 5), float(cy));
            c.endPosition = engine::Vec2(endX, float(H - 200 / px));
            break;
        }
        default:
            return;
    }
    p->system->runAction(engine::BezierTo::create(kFlySeconds, c));
}

void ParticleLayer::_UpdateParticle() {
    xnList* list = pParticleCenter->pListRequest;
    const uint32_t now = xnGetTickCount();
    // Backwards, so that deleting entry i leaves the indexes still to visit unchanged.
    for (int i = list->nCount - 1; i >= 0; i--) {
        ParticleObj* p = static_cast<ParticleObj*>(list->pItems[i]);
        if (p->startTick == 0 || !p->system) {
            if (!_StartParticle(p)) {
                engine::logf(engine::LogLevel::Warn, "particles: cannot load %s; request %d dropped", p->file.c_str(),
                             p->id);
                list->Delete(i);
                delete p;
                continue;
            }
            // A motion already pending is kept for a later step.
            p->startTick = now;
            p->lastMove = now;
            continue;
        }
        // Started at 10000 with a lifetime of 3000, it still runs at 13000 and goes at 13001. The
        // unsigned difference also holds when the tick counter wraps.
        if ((p->lifetime != 0 && now - p->startTick > p->lifetime) || p->stop) {
            p->system->stopSystem();
            // This drops the layer's reference; the request's own keeps the node valid until the
            // release below.
            p->system->removeFromParentAndCleanup(true);
            p->system->release();
            p->system = nullptr;
            list->Delete(i);
            delete p;
            continue;
        }
        if (p->motion >= 1 && p->motion <= 4) {
            _FlyParticle(p);
        } else if (p->motion == 5 && now - p->lastMove > kMinMoveGapMs) {
            p->system->setPosition(ScreenPoint(p->x, p->y));
            p->lastMove = now;
        }
        // Also cleared when a move came too early: that move is dropped, not delayed.
        p->motion = 0;
    }
}
