/*
 * Steps the map once a frame, moves this layer so the camera's lower left corner lies at the
 * parent's origin, then matches the sprites on screen to the lists of records in view. A sprite is
 * found again by its tag, which is the address of its map record, so the lists carry records and
 * the node tree carries sprites. Touch handlers mostly note where the finger is, and the frame
 * step turns a held finger or the joystick into walk orders. When the map's id changes, everything
 * shown is dropped first, while its textures are held until the new map has had a chance to take
 * them again.
 */
#include "world/MapLayer.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/DisplayGlobals.h"
#include "core/ResManager.h"
#include "core/SprCache.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/MapViewConfig.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "state/StateCenter.h"
#include "ui/DInterface.h"
#include "world/CCEffectSprite.h"
#include "world/CCMObjSprite.h"
#include "world/CMTileSprite.h"
#include "world/ControlLayer.h"
#include "world/EffectCenter.h"
#include "world/MObjActCtrl.h"
#include "world/MapAIObj.h"
#include "world/MapBarrier.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapSprObj.h"

MapLayer* pMapLayer = nullptr;

namespace {
// The divisor for all map to layer conversions; falls back to 1 so that an unset pixel factor
// can't divide by zero.
int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }
// A rate of 0 on either axis means no scaling at all, which also keeps _touchToLayer from dividing
// by zero.
bool Scaled() { return nowRateW != 0.0f && nowRateH != 0.0f; }
} // namespace

MapLayer* MapLayer::create() { return engine::createAutoreleased<MapLayer>(); }

// The lists are created here and not in init, so the destructor can free them without null tests
// even when init fails.
MapLayer::MapLayer()
    : pCtrlLayer(nullptr),
      shownTiles(xnList::Create()),
      shownObjects(xnList::Create()),
      effectSprites(xnList::Create()),
      pGroundLayer(nullptr),
      pObjLayer(nullptr),
      touchMark(nullptr),
      selectRing(nullptr),
      markTick(0),
      touchHeld(0),
      mapStamp(0),
      byDropLetGo(0),
      bossIcons(xnList::Create()) {}

MapLayer::~MapLayer() {
    // Cleared only when it still points here: a newer layer may have taken the pointer over
    // already.
    if (pMapLayer == this) pMapLayer = nullptr;
    for (int i = 0; i < bossIcons->nCount; i++) static_cast<engine::Node*>(bossIcons->pItems[i])->release();
    bossIcons->Free();
    shownTiles->Free();
    shownObjects->Free();
    _dropEffectSprites();
    effectSprites->Free();
    if (touchMark) touchMark->release();
    if (selectRing) selectRing->release();
    _letGo(heldForFrame);
    _letGo(heldForOverlay);
}

bool MapLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Can run again after onExit: the two sub-layers are built once and kept, while the touch mark and
// the ring are built anew because onExit gives them up.
void MapLayer::onEnter() {
    engine::Layer::onEnter();
    if (!pGroundLayer) {
        pGroundLayer = engine::Node::create();
        pGroundLayer->setPosition(0, 0);
        pGroundLayer->setAnchorPoint(engine::Vec2(0, 0));
        addChild(pGroundLayer, 1, 1);
        pObjLayer = engine::Node::create();
        addChild(pObjLayer, 2, 2);
    }
    // With the anchor in the corner, scaling leaves the layer's origin in place, as the position
    // sums in TryUpdate and _touchToLayer expect.
    setAnchorPoint(engine::Vec2(0, 0));
    EffectCenter* effects = EffectCenter::GetInstance();
    if (!touchMark && effects) {
        touchMark = CCEffectSprite::create(effects->GetEffObj(3), -1, true);
        if (touchMark) {
            touchMark->retain();
            touchMark->setVisible(false);
            addChild(touchMark, 5, 5);
        }
    }
    if (!selectRing && effects) {
        selectRing = CCEffectSprite::create(effects->GetEffObj(1), -1, true);
        // The ring gets no parent here; _updateObjects hangs it under the selected figure's
        // sprite, and the retain keeps it alive in between.
        if (selectRing) selectRing->retain();
    }
    if (Scaled()) {
        setScaleX(nowRateW);
        setScaleY(nowRateH);
    }
}

