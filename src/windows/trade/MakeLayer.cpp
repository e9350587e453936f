/*
 * Runs a match-three board as a loop of sprite actions and per-frame work. A drag goes through the
 * touch handlers to _exchange; when both swap moves have ended, CleanUp fades the runs out and
 * empties their cells. Each ended fade reports its kind and queues the tile in pListReset, and
 * update refills the columns once nCleanCount is back at 0. pTiles changes ahead of the sprites'
 * movement, so it holds the board as it will be, while bSwapping and the static counters hold off
 * new drags.
 */
#include "windows/trade/MakeLayer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"
#include "windows/trade/MatchTileSprite.h"

namespace {

constexpr int kSide = MatchBoardObj::kSide;
constexpr int kClearEffect = 263;
constexpr int kTouchPriority = -999;
constexpr int kMaxBuilds = 1000;  // a board without a move is drawn again, but never for ever

// Cells are stored column by column: column 2, row 3 is cell 15 on the 6 x 6 board.
int Index(int c, int r) { return c * kSide + r; }

}  // namespace

int32_t MakeLayer::nTileSize = 90;
int32_t MakeLayer::nExchangeCount = 0;
int (*MakeLayer::pfnRand)() = &std::rand;

MakeLayer* MakeLayer::create() { return engine::createAutoreleased<MakeLayer>(); }

MakeLayer::MakeLayer()
    : pListEffect(xnList::Create()), pTiles{}, pfnResult(nullptr), bArmed(false), bSwapping(false),
      pListReset(xnList::Create()) {
    // The cell size in points; a scale above 90 would make it 0 and put every tile in one cell.
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    nTileSize = 90 / pix > 0 ? 90 / pix : 1;
}

MakeLayer::~MakeLayer() {
    // The effects still carry the reference taken in CleanUp, so they are released while the list
    // that names them exists.
    _clearEffects();
    pListEffect->Free();
    pListReset->Free();
}

bool MakeLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void MakeLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Type 0 names pictures 1 and 6, type 4 names 5 and 10. Tiles already on the board are not
// reloaded here, so call this before the layer enters its scene, where _initTile reloads them.
void MakeLayer::SetType(unsigned char type, ResultFn callback) {
    snprintf(g_szMatchTileSpr[0], sizeof g_szMatchTileSpr[0], "ui/MB_SANXIAO%d.png", type + 1);
    snprintf(g_szMatchTileSpr[1], sizeof g_szMatchTileSpr[1], "ui/MB_SANXIAO%d.png", type + 6);
    pfnResult = callback;
}

MatchTileSprite* MakeLayer::GetTile(int c, int r) const {
    if (c < 0 || c >= kSide || r < 0 || r >= kSide) return nullptr;
    return pTiles[Index(c, r)];
}

MatchBoardObj MakeLayer::GetKinds() const {
    MatchBoardObj board;
    for (int i = 0; i < MatchBoardObj::kCells; ++i)
        if (pTiles[i]) board.byKind[i] = pTiles[i]->byType;
    return board;
}

void MakeLayer::_clearEffects() {
    for (int i = 0; i < pListEffect->nCount; ++i) {
        auto* eff = static_cast<CCEffectSprite*>(pListEffect->pItems[i]);
        eff->removeFromParentAndCleanup(true);
        eff->release();
    }
    while (pListEffect->nCount > 0) pListEffect->Delete(0);
}

void MakeLayer::_initTile() {
    MatchBoardObj kinds;
    kinds.Fill(pfnRand);
    // A rebuild starts clean even when the last game was cut off mid-chain: nothing waits to
    // come back, no effect plays and no tile is still moving or faded.
    while (pListReset->nCount > 0) pListReset->Delete(0);
    _clearEffects();
    // Tiles cut off on their way back (their cells are empty) are used again before any new one.
    std::vector<MatchTileSprite*> spare;
    // Taking strays back keeps the layer at no more than 36 tile sprites, however often a chain is
    // cut off.
    for (Node* child : getChildren()) {
        auto* tile = dynamic_cast<MatchTileSprite*>(child);
        bool held = false;
        for (MatchTileSprite* t : pTiles) held = held || t == tile;
        if (tile && !held) spare.push_back(tile);
    }
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            MatchTileSprite*& tile = pTiles[Index(c, r)];
            if (!tile && !spare.empty()) {
                tile = spare.back();
                spare.pop_back();
            } else if (!tile) {
                tile = MatchTileSprite::create();
                addChild(tile, 0);
            }
            tile->byType = kinds._getTileType(c, r);
            tile->ReloadSpr();
            // Ends half-run swaps and fades together with the callbacks at their end; a late one
            // would count down the counters that are set to 0 below.
            tile->stopAllActions();
            tile->setOpacity(255);
            tile->setPosition(float(c * nTileSize), float(r * nTileSize));
        }
    }
    MatchTileSprite::nFallCount = 0;
    MatchTileSprite::nCleanCount = 0;
    nExchangeCount = 0;
    bSwapping = false;
    bArmed = false;
}

void MakeLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();  // leaving the last form layer cleaned the schedule up
    // Later attempts reuse the sprites of the first. If none of them has a move, the last board
    // stays and a warning is logged.
    for (int i = 0; i < kMaxBuilds; ++i) {
        _initTile();
        if (GetKinds().HasMove()) return;
    }
    engine::logf(engine::LogLevel::Warn, "match board: no board with a move after %d builds", kMaxBuilds);
}

bool MakeLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const float side = float(kSide * nTileSize);
    // The upper edges are left out so that a touch always maps to a real cell: at size 90 the grid
    // ends at 540, and x = 539 gives column 5.
    if (p.x < 0 || p.y < 0 || p.x >= side || p.y >= side) return false;
    // A touch on the grid is accepted even while tiles move; it just does not arm a drag.
    if (!bSwapping && MatchTileSprite::nFallCount == 0 && MatchTileSprite::nCleanCount == 0) {
        bArmed = true;
        ptStart = p;
    }
    return true;
}

void MakeLayer::onTouchMoved(engine::Touch* touch) {
    if (!bArmed) return;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // At size 90 a drag from x = 100 to x = 300 goes from column 1 to column 3 and swaps columns 1
    // and 2. Columns are compared first, so a diagonal drag swaps sideways.
    const int c0 = int(ptStart.x) / nTileSize, r0 = int(ptStart.y) / nTileSize;
    const int c1 = int(p.x) / nTileSize, r1 = int(p.y) / nTileSize;
    // The partner is always the neighbour towards the finger, however far it went between
    // two move events.
    if (c1 != c0) {
        bArmed = false;
        _exchange(c0, r0, c0 + (c1 > c0 ? 1 : -1), r0);
    } else if (r1 != r0) {
        bArmed = false;
        _exchange(c0, r0, c0, r0 + (r1 > r0 ? 1 : -1));
    }
}

void MakeLayer::onTouchEnded(engine::Touch*) { bArmed = false; }

void MakeLayer::_exchange(int c1, int r1, int c2, int r2) {
    // A drag over the edge of the grid names -1 or 6 as its partner.
    for (int v : {c1, r1, c2, r2})
        if (v < 0 || v >= kSide) return;
    MatchTileSprite* a = pTiles[Index(c1, r1)];
    MatchTileSprite* b = pTiles[Index(c2, r2)];
    if (!a || !b) return;
    bSwapping = true;
    const engine::Vec2 pa = a->getPosition(), pb = b->getPosition();
    if (GetKinds()._checkExchange(c1, r1, c2, r2)) {
        a->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, pb),
                                              engine::CallFunc::create(this, &MakeLayer::_afterExchange)));
        b->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, pa),
                                              engine::CallFunc::create(this, &MakeLayer::_afterExchange)));
        // _afterExchange counts these two down, so the clear pass runs once, after the second
        // move. The cells are swapped right away for that pass to see the new order.
        nExchangeCount += 2;
        pTiles[Index(c1, r1)] = b;
        pTiles[Index(c2, r2)] = a;
        return;
    }
    // A refused swap goes halfway and back: tiles at 90 and 180 meet at 135. pTiles is untouched,
    // and one callback is enough because both sequences last 0.2 seconds.
    const engine::Vec2 mid((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
    a->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, mid), engine::MoveTo::create(0.1f, pa),
                                          engine::CallFunc::create(this, &MakeLayer::_afterExchangeFailed)));
    b->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, mid), engine::MoveTo::create(0.1f, pb)));
}

void MakeLayer::_afterExchange() {
    bSwapping = false;
    if (--nExchangeCount == 0) CleanUp();
}

void MakeLayer::_afterExchangeFailed() { bSwapping = false; }

void MakeLayer::CleanUp() {
    std::vector<int> cells;
    GetKinds()._getClainTile(cells);
    if (cells.empty()) {
        _checkPos();
        if (!GetKinds().HasMove() && pfnResult) pfnResult(1, 0);
        return;
    }
    std::vector<MatchTileSprite*> found;
    // The pointers are gathered first because clearing a tile empties its cell; a cell listed
    // twice would otherwise read as null the second time.
    for (int cell : cells) found.push_back(pTiles[cell]);
    for (size_t i = found.size(); i-- > 0;) CleanUp(found[i]);
}

