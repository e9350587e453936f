/*
 * Shows a tile's picture and lets the tile fall. SetFallDown starts the move and adds one to
 * nFallCount, which all tiles share, and _onFallCallBack takes one off on landing, so the board
 * cleans up once for a whole wave of falls.
 */
#include "windows/trade/MatchTileSprite.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "windows/trade/MakeLayer.h"

char g_szMatchTileSpr[6][32] = {"ui/MB_SANXIAO1.png", "ui/MB_SANXIAO2.png", "ui/MB_SX1.png",
                                "ui/MB_SX2.png",      "ui/MB_SX3.png",      "ui/MB_SX4.png"};

int32_t MatchTileSprite::nFallCount = 0;
int32_t MatchTileSprite::nCleanCount = 0;

MatchTileSprite* MatchTileSprite::create() { return engine::createAutoreleased<MatchTileSprite>(); }

MatchTileSprite::MatchTileSprite() : byType(0) {}

void MatchTileSprite::ReloadSpr() {
    const char* name = g_szMatchTileSpr[byType < 6 ? byType : 0];
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(name);
    setTexture(texture);
    if (texture) setTextureRect(engine::Rect(0, 0, texture->contentWidth(), texture->contentHeight()));
    setAnchorPoint(engine::Vec2(0, 0));
}

void MatchTileSprite::SetFallDown(int cells) {
    // Rows count from the bottom, so a fall is a negative y: 2 cells move the tile by -2 x
    // MakeLayer::nTileSize.
    const float drop = float(-cells * MakeLayer::nTileSize);
    runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(0, drop)),
                                       engine::CallFunc::create(this, &MatchTileSprite::_onFallCallBack)));
    ++nFallCount;
}

void MatchTileSprite::_onFallCallBack() {
    // Three falling tiles count 3, 2, 1, 0, and only the last landing reaches the board.
    if (--nFallCount != 0) return;
    if (auto* board = dynamic_cast<MakeLayer*>(getParent())) board->CleanUp();
}
