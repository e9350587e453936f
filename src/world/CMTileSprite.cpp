#include "world/CMTileSprite.h"

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "login/AccountPacket.h"

CMTileSprite::CMTileSprite() : picLoaded(0) {}

CMTileSprite::~CMTileSprite() = default;

CMTileSprite* CMTileSprite::create(const std::string& path) {
    CMTileSprite* sprite = engine::createAutoreleased<CMTileSprite>();
    if (!sprite) return nullptr;
    // The cache holds the sprite until the callback; a sprite let go meanwhile (a map reset)
    // has its load cancelled and goes with it.
    engine::TextureCache::getInstance()->addImageAsync(
        path, sprite, [sprite](engine::Texture2D* texture) { sprite->loadingTitlCallBack(texture); });
    return sprite;
}

void CMTileSprite::loadingTitlCallBack(engine::Texture2D* texture) {
    // A file that cannot be loaded leaves the tile empty until the next map reset.
    if (!texture) return;
    setTexture(texture);
    setTextureRect(engine::Rect(0, 0, texture->contentWidth(), texture->contentHeight()));
    // The sprite's reference is the only one: the texture goes with the tile.
    engine::TextureCache::getInstance()->removeTexture(texture);
    setAnchorPoint(engine::Vec2(0, 1));
    if ((g_bySvrLockClient / 10) % 10 == 0) texture->setAliasTexParameters();
    picLoaded = 1;
}
