#pragma once
#include <cstdint>

#include "engine/nodes/Node.h"

class SpecialTextCenter;
class CSpecialText;

// One tip: where it is, how big, its background style, when it closes, its rich text.
class ToopTip9Spr {
public:
    // flags: 1 closes when a touch begins on it, 2 closes at nCloseTick (now + 5000 ms).
    ToopTip9Spr(int x, int y, int w, int h, uint8_t byFlags, const char* szFrame);
    ~ToopTip9Spr();
    ToopTip9Spr(const ToopTip9Spr&) = delete;
    ToopTip9Spr& operator=(const ToopTip9Spr&) = delete;

    int32_t nX;   // interface pixels
    int32_t nY;
    int32_t nW;
    int32_t nH;
    SpecialTextCenter* pSText;   // owned
    char* szFrame;               // owned; pictures "other/<frame>/1.png" to "9.png"
    uint8_t byFlags;
    int32_t nCloseTick;          // 0 = never
    bool bCloseReq;
    bool bClosed;
    bool bMoved;
    char* szText;                // owned copy of a floating message, or null
};

// The node of one tip: a nine-piece background and the rich-text layer. Its origin is
// the tip's top-left corner.
class TipFormLayer : public engine::Node {
public:
    static TipFormLayer* create(ToopTip9Spr* pTip);
    explicit TipFormLayer(ToopTip9Spr* pTip);
    ~TipFormLayer() override;

    // 1 keep, 0 the tip closed (the owner removes the node).
    int CheckUpdate();
    void _make9Sprite2Node(int w, int h);
    void _reset9SpritePos(int w, int h);

    CSpecialText* pTextLayer;   // child
    ToopTip9Spr* pTip;          // not owned
};
