/*
 * Builds the views of components inside a clipped layer and scrolls that layer by touch. A touch
 * that begins inside rcReal stops a running snap and picks at most one registered rectangle; moves
 * go to that rectangle and also drag the content. The release may add a throw, then SetStopPositon
 * limits the target, rounds it to a page and starts the move, whose end is reported through
 * pfnStop. The global g_bIFLayerClicked is raised when a touch is accepted and lowered when it
 * ends or is cancelled, so another touch is refused in between.
 */
#include "ui/FrameLayer.h"

#include <cstdlib>
#include <string>

#include "core/CSoundCenter.h"
#include "core/DisplayGlobals.h"
#include "core/xnTime.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "ui/CBMFCaption.h"
#include "ui/CObjButton.h"
#include "ui/CObjCartoon.h"
#include "ui/CObjProgress.h"
#include "ui/CObjSSprite.h"
#include "ui/CObjTextInput.h"
#include "ui/CSpBtnSprite.h"
#include "ui/CSpecialText.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "world/GuideCenter.h"

namespace {

// The tutorial keeps frames still while it points at a form on screen.
bool GuideHoldsFrames() {
    return pGuideCenter && pGuideCenter->current && pGuideCenter->current->shownForm &&
           pGuideCenter->current->shownForm->bHasLayer;
}

// Cuts toward zero: -3.7 gives -3.
int Trunc(float v) { return static_cast<int>(v); }

}  // namespace

unsigned gfun_PlayUISound(const char* name) {
    // Through the sound center, like every sound of the game; none before it exists.
    return name && g_pSoundCenter ? g_pSoundCenter->PlayerEffect(name, false) : 0;
}

FrameLayer* FrameLayer::create() { return engine::createAutoreleased<FrameLayer>(); }

FrameLayer::FrameLayer()
    : byOpacity(255), bOpacityModifyColor(false), pfnStop(nullptr), bLockX(false), bLockY(false),
      bNoOverscroll(false), nCurPage(0), nPageSize(0), dwTouchTick(0), bLoop(false), bSnapping(false),
      bNoTouchWhileSnapping(false), bTouchOff(false) {
    nPriorityBase = 10;
}

FrameLayer::~FrameLayer() = default;

// Interface pixels count downwards and stage points upwards, so y changes sign. At two pixels to a
// point (101, 40) becomes (50, -20), the odd pixel being lost in the integer division. A density
// of zero or less counts as 1, which keeps the division valid.
engine::Vec2 FrameLayer::PtIF2Stage(int x, int y) {
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    return engine::Vec2(float(x / pix), float(-y / pix));
}

