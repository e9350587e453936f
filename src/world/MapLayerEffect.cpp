// The map view's effect step: screen shake, link effects between two view records or at a
// map point, and the map's own effects while they are in view.
#include <cstdlib>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/MapViewConfig.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"
#include "world/MapControl.h"
#include "world/MapLayer.h"
#include "world/MapSprObj.h"

namespace {

// Requests whose effect has this runtype are stretched between two view records. For other
// effects, a and b of the request are read as a map point.
constexpr int kLinkRuntype = 7;
// Last millisecond of a link's growth. The divisor below is 200, so 199 ms gives 199/200 of the
// length and 200 ms the full one.
constexpr uint32_t kLinkGrowMs = 199;

// Used as a divisor, so an unset or negative pixel factor counts as 1.
int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

// A map-effect record names the sprite it started by a number the sprite keeps as its slot
// key, never by the sprite: a record can leave both the in-view and the gone lists while its
// sprite ends and is freed, and come back later. A number no live sprite carries still
// counts as started and reaches nothing.
int32_t s_lastEffectKey = 0;

// Keys stay positive: FindKeyed finds nothing for 0 or less, and a key of 0 would make pLiveEff
// null, which means not started.
int32_t NextEffectKey() {
    if (++s_lastEffectKey <= 0) s_lastEffectKey = 1;
    return s_lastEffectKey;
}

// The number travels in the pointer field itself; it is compared and converted back, never
// dereferenced here.
void* KeyRef(int32_t key) { return reinterpret_cast<void*>(intptr_t(key)); }
int32_t RefKey(const void* ref) { return int32_t(reinterpret_cast<intptr_t>(ref)); }

bool IsLink(const CCEffectSprite* s) { return s->linkRecord != nullptr; }

// Link sprites are skipped, as they belong to a request and not to a map-effect record.
CCEffectSprite* FindKeyed(xnList* sprites, int32_t key) {
    for (int i = 0; key > 0 && i < sprites->nCount; i++) {
        CCEffectSprite* s = static_cast<CCEffectSprite*>(sprites->pItems[i]);
        if (!IsLink(s) && s->slotKey == key) return s;
    }
    return nullptr;
}

}  // namespace

void MapLayer::randShackNode(engine::Node* node) {
    if (!node) return;
    // A new shake replaces a running one. The moves go to absolute points, so nothing adds up and
    // the last move still ends at (0, 0).
    node->stopAllActions();
    const int pix = Pix();
    std::vector<engine::FiniteTimeAction*> moves;
    for (int i = 0; i < 4; i++) {
        const long r1 = lrand48(), r2 = lrand48();
        // The division is on integers: x is -2 to 3 and y -4 to 4 at a factor of 1, but -1 to 1
        // and -2 to 2 at a factor of 2.
        const engine::Vec2 p(float(int(r1 % 6 - 2) / pix), float(int(r2 % 9 - 4) / pix));
        moves.push_back(engine::EaseSineOut::create(engine::MoveTo::create(0.08f, p)));
    }
    engine::Sequence* round = engine::Sequence::create(moves);
    // The same four points are repeated in each round: 4 x 4 x 0.08 s, then 0.05 s back, about
    // 1.33 s in all.
    node->runAction(engine::Sequence::create(engine::Repeat::create(round, 4),
                                             engine::MoveTo::create(0.05f, engine::Vec2(0, 0))));
}

