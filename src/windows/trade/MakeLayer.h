#pragma once
#include <cstdint>

#include "core/xnList.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"
#include "windows/trade/MatchBoardObj.h"

class MatchTileSprite;

// The match-three board of the crafting window: 36 tiles on a 6 x 6 grid. A drag swaps a
// tile with its neighbour when that makes a run of three; runs fade out, the tiles above
// fall, the cleared tiles come back from above with new kinds and new runs clear in turn.
// Every cleared tile is reported (0, kind); a board at rest with no move left reports (1, 0).
// Rebuilt from scratch each time it enters the scene.
class MakeLayer : public engine::Layer {
public:
    typedef void (*ResultFn)(int nEvent, int nValue);

    static MakeLayer* create();
    MakeLayer();
    ~MakeLayer() override;
    bool init() override;

    void update(float dt) override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* pTouch) override;
    void onTouchMoved(engine::Touch* pTouch) override;
    void onTouchEnded(engine::Touch* pTouch) override;
    void registerWithTouchDispatcher() override;

    // The pictures of kinds 0 and 1 for a make type, and where the reports go.
    void SetType(unsigned char byType, ResultFn pfnCallback);
    // The clear pass: every run on the board fades out; with none, the end report when no
    // move is left.
    void CleanUp();
    void CleanUp(MatchTileSprite* pTile);

    // The kinds of the tiles now on the board (an empty cell reads as no kind).
    MatchBoardObj GetKinds() const;
    MatchTileSprite* GetTile(int c, int r) const;

    xnList* pListEffect;          // CCEffectSprite*, clear effects still playing
    MatchTileSprite* pTiles[MatchBoardObj::kCells];  // index c * 6 + r; null while empty
    ResultFn pfnResult;
    engine::Vec2 ptStart;
    bool bArmed;
    bool bSwapping;
    xnList* pListReset;           // MatchTileSprite*, cleared tiles waiting to come back

    static int32_t nTileSize;       // cell size in engine points
    static int32_t nExchangeCount;  // swap moves still running
    // Where new kinds come from (the C library's rand unless replaced).
    static int (*pfnRand)();

private:
    void _initTile();
    void _exchange(int c1, int r1, int c2, int r2);
    void _afterExchange();
    void _afterExchangeFailed();
    void _addResetSpr(engine::Node* pTile);
    void _resetSpr();
    void _checkPos();
    void _clearEffects();
};