// Creates the view that fits the component's type, places it, and registers a touch rectangle for
// buttons and map guides. The component's address becomes the node's tag, which leads from a node
// back to its component. Null comes back for a null component, a type without a view or a failed
// create.
engine::Node* FrameLayer::AddDComp(DComponent* c) {
    if (!c) return nullptr;
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    const engine::Vec2 p = PtIF2Stage(c->GetAlignmentX(), c->GetAlignmentY());
    engine::Node* view = nullptr;
    engine::Node* parent = this;
    bool touchRect = false;
    EventRectFn touchFn = nullptr;
    bool alwaysInPlace = false;
    // The component's box on screen, for the views that clip or take touches themselves.
    engine::Rect screen;
    // The origin is the lower left corner, measured up from the bottom of the screen. With a
    // screen height of 480, density 2, form y 100, component y 60 and height 40, it lies at 480 -
    // 200 / 2 = 380. Without a form the box stays at its default.
    if (c->pForm)
        screen = engine::Rect(float((c->nX + c->pForm->nPosX) / pix),
                              float(g_nDFScreenHeight - (c->pForm->nPosY + c->nY + c->nH) / pix), float(c->nW / pix),
                              float(c->nH / pix));
    switch (c->byType) {
        case COMPONENT_EDIT: {
            CObjTextInput* input = CObjTextInput::create(c);
            // A field hidden from the start is out of reach until it is shown.
            if (input && !c->bVisible)
                input->SetRect(g_nDFScreenWidth * 2, g_nDFScreenHeight, c->nW / pix, c->nH / pix);
            view = input;
            break;
        }
        case COMPONENT_BUTTON:
            view = CObjButton::create(c);
            // Only the view moves under the batch node; its touch rectangle is still registered
            // with this layer.
            if (c->pBatchNode) parent = c->pBatchNode;
            // Every button gets its area: whether it ignores touches (a picture or effect
            // holder, a claim that waits) is asked at each touch, as it changes while shown.
            touchRect = true;
            touchFn = CObjButton::EventCallBack;
            break;
        case COMPONENT_SSPR:
            view = CObjSSprite::create(c);
            if (c->pBatchNode) parent = c->pBatchNode;
            break;
        case COMPONENT_PROGRESS: view = CObjProgress::create(c); break;
        case COMPONENT_SLAB: view = CBMFCaption::create(c); break;
        case COMPONENT_CARTOON: view = CObjCartoon::create(c); break;
        case COMPONENT_LINK: {
            CSpecialText* text = CSpecialText::create(c->pSText, false);
            // A link is added and returned here, past the shared code below, so it gets no
            // registered rectangle; it receives its screen box and the priority base instead.
            if (!text) return nullptr;
            text->nPriorityBase = nPriorityBase;
            text->SetRealRect(screen);
            text->setContentSize(engine::Size(float(c->nW / pix), float(c->nH / pix)));
            addChild(text, c->nOrder, reinterpret_cast<intptr_t>(c));
            text->setPosition(p);
            text->nBaseY = static_cast<int>(p.y);
            return text;
        }
        case COMPONENT_MAPGUIDE: {
            CSpBtnSprite* guide = CSpBtnSprite::create(c);
            if (!guide) return nullptr;
            engine::Rect clip = screen;
            // The clip box is scaled by the two rates; if either is zero it stays as it is.
            if (nowRateW != 0.0f && nowRateH != 0.0f)
                clip = engine::Rect(clip.origin.x * nowRateW, clip.origin.y * nowRateH, clip.size.width * nowRateW,
                                    clip.size.height * nowRateH);
            guide->rcClip = clip;
            view = guide;
            touchRect = true;
            touchFn = CSpBtnSprite::EventCallBack;
            alwaysInPlace = true;
            break;
        }
        default:  // DSPR and unknown types have no view
            return nullptr;
    }
    if (!view) return nullptr;
    parent->addChild(view, c->nOrder, reinterpret_cast<intptr_t>(c));
    view->setPosition(p);
    if (touchRect) {
        // The rectangle starts from nX and nY, not from the aligned point used for the view. Its
        // origin is the bottom edge, so the height is taken off y.
        const engine::Vec2 q = PtIF2Stage(c->nX, c->nY);
        float x = q.x;
        // A hidden component still gets its rectangle, but far off to the side where no touch
        // lands. A map guide's stays in place even while hidden.
        if (!c->bVisible && !alwaysInPlace) x = float(g_nDFScreenWidth) * 2000.0f;
        // The form's order outweighs the component's: form order 2 with component order 15 gives
        // 215, ahead of 114 for form order 1 with 14. This holds while component orders stay below
        // 100.
        const int priority = c->pForm ? c->pForm->byZOrder * 100 + c->nOrder : 0;
        AddRegEvent(engine::Rect(x, q.y - float(c->nH / pix), float(c->nW / pix), float(c->nH / pix)), view,
                    touchFn, priority);
    }
    return view;
}