void MakeLayer::CleanUp(MatchTileSprite* tile) {
    if (!tile) return;
    tile->runAction(engine::Sequence::create(engine::FadeOut::create(0.2f),
                                             engine::CallFuncN::create(this, &MakeLayer::_addResetSpr)));
    EffectObj* def = EffectCenter::GetInstance() ? EffectCenter::GetInstance()->GetEffObj(kClearEffect) : nullptr;
    if (CCEffectSprite* eff = def ? CCEffectSprite::create(def, -1, true) : nullptr) {
        eff->setPosition(tile->getPositionX() + float(nTileSize / 2), tile->getPositionY());
        addChild(eff, 1);
        // The list's own reference keeps the effect valid until update or _clearEffects gives it
        // back.
        eff->retain();
        pListEffect->Add(eff);
    }
    // The cell comes from the sprite's position, so the tile must be at rest. A cell that already
    // holds something else is left alone.
    const int c = int(tile->getPositionX() / float(nTileSize)), r = int(tile->getPositionY() / float(nTileSize));
    if (c >= 0 && c < kSide && r >= 0 && r < kSide && pTiles[Index(c, r)] == tile) pTiles[Index(c, r)] = nullptr;
    // Taken back by _addResetSpr at the end of this fade; a tile cleared twice counts twice both
    // ways.
    ++MatchTileSprite::nCleanCount;
}

void MakeLayer::_addResetSpr(engine::Node* node) {
    auto* tile = static_cast<MatchTileSprite*>(node);
    pListReset->Add(tile);
    --MatchTileSprite::nCleanCount;
    // byType is still the cleared kind here, since _resetSpr draws the new one later.
    if (pfnResult) pfnResult(0, tile->byType);
}

void MakeLayer::update(float) {
    _resetSpr();
    for (int i = 0; i < pListEffect->nCount; ++i) {
        auto* eff = static_cast<CCEffectSprite*>(pListEffect->pItems[i]);
        if (!eff->CheckEnd(false, 0)) continue;
        removeChild(eff, false);
        eff->release();
        pListEffect->Delete(i);
        // Delete has just shortened the list, so the walk stops and any other ended effect waits
        // for the next frame.
        break;
    }
}

void MakeLayer::_resetSpr() {
    // Tiles come back once every fade of the pass has ended.
    if (pListReset->nCount == 0 || MatchTileSprite::nCleanCount > 0) return;
    // With rows 1 to 3 of a column empty, the tiles of rows 4 and 5 drop by 3 to rows 1 and 2, and
    // holes becomes 3, leaving rows 3 to 5 to fill.
    int holes[kSide] = {};
    for (int c = 0; c < kSide; ++c) {
        int h = 0;
        for (int r = 0; r < kSide; ++r) {
            MatchTileSprite* tile = pTiles[Index(c, r)];
            if (!tile) {
                ++h;
            } else if (h > 0) {
                pTiles[Index(c, r)] = nullptr;
                pTiles[Index(c, r - h)] = tile;
                tile->SetFallDown(h);
            }
        }
        holes[c] = h;
    }
    // A tile that faded twice (a corner of two runs) comes back once.
    std::vector<MatchTileSprite*> back;
    for (int i = 0; i < pListReset->nCount; ++i) {
        auto* tile = static_cast<MatchTileSprite*>(pListReset->pItems[i]);
        bool seen = false;
        for (MatchTileSprite* t : back) seen = seen || t == tile;
        if (!seen) back.push_back(tile);
    }
    while (pListReset->nCount > 0) pListReset->Delete(0);
    int placed[kSide] = {};
    for (MatchTileSprite* tile : back) {
        // Fading does not move a tile, so x still names its column. A tile skipped below stays out
        // of pTiles until _initTile takes it up as a spare.
        const int c = int(tile->getPositionX() / float(nTileSize));
        if (c < 0 || c >= kSide || placed[c] >= holes[c]) {
            engine::logf(engine::LogLevel::Warn, "match board: a cleared tile of column %d has no hole to fill", c);
            continue;
        }
        const int p = placed[c]++;
        const int r = kSide - 1 - p;
        if (pTiles[Index(c, r)]) {
            engine::logf(engine::LogLevel::Warn, "match board: cell %d,%d is taken before its tile comes back", c, r);
            continue;
        }
        // With 3 holes the first tile starts at row 8 and falls 3 to row 5, the next goes from 7
        // to 4, the last from 6 to 3.
        tile->setPosition(tile->getPositionX(), float((holes[c] + kSide - 1 - p) * nTileSize));
        tile->SetFallDown(holes[c]);
        tile->setOpacity(255);
        // The cast comes before the remainder so that a negative number from a replaced pfnRand
        // still gives a valid kind.
        tile->byType = uint8_t(unsigned(pfnRand()) % MatchBoardObj::kKinds);
        tile->ReloadSpr();
        pTiles[Index(c, r)] = tile;
    }
}

// Only logs. Comparing floats exactly works because tiles at rest sit on whole multiples of
// nTileSize.
void MakeLayer::_checkPos() {
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            MatchTileSprite* tile = pTiles[Index(c, r)];
            if (tile && tile->getPositionX() / float(nTileSize) == float(c) &&
                tile->getPositionY() / float(nTileSize) == float(r))
                continue;
            engine::logf(engine::LogLevel::Warn, "match board: cell %d,%d does not hold its tile in place", c, r);
        }
    }
}