void MapLayer::onExit() {
    engine::Layer::onExit();
    _letGo(heldForFrame);
    _letGo(heldForOverlay);
    if (touchMark) {
        touchMark->removeFromParentAndCleanup(true);
        touchMark->release();
        // Null tells onEnter to build a new mark and keeps the destructor from releasing this one
        // a second time.
        touchMark = nullptr;
    }
    if (selectRing) {
        selectRing->removeFromParentAndCleanup(true);
        selectRing->release();
        selectRing = nullptr;
    }
}

// An exception costs the remaining steps of this frame only; it is logged and the next frame
// starts over.
void MapLayer::update(float) {
    try {
        TryUpdate();
    } catch (const std::exception& e) {
        engine::logf(engine::LogLevel::Error, "map frame: %s", e.what());
    } catch (...) {
        engine::logf(engine::LogLevel::Error, "map frame: unknown failure");
    }
}

// Map y grows downwards and layer y upwards, hence the flip by the map height. With a pixel factor
// of 2 and a height of 1000, map point (300, 400) becomes (150, 300). The division is whole, so an
// odd map pixel loses its half.
engine::Vec2 MapLayer::PtMap2Layer(int x, int y) const {
    const int pix = Pix();
    const int H = g_pMapCenter ? g_pMapCenter->GetMapHeight() : 0;
    return engine::Vec2(float(x / pix), float((H - y) / pix));
}

// Inverse of PtMap2Layer: with factor 2 and height 1000, (150, 300) gives x = 300 and y = 1000 -
// 600 = 400. Either output may be null.
int MapLayer::PtLayer2Map(const engine::Vec2& p, int* x, int* y) const {
    const int pix = Pix();
    const int H = g_pMapCenter ? g_pMapCenter->GetMapHeight() : 0;
    if (x) *x = int(p.x * float(pix));
    if (y) *y = int(float(H) - p.y * float(pix));
    return 1;
}

// Undoes the layer's position first and its scale second, since the position is in the parent's
// unscaled units. At position (-200, -100) and rates of 2, a touch at (100, 50) lands on (150,
// 75).
engine::Vec2 MapLayer::_touchToLayer(const engine::Vec2& location) const {
    engine::Vec2 p = location - getPosition();
    if (Scaled()) {
        p.x /= nowRateW;
        p.y /= nowRateH;
    }
    return p;
}

