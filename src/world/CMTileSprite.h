#pragma once
#include <cstdint>
#include <string>

#include "engine/nodes/Sprite.h"

namespace engine { class Texture2D; }

// One ground tile: empty until the texture cache delivers its picture (frame thread).
class CMTileSprite : public engine::Sprite {
public:
    static CMTileSprite* create(const std::string& path);
    CMTileSprite();
    ~CMTileSprite() override;

    void loadingTitlCallBack(engine::Texture2D* texture);

    uint8_t picLoaded;
};