// Settles the content at t, the window's top-left corner, and changes t in place for the caller.
// If moved is false, nothing had to be limited and there are no pages, no action starts and
// pfnStop is not called.
void FrameLayer::SetStopPositon(engine::Vec2& t, bool moved, bool sound, float duration) {
    bool go = moved;
    const float w = rcReal.size.width, h = rcReal.size.height;
    int W = Trunc(w), H = Trunc(h);
    // rcReal carries the screen rates while the limits and positions do not, so the size is
    // divided back before they are compared.
    if (nowRateW != 0.0f && nowRateH != 0.0f) {
        W = Trunc(float(W) / nowRateW);
        H = Trunc(float(H) / nowRateH);
    }
    const engine::Rect& L = rcLimit;
    // The first test takes the top-left corner, the second the opposite one, using t as already
    // corrected. With limits from x -300 to 320 and a window 320 wide, t.x = 50 puts the right
    // edge at 370, so x becomes 320 - 320 = 0. Looping content skips this, since setPosition wraps
    // it.
    if (!bLoop) {
        if (!L.containsPoint(t)) {
            t = engine::Vec2(L.getMinX(), L.getMaxY());
            go = true;
        }
        if (!L.containsPoint(engine::Vec2(t.x + float(W), t.y - float(H)))) {
            t = engine::Vec2(L.getMaxX() - float(W), L.getMinY() + float(H));
            go = true;
        }
    }
    int page = 0;
    // Horizontal pages count from ex, the position where the window meets the right limit; page n
    // lies n * P to its left. A quarter page of travel is enough to turn. With P = 320, ex = 0 and
    // page 0 current, t.x = -100 gives rx = 100 > 80, so rx becomes -220 and t.x -320, page 1.
    // Coming back from page 1, t.x = -260 gives rx = 260 > 240 and returns to -320, while -220
    // goes on to 0.
    const int P = nPageSize;
    if (P != 0) {
        const int ex = Trunc(L.getMaxX() - float(W));
        const int ey = Trunc(L.getMinY() + float(H));
        int rx = (ex - Trunc(t.x)) % P;
        int ry = (Trunc(t.y) - ey) % P;
        const int c = ex - nCurPage * P;
        if (P / 4 < rx && c > Trunc(t.x))
            rx -= P;
        else if ((3 * P) / 4 < rx && c < Trunc(t.x))
            rx -= P;
        // Vertical pages go to the nearer one: with P = 200, ry = 120 becomes -80 and t.y rises by
        // 80.
        if (P / 2 < ry) ry -= P;
        t.x += float(rx);
        t.y -= float(ry);
        go = true;
        // The added tenth of a page keeps a small rounding shortfall from counting as the page
        // before: 319.9 of 320 still gives 1. With x locked, pages are counted from the lower end
        // instead.
        if (bLockX)
            page = Trunc((t.y - float(ey) + float(P / 10)) / float(P));
        else
            page = Trunc((float(ex) - t.x + float(P / 10)) / float(P));
        nCurPage = page;
    }
    if (!go) return;
    // The page number travels in the action's data pointer and reaches pfnStop when the move ends;
    // it is 0 without paging.
    runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(duration, t)),
        engine::CallFuncND::create(this, &FrameLayer::ActionCallBack, reinterpret_cast<void*>(intptr_t(page)))));
    const engine::Vec2& pos = getPosition();
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    // Only a move of more than 30 interface pixels, both axes added, counts as a snap and may
    // sound; at density 2 that is 15 points.
    if (std::abs(Trunc(pos.x - t.x)) + std::abs(Trunc(pos.y - t.y)) > 30 / pix) {
        bSnapping = true;
        if (sound) gfun_PlayUISound("Sound/slide");
    }
}

// pfnStop runs before the flag falls, so during the call a long move still counts as snapping.
void FrameLayer::ActionCallBack(engine::Node*, void* data) {
    if (pfnStop) pfnStop(static_cast<int>(reinterpret_cast<intptr_t>(data)));
    bSnapping = false;
}

void FrameLayer::Update() {}

void FrameLayer::setOpacity(uint8_t opacity) {
    byOpacity = opacity;
    engine::Layer::setOpacity(opacity);
    // Each child receives the same value outright, replacing the one it had.
    for (engine::Node* child : getChildren()) child->setOpacity(opacity);
}

void FrameLayer::setColor(const engine::Color3B& color) {
    tColor = color;
    engine::Layer::setColor(color);
    for (engine::Node* child : getChildren()) child->setColor(color);
}

bool FrameLayer::IsOpacityModifyRGB() { return bOpacityModifyColor; }