void MapLayer::TryUpdate() {
    MapControl* map = g_pMapCenter;
    if (!map || map->mapIndex == 0) return;
    // Covering only hides the sub-layers; the map, the walk and the sprites are still stepped
    // below.
    const bool covered = (pMainInterface && pMainInterface->pCoverForm) || underOverlay;
    if (pGroundLayer) pGroundLayer->setVisible(!covered);
    if (pObjLayer) pObjLayer->setVisible(!covered);
    // The reset comes before the map's own step, so that the lists filled for the new map meet
    // empty shown lists. The stamp is taken last: if InitMap throws, the next frame tries again.
    if (mapStamp != map->mapId) {
        InitMap();
        mapStamp = map->mapId;
    }
    map->Update();
    // The layer is shifted by minus the view's lower left corner, and by the scaled amount,
    // because a position is not affected by the node's own scale.
    engine::Vec2 pos = PtMap2Layer(map->viewLeft, map->viewBottom);
    pos = engine::Vec2(-pos.x, -pos.y);
    if (Scaled()) {
        pos.x *= nowRateW;
        pos.y *= nowRateH;
    }
    setPosition(pos);
    _updateStick();
    _updateTile();
    _updateObjects();
    _updateEffs();
    _updateMarks();
    // Has to follow _updateObjects and _updateTile: by now the new sprites hold the textures they
    // share with the old map, so letting go frees only what nobody took.
    if (byDropLetGo) {
        byDropLetGo = 0;
        _letGo(heldForFrame);
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
    if (!heldForOverlay.empty() && xnGetTickCount() - map->enterTick > kEnterQuietMs) {
        _letGo(heldForOverlay);
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
}

// Gives back one reference for each entry. The textures stay in the cache until a
// removeUnusedTextures call finds them unused.
void MapLayer::_letGo(std::vector<engine::Texture2D*>& held) {
    for (engine::Texture2D* t : held) t->release();
    held.clear();
}

void MapLayer::_holdTexturesInUse() {
    std::vector<engine::Texture2D*> inUse;
    engine::TextureCache::getInstance()->retainTexturesInUse(inUse);
    const std::string& root = engine::FileUtils::getInstance()->getResourceRoot();
    for (engine::Texture2D* t : inUse) {
        const std::string& path = t->sourcePath();
        // An empty root would match any path, so it is ruled out first. A match also proves the
        // path is at least as long as the root, without which the compares below could throw
        // out_of_range.
        const bool underRoot = !root.empty() && path.compare(0, root.size(), root) == 0;
        const bool mapsOwn = underRoot && (path.compare(root.size(), 5, "skin/") == 0 ||
                                           path.compare(root.size(), 4, "Map/") == 0);
        (mapsOwn ? heldForFrame : heldForOverlay).push_back(t);
    }
}

// Picks one source of steering per frame: a joystick just let go, then a pushed joystick, then a
// held finger.
void MapLayer::_updateStick() {
    MapControl* map = g_pMapCenter;
    MapAIObj* me = map->myObj;
    if (!me) return;
    const int pix = Pix();
    ControlLayer* stick = pCtrlLayer;
    // A joystick back at its centre orders a walk to the figure's own spot, once, since the flag
    // is cleared.
    if (stick && stick->touched && stick->offsetLength == 0) {
        // Cleared before the order, so that the following frames fall through to the finger again.
        stick->touched = 0;
        eventCenter.MapEventMove(me->x, me->y);
    } else if (stick && stick->offsetLength > 10 / pix) {
        // The stick gives a direction only: its offset is stretched to a fixed reach. With factor
        // 2 the reach is 90, so an offset of (30, 40) and length 50 aims (54, 72) away from the
        // figure. The length can't be 0 here, as it is greater than 10 / pix, which is at least 0.
        const float reach = float(kStickAimPix / pix);
        const engine::Vec2 own = PtMap2Layer(me->x, me->y);
        const engine::Vec2 target(own.x + stick->offset.x * reach / float(stick->offsetLength),
                                  own.y + stick->offset.y * reach / float(stick->offsetLength));
        if (touchMark) touchMark->setVisible(false);
        int mx, my;
        PtLayer2Map(target, &mx, &my);
        eventCenter.MapEventMove(mx, my);
    } else if (touchHeld) {
        // The stored touch is a screen point and is converted anew each frame, so a finger at rest
        // keeps leading the walk while the camera moves under it.
        const engine::Vec2 p = _touchToLayer(lastTouch);
        if (touchMark) {
            touchMark->setColor(engine::Color3B{255, 255, 255});
            touchMark->setPosition(p);
            touchMark->setVisible(true);
        }
        // Renewed while the finger is down, so the mark's display time counts from the last held
        // frame.
        markTick = xnGetTickCount();
        int mx, my;
        PtLayer2Map(p, &mx, &my);
        eventCenter.MapEventMove(mx, my);
    }
    // A guided walk shows where it goes on the own figure's status line, not under a finger.
    if (touchMark && g_pMapCommand && g_pMapCommand->guidePoint) touchMark->setVisible(false);
}

void MapLayer::_updateTile() {
    xnList* inView = g_pMapCenter->viewTiles;
    // An empty view list leaves the old tiles standing instead of blanking the ground.
    if (!inView || inView->nCount == 0) return;
    xnList* gone = xnList::Create();
    shownTiles->CheckMyOnly(inView, gone);
    for (int i = 0; i < gone->nCount; i++) {
        void* rec = gone->pItems[i];
        auto* sprite = static_cast<CMTileSprite*>(pGroundLayer->getChildByTag(reinterpret_cast<intptr_t>(rec)));
        if (!sprite) {
            // No sprite exists when CMTileSprite::create failed for this tile; only the list entry
            // has to go.
            shownTiles->Remove(rec);
        } else if (sprite->picLoaded) {
            pGroundLayer->removeChild(sprite, true);
            shownTiles->Remove(rec);
        }
        // A picture still loading keeps its tile until it arrives.
    }
    inView->CheckMyOnly(shownTiles, gone);
    for (int i = 0; i < gone->nCount; i++) {
        MapTileInfo* tile = static_cast<MapTileInfo*>(gone->pItems[i]);
        const intptr_t tag = reinterpret_cast<intptr_t>(tile);
        if (!pGroundLayer->getChildByTag(tag)) {
            if (CMTileSprite* sprite = CMTileSprite::create(tile->strPic)) {
                // Map y is flipped, so the tile's (nX, nY) is its upper left corner, and the
                // anchor is set to match.
                sprite->setAnchorPoint(engine::Vec2(0, 1));
                sprite->setPosition(PtMap2Layer(tile->nX, tile->nY));
                pGroundLayer->addChild(sprite, 1, tag);
            }
        }
        // Added even when no sprite could be made, so a failed picture is not tried again every
        // frame while the tile stays in view.
        shownTiles->Add(tile);
    }
    gone->Free();
}

void MapLayer::_updateObjects() {
    MapControl* map = g_pMapCenter;
    xnList* inView = map->viewObjects;
    if (!inView || inView->nCount == 0) return;
    xnList* gone = xnList::Create();
    shownObjects->CheckMyOnly(inView, gone);
    // The leavers lose their sprites but are not taken out of shownObjects, because that list is
    // handed over for refilling just below.
    for (int i = 0; i < gone->nCount; i++) {
        auto* sprite = static_cast<CCMObjSprite*>(pObjLayer->getChildByTag(reinterpret_cast<intptr_t>(gone->pItems[i])));
        if (!sprite) continue;
        // Taken off without cleanup before its parent goes, so the ring can be hung under another
        // figure later.
        if (selectRing && sprite == selectRing->getParent()) selectRing->removeFromParentAndCleanup(false);
        sprite->ClearShadow();
        pObjLayer->removeChild(sprite, true);
    }
    gone->Free();
    // The two lists change hands every frame; the map control refills its own.
    map->viewObjects = shownObjects;
    shownObjects = inView;

    // A pass of its own ahead of the creating loop, so the sheets of all newcomers are requested
    // before the first of their sprites is built.
    for (int i = 0; i < shownObjects->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(shownObjects->pItems[i]);
        if (rec->obj && !pObjLayer->getChildByTag(reinterpret_cast<intptr_t>(rec))) CCMObjSprite::PrefetchSheets(rec);
    }
    for (int i = 0; i < shownObjects->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(shownObjects->pItems[i]);
        const intptr_t tag = reinterpret_cast<intptr_t>(rec);
        auto* sprite = static_cast<CCMObjSprite*>(pObjLayer->getChildByTag(tag));
        if (!rec->obj) {
            if (sprite) {
                if (selectRing && selectRing->getParent() == sprite) selectRing->removeFromParentAndCleanup(false);
                pObjLayer->removeChild(sprite, true);
            }
            // Stepping back after the delete keeps the loop from skipping the entry that moves
            // into this place.
            shownObjects->Delete(i--);
            continue;
        }
        if (!sprite) {
            sprite = CCMObjSprite::create(rec);
            // The record stays listed without a sprite, so creation is tried again next frame if
            // it is still in view.
            if (!sprite) continue;
            pObjLayer->addChild(sprite, 1, tag);
            if (rec->obj->isBoss) {
                if (engine::Sprite* boss = engine::Sprite::create("ui/BOSS.png")) {
                    // The reference belongs to bossIcons and is given back where the entry is
                    // dropped, or in the destructor.
                    boss->retain();
                    // Shares the figure's tag, by which the loop at the end finds its owner. It
                    // lies in the ground layer, above the tiles but below all figures.
                    pGroundLayer->addChild(boss, 5, tag);
                    bossIcons->Add(boss);
                }
            }
            if (rec->obj->linkId > 0 && map->actCtrl) {
                MapSprObj* partner = map->actCtrl->GetObjByID(MAPOBJ_PLAYER, uint32_t(rec->obj->linkId));
                // The link has to be mutual: a figure with id 7 and linkId 9 gets the effect only
                // if player 9 has linkId 7.
                if (partner && partner->obj && partner->obj->linkId == int32_t(rec->obj->id))
                    map->AddMapEff(265, reinterpret_cast<intptr_t>(rec), reinterpret_cast<intptr_t>(partner), uint32_t(-1));
            }
        }
        sprite->CheckUpdate();
        sprite->setPosition(PtMap2Layer(rec->x, rec->y));
        // Depth is the map y, so a figure at y 500 is drawn over one at 480. The test saves
        // reordering figures that did not move up or down.
        if (sprite->getZOrder() != rec->y) pObjLayer->reorderChild(sprite, rec->y);
        const bool seeThrough = (map->alphaBarrier && map->alphaBarrier->GetBlock(rec->x, rec->y)) ||
                                (rec->obj->states && rec->obj->states->byTranslucent);
        sprite->SetAlphaVal(seeThrough ? 120 : 255);
        if (selectRing) {
            if (map->selected == rec && selectRing->getParent() != sprite) {
                selectRing->removeFromParentAndCleanup(false);
                sprite->addChild(selectRing, 0);
                selectRing->setColor(rec->hostile ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0});
            } else if (!map->selected && selectRing->getParent()) {
                selectRing->removeFromParentAndCleanup(false);
            }
        }
    }
    // Runs backwards so that deleting an entry doesn't shift those still to be visited.
    for (int i = bossIcons->nCount - 1; i >= 0; i--) {
        engine::Node* boss = static_cast<engine::Node*>(bossIcons->pItems[i]);
        if (engine::Node* owner = pObjLayer->getChildByTag(boss->getTag())) {
            boss->setPosition(owner->getPosition());
        } else {
            boss->removeFromParentAndCleanup(true);
            boss->release();
            bossIcons->Delete(i);
        }
    }
}

void MapLayer::_updateMarks() {
    if (touchMark) touchMark->CheckEnd(true, 0);
    if (selectRing) selectRing->CheckEnd(true, 0);
    MapControl* map = g_pMapCenter;
    // While the own figure is in this state the mark neither times out nor changes colour.
    if (map->myObj && map->myObj->actState == 1) return;
    if (!touchMark) return;
    if (xnGetTickCount() - markTick > kMarkShowMs) {
        touchMark->setVisible(false);
        return;
    }
    int mx, my;
    PtLayer2Map(touchMark->getPosition(), &mx, &my);
    // Turns the mark red when it lies on a blocked cell; _updateStick sets it back to white on
    // each frame a finger is held.
    if (map->blockBarrier && map->blockBarrier->GetBlock(mx, my)) touchMark->setColor(engine::Color3B{200, 33, 0});
}

// Order matters: textures are held before any sprite is dropped, and the lists are cleared
// together with the nodes, since a record left in shownTiles would count as drawn and get no new
// sprite.
void MapLayer::InitMap() {
    // A second reset on the same frame (the map control's, then this layer's own) holds
    // nothing more: what the first left in use is held already.
    if (!byDropLetGo) _holdTexturesInUse();
    _dropEffectSprites();
    shownObjects->Clear();
    shownTiles->Clear();
    if (g_pMapCenter && g_pMapCenter->actCtrl) g_pMapCenter->actCtrl->ResetObj();
    // Detached ahead of the figures, so it isn't left under a sprite that has been dropped.
    if (selectRing && selectRing->getParent()) selectRing->removeFromParentAndCleanup(false);
    if (pGroundLayer) pGroundLayer->removeAllChildrenWithCleanup(false);
    if (pObjLayer) pObjLayer->removeAllChildrenWithCleanup(false);
    // What was unused before the map change goes; the pages freed stay for this frame's loads,
    // and the frame's end gives back what is left.
    engine::TextureCache::getInstance()->removeUnusedTextures(false);
    ResManager::GetInstance()->ClearPList();
    gFun_ClearSpriteCache();
    // Asks TryUpdate to let go of the held map textures at the end of the frame, and marks them as
    // held for a second call before then.
    byDropLetGo = 1;
}

// Returning false leaves the touch to others. Once accepted it is claimed even when MapEventDown
// orders no walk; touchHeld is then 0 and the finger's moves are ignored.
bool MapLayer::onTouchBegan(engine::Touch* touch) {
    MapControl* map = g_pMapCenter;
    if (!map || !isVisible()) return false;
    if (pMainInterface && pMainInterface->pModalForm) return false;
    if (xnGetTickCount() - map->enterTick <= kEnterQuietMs) return false;
    lastTouch = touch->getLocation();
    int mx, my;
    PtLayer2Map(_touchToLayer(lastTouch), &mx, &my);
    touchHeld = uint8_t(eventCenter.MapEventDown(mx, my));
    return true;
}

// Goes through the release handler although the finger is still down: a release puts the event
// centre's lastTick back to 0, so the next order need not wait out the repeat time.
void MapLayer::onTouchMoved(engine::Touch* touch) {
    if (!touchHeld) return;
    lastTouch = touch->getLocation();
    int mx, my;
    PtLayer2Map(_touchToLayer(lastTouch), &mx, &my);
    // The next frame's steering orders at once wherever the finger went.
    eventCenter.MapEventUp(mx, my);
}

void MapLayer::onTouchEnded(engine::Touch* touch) {
    int mx, my;
    PtLayer2Map(_touchToLayer(touch->getLocation()), &mx, &my);
    eventCenter.MapEventUp(mx, my);
    // Ends the steering in _updateStick; the mark stays until its display time is over.
    touchHeld = 0;
}