// Starts new links first, then removes effects that left the view, starts those due, and last ages
// and places the sprites. A sprite started in this call therefore gets its first length and
// rotation before the call ends.
void MapLayer::_updateEffs() {
    MapControl* map = g_pMapCenter;
    if (!map || !pObjLayer) return;
    if (map->shakeRequest == 1) {
        randShackNode(pGroundLayer);
        randShackNode(pObjLayer);
    }
    map->shakeRequest = 0;

    EffectCenter* table = EffectCenter::GetInstance();
    xnList* requests = map->linkEffects;
    while (requests && requests->nCount > 0) {
        // The request now belongs to this loop: it is either deleted or kept as the sprite's
        // linkRecord.
        MapLinkEff* r = static_cast<MapLinkEff*>(requests->Delete(0));
        bool drawn = false;
        for (int i = 0; i < effectSprites->nCount && !drawn; i++) {
            CCEffectSprite* s = static_cast<CCEffectSprite*>(effectSprites->pItems[i]);
            const MapLinkEff* link = static_cast<const MapLinkEff*>(s->linkRecord);
            // The effect id comes from the sprite, because a running link's effId field holds its
            // start tick.
            drawn = link && s->GetEffID() == r->effId && link->a == r->a && link->b == r->b;
        }
        // A duplicate leaves def null, so it ends in the same delete as an unknown effect.
        EffectObj* def = drawn || !table ? nullptr : table->GetEffObj(r->effId);
        CCEffectSprite* s = def ? CCEffectSprite::create(def, -1, true) : nullptr;
        if (!s) {
            delete r;
            continue;
        }
        if (def->runtype == kLinkRuntype) {
            engine::Node* a = pObjLayer->getChildByTag(r->a);
            engine::Node* b = pObjLayer->getChildByTag(r->b);
            if (!a || !b) {
                delete r;
                continue;
            }
            s->setPosition(a->getPosition());
            // The anchor is the middle of the top edge, which keeps that edge on a while the
            // sprite is stretched and turned.
            s->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            // The tag is the view record; its sprite being on the layer means it is alive.
            pObjLayer->addChild(s, reinterpret_cast<MapSprObj*>(r->a)->y);
            // From here on effId is the start time of the link, read back as elapsed time below.
            r->effId = int32_t(xnGetTickCount());
            s->linkRecord = r;
        } else {
            s->setPosition(PtMap2Layer(int(r->a), int(r->b)));
            // Map y is also the z order, so effects sort with what stands at that height.
            pObjLayer->addChild(s, int(r->b));
            delete r;
        }
        effectSprites->Add(s);
    }

    xnList* gone = map->effectsGone;
    while (gone && gone->nCount > 0) {
        MapEffectObj* rec = static_cast<MapEffectObj*>(gone->Delete(0));
        if (!rec->pLiveEff) continue;
        if (CCEffectSprite* s = FindKeyed(effectSprites, RefKey(rec->pLiveEff))) {
            effectSprites->Remove(s);
            pObjLayer->removeChild(s, false);
        }
        // With the reference cleared, the record counts as not started and runs again when it
        // comes back into view.
        rec->pLiveEff = nullptr;
    }

    // Read after the requests are handled, so no link has a start tick later than now; the
    // unsigned difference would turn that into a huge elapsed time.
    const uint32_t now = xnGetTickCount();
    xnList* inView = map->effectsInView;
    for (int i = 0; inView && i < inView->nCount; i++) {
        MapEffectObj* rec = static_cast<MapEffectObj*>(inView->pItems[i]);
        // With nTick 0 an effect starts once per stay in view. With nTick 3000 and a start at
        // 10000 it is due again at 13001, not at 13000.
        const bool due = !rec->pLiveEff || (rec->nTick != 0 && now - uint32_t(rec->nLastStart) > uint32_t(rec->nTick));
        if (!due) continue;
        EffectObj* def = table ? table->GetEffObj(rec->nEffID) : nullptr;
        CCEffectSprite* s = def ? CCEffectSprite::create(def, -1, true) : nullptr;
        // The record is left untouched, so the start is tried again on the next call.
        if (!s) continue;
        s->setPosition(PtMap2Layer(rec->nX, rec->nY));
        pObjLayer->addChild(s, rec->nY);
        effectSprites->Add(s);
        s->slotKey = NextEffectKey();
        rec->pLiveEff = KeyRef(s->slotKey);
        rec->nLastStart = int(now);
    }

    for (int i = 0; i < effectSprites->nCount; i++) {
        CCEffectSprite* s = static_cast<CCEffectSprite*>(effectSprites->pItems[i]);
        MapLinkEff* link = static_cast<MapLinkEff*>(s->linkRecord);
        if (s->CheckEnd(true, 0)) {
            delete link;
            s->linkRecord = nullptr;
            // Stepping back makes the loop visit the sprite that moved into this index.
            effectSprites->Delete(i--);
            pObjLayer->removeChild(s, false);
            continue;
        }
        if (!IsLink(s)) continue;
        engine::Node* a = pObjLayer->getChildByTag(link->a);
        engine::Node* b = pObjLayer->getChildByTag(link->b);
        if (!a || !b) {
            // With one end missing, the link stays as last placed while loopsLeft is not 0, and is
            // removed once it is.
            if (s->loopsLeft != 0) continue;
            delete link;
            s->linkRecord = nullptr;
            effectSprites->Delete(i--);
            pObjLayer->removeChild(s, false);
            continue;
        }
        const uint32_t elapsed = now - uint32_t(link->effId);
        const int ax = int(a->getPositionX()), ay = int(a->getPositionY());
        const int bx = int(b->getPositionX()), by = int(b->getPositionY());
        // The two x values are swapped: for a at (0, 0) and b at (30, 40) the call gets (30, 0)
        // and (0, 40).
        const int rot = CalcDirection(bx, ay, ax, by, 100);
        const int h = int(s->getContentSize().height);
        // Ends 300 apart and a sprite 100 high give a scale of 3; after 50 ms of growth that is 50
        // * 3 / 200 = 0.75. A height of 0 gives 0 instead of a division by zero.
        float scale = h != 0 ? float(CalcDistance(ax, ay, bx, by)) / float(h) : 0.0f;
        if (elapsed <= kLinkGrowMs) scale = float(elapsed) * scale / 200.0f;
        s->setPosition(a->getPosition());
        s->setScaleY(scale);
        s->setRotation(float(rot));
    }
}

void MapLayer::_dropEffectSprites() {
    for (int i = 0; i < effectSprites->nCount; i++) {
        CCEffectSprite* s = static_cast<CCEffectSprite*>(effectSprites->pItems[i]);
        // The sprite holds the record as an untyped pointer, so it is deleted here, before Clear
        // lets go of the list's entries. For sprites without a link this deletes null.
        delete static_cast<MapLinkEff*>(s->linkRecord);
        s->linkRecord = nullptr;
    }
    effectSprites->Clear();
}