void FrameLayer::SetOpacityModifyRGB(bool value) {
    bOpacityModifyColor = value;
    // Only nested frame layers have this switch, so other children are passed over.
    for (engine::Node* child : getChildren())
        if (FrameLayer* f = dynamic_cast<FrameLayer*>(child)) f->SetOpacityModifyRGB(value);
}

void FrameLayer::setPosition(const engine::Vec2& pt) {
    engine::Vec2 t = pt;
    // Example: limits 1000 wide ending at 320, a window 320 wide, density 2 and pages of 100 give
    // e = 0 and jump = 500 - 12.5 = 487.5. A position of -690 is beyond the left end (-690 + 1000
    // < 320) and becomes -202.5; -90 is above -100 and becomes -577.5.
    if (bLoop && !bLockX) {
        const float e = float(Trunc(rcLimit.getMaxX() - rcReal.size.width));
        const float w = rcReal.size.width, lw = rcLimit.size.width;
        // The content holds its parts twice plus a margin of 50 interface pixels: half of
        // it, less half the margin in points, is one copy, so the jump shows the same picture.
        const float jump = lw / 2 - 25.0f / float(g_nDFScreenPix > 0 ? g_nDFScreenPix : 1);
        if (t.x + lw < e + w)
            t.x += jump;
        else if (t.x - e > float(-nPageSize))
            t.x -= jump;
    }
    engine::Layer::setPosition(t);
}

void FrameLayer::VisitUnclipped(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    engine::Layer::visit(renderer, parentToWorld);
}

void FrameLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (!renderer || !isVisible()) {
        engine::Layer::visit(renderer, parentToWorld);
        return;
    }
    // While the form opens, closes or moves the content would slide outside its window.
    engine::Node* parent = getParent();
    const bool animating = parent && parent->getNumberOfRunningActions() > 0;
    const float x = float(Trunc(rcReal.origin.x)), y = float(Trunc(rcReal.origin.y));
    // A clip of one point by one hides nearly everything while the parent's action runs, and still
    // pairs with the popClip below.
    if (animating)
        renderer->pushClip({x, y, 1.0f, 1.0f});
    else
        renderer->pushClip({x, y, float(Trunc(rcReal.size.width)), float(Trunc(rcReal.size.height))});
    engine::Layer::visit(renderer, parentToWorld);
    renderer->popClip();
}

bool FrameLayer::onTouchBegan(engine::Touch* touch) {
    if (bTouchOff || (bNoTouchWhileSnapping && bSnapping) || g_bIFLayerClicked) return false;
    if (!rcReal.containsPoint(touch->getLocation())) return false;
    // The window was tested against the touch's own location; the rectangles live in the content's
    // space, which travels with the scrolling.
    const engine::Vec2 pt = convertTouchToNodeSpace(touch);
    ptTouchStart = getPosition();
    dwTouchTick = xnGetTickCount();
    // A touch during a snap stops the content where it is.
    stopAllActions();
    // Stopping the action also drops the ActionCallBack at its end, so the flag has to be lowered
    // here or it would stay raised.
    bSnapping = false;
    pActiveRect = nullptr;
    // Searched from the end, so the later of two overlapping rectangles wins; those that let
    // touches through are skipped and the search goes on beneath them.
    for (int i = pListRect->nCount - 1; i >= 0; i--) {
        MyEventRect* r = static_cast<MyEventRect*>(pListRect->pItems[i]);
        if (r->rect.containsPoint(pt) && !RectLetsTouchThrough(r)) {
            pActiveRect = r;
            break;
        }
    }
    bDragging = true;
    g_bIFLayerClicked = true;
    // A rectangle is told 0 here, 1 on a move and 2 on the release. If none was hit, pfnStop gets
    // -1 in place of a page number.
    if (pActiveRect)
        CallRect(pActiveRect, 0, touch);
    else if (pfnStop)
        pfnStop(-1);
    return true;
}

