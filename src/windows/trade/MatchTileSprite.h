#pragma once
#include <cstdint>

#include "engine/nodes/Sprite.h"

// Pictures of the six tile kinds; kinds 0 and 1 follow the recipe (MakeLayer::SetType).
extern char g_szMatchTileSpr[6][32];

// One tile of the match-three board, anchored at its lower left corner so that its position
// names its cell.
class MatchTileSprite : public engine::Sprite {
public:
    static MatchTileSprite* create();
    MatchTileSprite();

    // Loads the picture of the tile's kind and anchors it at (0, 0).
    virtual void ReloadSpr();
    // Falls by a number of cells in 0.2 s; the board's clear pass runs once every falling tile
    // has landed.
    void SetFallDown(int nCells);
    void _onFallCallBack();

    uint8_t byType;

    static int32_t nFallCount;   // tiles still falling
    static int32_t nCleanCount;  // tiles still fading out
};
