/*
 * Builds a tip's background and text as one node and keeps it up to date. The TipFormLayer
 * constructor lays out the pieces from the tip's data; after that CheckUpdate does the work,
 * either reporting that the tip has closed or fitting height, background and text area to changed
 * content. Sizes in ToopTip9Spr are interface pixels and are divided by the screen factor before
 * they reach a node. Node y grows upwards from the top-left origin, so everything below the top
 * edge has a negative y.
 */
#include "ui/ToopTip9Spr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DisplayGlobals.h"
#include "core/xnTime.h"
#include "engine/nodes/Sprite.h"
#include "ui/CSpecialText.h"
#include "ui/SpecialTextCenter.h"

ToopTip9Spr::ToopTip9Spr(int x, int y, int w, int h, uint8_t flags, const char* frame)
    : nX(x), nY(y), nW(w), nH(h), pSText(new SpecialTextCenter()), szFrame(strdup(frame ? frame : "")),
      byFlags(flags), nCloseTick((flags & 2) ? int32_t(xnGetTickCount() + 5000) : 0), bCloseReq(false),
      bClosed(false), bMoved(false), szText(nullptr) {}

ToopTip9Spr::~ToopTip9Spr() {
    delete pSText;
    free(szFrame);
    free(szText);
}

namespace {

// Used as a divisor throughout, so an unset factor counts as 1.
int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

engine::Sprite* Piece(const char* style, int n) {
    char path[128];
    snprintf(path, sizeof path, "other/%s/%d.png", style, n);
    return engine::Sprite::create(path);
}

}  // namespace

TipFormLayer* TipFormLayer::create(ToopTip9Spr* tip) {
    TipFormLayer* n = new TipFormLayer(tip);
    // The node is autoreleased: the caller has to add it to a parent or retain it to keep it.
    n->autorelease();
    return n;
}

TipFormLayer::TipFormLayer(ToopTip9Spr* tip) : pTextLayer(nullptr), pTip(tip) {
    const int pix = Pix();
    int w = tip->nW / pix, h = tip->nH / pix;
    setContentSize(engine::Size(float(w), float(h)));
    _make9Sprite2Node(w, h);
    pTextLayer = CSpecialText::create(tip->pSText, (tip->byFlags & 1) != 0);
    // The quotients are whole numbers: a factor of 2 gives 5 and -10, a factor of 3 gives 3 and
    // -6.
    pTextLayer->setPosition(float(10 / pix), float(-20 / pix));
    pTextLayer->setContentSize(engine::Size(float(w - 20 / pix), float(h - 20 / pix)));
    addChild(pTextLayer, 1);
}

TipFormLayer::~TipFormLayer() = default;

void TipFormLayer::_make9Sprite2Node(int w, int h) {
    const char* style = pTip->szFrame;
    // This style is a single picture that is not stretched, so the size of the tip affects only
    // its x position.
    if (strcmp(style, "9spr1") == 0) {
        if (engine::Sprite* s = Piece(style, 1)) {
            s->setAnchorPoint(engine::Vec2(0, 1));
            s->setPosition(float(w / 2), 0);
            addChild(s, -1, 1);
        }
        return;
    }
    // Piece 1 is loaded first because its size stands for all the corners; without it there is no
    // background at all.
    engine::Sprite* first = Piece(style, 1);
    if (!first) return;
    float cw = first->getContentSize().width, ch = first->getContentSize().height;
    if (cw <= 0 || ch <= 0) return;
    // The stretched pieces fill what two corners leave, assuming they are as large as piece 1.
    // With w 200 and corners 20 wide the scale is 8, so the middle covers 160.
    float sx = float(w) / cw - 2, sy = float(h) / ch - 2;
    struct Spec {
        int n, z;
        float ax, ay, x, y;
        bool scaleX, scaleY;
    };
    const Spec specs[] = {
        {1, -1, 0, 1, 0, 0, false, false},          {3, -1, 1, 1, float(w), 0, false, false},
        {7, -1, 0, 0, 0, float(-h), false, false},  {9, -1, 1, 0, float(w), float(-h), false, false},
        {2, -2, 0, 1, cw, 0, true, false},          {4, -2, 0, 1, 0, -ch, false, true},
        {5, -3, 0, 1, cw, -ch, true, true},         {6, -2, 1, 1, float(w), -ch, false, true},
        {8, -2, 0, 0, cw, float(-h), true, false},
    };
    for (const Spec& p : specs) {
        engine::Sprite* s = p.n == 1 ? first : Piece(style, p.n);
        if (!s) continue;
        s->setAnchorPoint(engine::Vec2(p.ax, p.ay));
        s->setPosition(p.x, p.y);
        if (p.scaleX) s->setScaleX(sx);
        if (p.scaleY) s->setScaleY(sy);
        // The piece number becomes the child's tag, by which _reset9SpritePos finds it again.
        addChild(s, p.z, p.n);
    }
}

// Follows a change of height only: the bottom row moves to the new lower edge and the middle row
// is stretched again. With h 120 and corners 20 high the scale becomes 4.
void TipFormLayer::_reset9SpritePos(int, int h) {
    if (strcmp(pTip->szFrame, "9spr1") == 0) return;
    engine::Node* corner = getChildByTag(7);
    float ch = corner ? corner->getContentSize().height : 0;
    for (int tag : {7, 8, 9})
        if (engine::Node* n = getChildByTag(tag)) n->setPositionY(float(-h));
    if (ch <= 0) return;
    for (int tag : {4, 5, 6})
        if (engine::Node* n = getChildByTag(tag)) n->setScaleY(float(h) / ch - 2);
}

int TipFormLayer::CheckUpdate() {
    ToopTip9Spr* t = pTip;
    // A close request is used up here and comes before any layout work.
    if (t->bCloseReq) {
        t->bCloseReq = false;
        t->bClosed = true;
        return 0;
    }
    // The signed difference of the ticks stays right when the counter wraps around, which a plain
    // comparison would not.
    bool expired = (t->byFlags & 2) && t->nCloseTick != 0 && int32_t(xnGetTickCount() - uint32_t(t->nCloseTick)) > 0;
    if ((pTextLayer->bDragging && (t->byFlags & 1)) || expired || t->bClosed) {
        t->bClosed = true;
        return 0;
    }
    if (t->pSText->bChanged) {
        const int pix = Pix();
        // The children are rebuilt first, because the new height is taken from nContentH. With
        // factor 2 and a content height of 100 the tip becomes 2 * (100 + 20) = 240 high, limited
        // to 60 less than the screen.
        pTextLayer->ResetChildren();
        t->nH = std::min(g_nDFScreenHeight * pix - 60, pix * (pTextLayer->nContentH + 40 / pix));
        if (t->nY + t->nH > g_nDFScreenHeight * pix)
            setPositionY(float(std::min(t->nH / pix, g_nDFScreenHeight)));
        float w = float(t->nW / pix - 20 / pix), h = float(t->nH / pix - 20 / pix);
        // Computed from the node's position, so it has to follow the move above. The rectangle
        // starts at its lower left corner.
        pTextLayer->SetRealRect(engine::Rect(getPositionX() + float(10 / pix),
                                             getPositionY() - float(t->nH / pix) + float(10 / pix), w, h));
        pTextLayer->setContentSize(engine::Size(w, h));
        setContentSize(engine::Size(float(t->nW / pix), float(t->nH / pix)));
        _reset9SpritePos(t->nW / pix, t->nH / pix);
        t->pSText->bChanged = false;
    } else {
        // No run was added or removed, so only the runs with their own change flag need attention.
        pTextLayer->UpdateChildChg();
    }
    return 1;
}