void FrameLayer::onTouchMoved(engine::Touch* touch) {
    if (pActiveRect) CallRect(pActiveRect, 1, touch);
    // The rectangle has already had its move, so a button follows the finger even while the guide
    // holds the frame still.
    if (!bDragging || GuideHoldsFrames()) return;
    engine::Vec2 d = touch->getDelta();
    const engine::Vec2 pos = getPosition();
    const float w = rcReal.size.width, h = rcReal.size.height;
    const engine::Rect& L = rcLimit;
    engine::Rect band;
    // The band lets the content leave its limits by 5 points, or by a quarter of the window more
    // when overscroll is allowed: 85 on each side for a width of 320. The position before the step
    // is tested, so one step may pass the band; after that the content stays put until the release
    // brings it back.
    if (bNoOverscroll)
        band = engine::Rect(L.origin.x - 5, L.origin.y - 5, L.size.width + 10, L.size.height + 10);
    else
        band = engine::Rect(L.origin.x - w / 4 - 5, L.origin.y - h / 4 - 5, L.size.width + w / 2 + 10,
                            L.size.height + h / 2 + 10);
    if (!band.containsPoint(pos) || !band.containsPoint(engine::Vec2(pos.x + w, pos.y - h))) return;
    if (bLockX) d.x = 0;
    if (bLockY) d.y = 0;
    if (bLoop && d.x > float(nPageSize)) d.x = float(nPageSize);
    MovePosition(pos + d);
}

void FrameLayer::onTouchEnded(engine::Touch* touch) {
    g_bIFLayerClicked = false;
    engine::Vec2 pos = getPosition();
    engine::Vec2 delta = pos - ptTouchStart;
    const int dist = Trunc(delta.x - delta.y);
    if (pActiveRect) {
        MyEventRect* r = pActiveRect;
        // Cleared before the callback, so code run from it finds no active rectangle.
        pActiveRect = nullptr;
        // The content moved along with the finger, so pt alone would still read as the place of
        // the press. After a drag of 60, a press at x = 10 reads 10 again, and adding delta.x
        // reports 70.
        const engine::Vec2 pt = convertTouchToNodeSpace(touch);
        // Corrected by the content's travel, so a dragged button does not take it for a tap.
        const int x = Trunc(pt.x - r->rect.getMinX() + delta.x);
        const int y = Trunc(r->rect.getMaxY() - pt.y + delta.y);
        if (r->pfnCallback) r->pfnCallback(2, x, y, r->pUser);
    }
    bDragging = false;
    bool moved = false;
    const uint32_t dt = xnGetTickCount() - dwTouchTick;
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    // A throw needs a mean speed of at least one interface pixel per tick. At density 2, 90 points
    // in 150 ticks give 180 / 150 = 1 and count; in 200 ticks they give 0 and do not. A zero dt is
    // ruled out before the division.
    if (dt != 0 && (int64_t(pix) * dist) / int64_t(dt) != 0) {
        moved = true;
        const float w = rcReal.size.width, h = rcReal.size.height;
        // The throw repeats the drag's travel, up to a third of the window: at a width of 300, a
        // drag of 150 adds 100.
        if (std::abs(delta.x) > w / 3) delta.x = delta.x > 0 ? w / 3 : -w / 3;
        if (std::abs(delta.y) > h / 3) delta.y = delta.y > 0 ? h / 3 : -h / 3;
        pos = pos + delta;
    }
    // Called without a throw as well, so content let go past its limits or between pages still
    // settles.
    SetStopPositon(pos, moved, true, 0.5f);
}

// The callback shows whether the rectangle belongs to a button; only buttons are told of a cancel,
// through CancelTouch and not through the release code 2.
void CancelRectTouch(MyEventRect* r) {
    if (r && r->pfnCallback == CObjButton::EventCallBack && r->pUser) static_cast<CObjButton*>(r->pUser)->CancelTouch();
}

void FrameLayer::onTouchCancelled(engine::Touch*) {
    g_bIFLayerClicked = false;
    CancelRectTouch(pActiveRect);
    pActiveRect = nullptr;
    // Without a drag under way there is nothing to settle.
    if (!bDragging) return;
    bDragging = false;
    // Bring the content back inside its limits, as a release without a throw would.
    engine::Vec2 pos = getPosition();
    SetStopPositon(pos, false, false, 0.5f);
}
