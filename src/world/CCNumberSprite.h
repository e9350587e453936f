#pragma once
#include <cstdint>

#include "engine/nodes/Sprite.h"

// A number as a row of digit pictures from the sprite-frame cache. Styles: 0 and 1 normal
// red and green, 2 critical, 3 the single dodge picture, 5 hurt; others show nothing.
class CCNumberSprite : public engine::Sprite {
public:
    static CCNumberSprite* create(int nValue, uint8_t byStyle);
    CCNumberSprite();

    void SetAlphaAction(float fFade, float fDelay);
    // True when the sprite itself runs no action any more.
    bool CheckEnd();

    int32_t width;

private:
    void AddPicture(const char* szName, int nTag);
};
