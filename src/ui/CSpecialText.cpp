/*
 * Lays out the runs of a SpecialTextCenter as labels and sprites in a clipped node that can be
 * dragged. ResetChildren rebuilds the children from pListSText, going down from y 0 into negative
 * values, and tags each child with the address of its run. UpdateChildChg refreshes changed runs
 * in place between layouts. Dragging moves the node and adds up nDragOffset, which the next layout
 * uses to drop runs that left the top. Taps arrive through registered rectangles at STextEventCB,
 * which finds the run again from the child's tag.
 */
#include "ui/CSpecialText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "ui/DComponent.h"
#include "ui/SpecialTextCenter.h"

namespace {

const char* kFont = "STHeitiSC-Medium";

// The address in a tag can outlive its run, so STextEventCB checks it with HasRun before reading
// the run.
STextObj* RunOf(engine::Node* n) {
    intptr_t tag = n->getTag();
    return tag == engine::Node::kNoTag ? nullptr : reinterpret_cast<STextObj*>(tag);
}

// An offset above 99999 is a fixed column and ignores x: 100050 means 50. A smaller one is
// relative, so 30 with x at 40 gives 70.
int LeftEdge(const STextObj* o, int x) { return o->nOffsetX > 99999 ? o->nOffsetX % 100000 : o->nOffsetX + x; }

// A sprite of a picture name: a sheet frame, else a file; null when neither exists.
engine::Sprite* PictureSprite(const char* name) {
    if (!name || !*name) return nullptr;
    if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return engine::Sprite::createWithSpriteFrame(f);
    return engine::Sprite::create(name);
}

}  // namespace

CSpecialText* CSpecialText::create(SpecialTextCenter* center, bool claimDrag) {
    CSpecialText* v = new CSpecialText(center, claimDrag);
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

CSpecialText::CSpecialText(SpecialTextCenter* center, bool claimDrag)
    : pCenter(center), bClaimDrag(claimDrag), nDragOffset(0), nContentH(0), bClip(true), nBaseY(0),
      bAtStart(true), bAtEnd(true) {
    setAnchorPoint(engine::Vec2(0, 1));
    bDragging = false;
    bClicked = false;
    if (pCenter) pCenter->bChanged = true;
}

CSpecialText::~CSpecialText() = default;

engine::Node* CSpecialText::AddTextLabel(STextObj* o, const char* gbk, float x, float y) {
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    // Both divisions are whole-number ones, so the extra is 2 at 1 pixel per unit, 1 at 2 and 0
    // beyond. A font size of 24 at 2 becomes 13.
    float size = float(o->nFontSize / pix + 2 / pix);
    engine::LabelTTF* l = engine::LabelTTF::create(IConvConvert_GBKToUTF8(gbk), kFont, size);
    if (!l) return nullptr;
    l->setAnchorPoint(engine::Vec2(0, 1));
    l->setPosition(x, y);
    l->setColor(engine::Color3B(o->byR, o->byG, o->byB));
    addChild(l, 0, reinterpret_cast<intptr_t>(o));
    return l;
}

void CSpecialText::ResetChildren() {
    const float W = getContentSize().width;
    const float H = getContentSize().height;
    if (!pCenter || W == 0) return;
    const float V = rcReal.size.height;
    const int D = nDragOffset;
    int x = 0, y = 0, h = 0;
    bAtStart = bAtEnd = true;
    // The registered rectangles refer to the child nodes, so they go before the children do.
    ClearRegERect();
    removeAllChildren();
    m_bPictureMissing = false;
    m_nSheetsSeen = engine::SpriteFrameCache::getInstance()->sheetsAdded();
    xnList* runs = pCenter->pListSText;
    for (int i = 0; i < runs->nCount; i++) {
        STextObj* o = static_cast<STextObj*>(runs->pItems[i]);
        if (o->nLineY != 0 && o->nLineY + D > 0) {
            // Dragged above the top edge since the last layout: not rebuilt.
            bAtStart = false;
            continue;
        }
        if (float(D + y) < -H / 2) bAtEnd = false;
        if (o->bNewLine || float(x) >= rcReal.getMaxX()) {
            x = 0;
            y = y - h - 3;
            h = 0;
        }
        o->nLineY = y;
        if (o->byKind == 0) {
            std::string rest = o->szText ? o->szText : "";
            int L = LeftEdge(o, x);
            bool lineStart = (x == 0);
            float top = float(y - o->nOffsetY);
            int extra = o->nOffsetY;
            engine::Node* label = AddTextLabel(o, rest.c_str(), float(L), top);
            float w = label ? label->getContentSize().width : 0;
            float hl = label ? label->getContentSize().height : 0;
            while (label && float(L) + w > W && w != 0) {
                int n = int(rest.size()) - 1;
                // Estimates from the average width how many bytes still fit. With W 100, L 40, a
                // label 120 wide and 24 bytes of text, k is 60 * 23 / 120 = 11. The cut then moves
                // to a character boundary, so that a two-byte GBK character is not split.
                int k = int((W - float(L)) * float(n) / w);
                // A cut of 0 means nothing fits behind the earlier runs: this label is left empty
                // and the whole text moves to the next line.
                int cut = k <= 0 ? 0 : GbkBoundaryAtOrAfter(rest.data(), int(rest.size()), k);
                // A line of its own always takes at least one character, or the loop never ends.
                if (cut == 0 && lineStart) cut = GbkBoundaryAtOrAfter(rest.data(), int(rest.size()), 1);
                static_cast<engine::LabelTTF*>(label)->setString(
                    IConvConvert_GBKToUTF8(rest.substr(0, size_t(cut)).c_str()));
                w = label->getContentSize().width;
                if (o->pfnClick && cut > 0)
                    AddRegEvent(engine::Rect(float(L), top - hl, w, hl), label, STextEventCB, 0);
                h = std::max(h, int(hl) + extra);
                rest.erase(0, size_t(cut));
                x = 0;
                y = y - h - 3;
                h = 0;
                if (rest.empty()) {
                    label = nullptr;
                    w = 0;
                    L = 0;
                    break;
                }
                // The horizontal offset applies again to each continued line, while the vertical
                // one counts for the first piece only.
                L = LeftEdge(o, 0);
                lineStart = true;
                top = float(y);
                extra = 0;
                label = AddTextLabel(o, rest.c_str(), float(L), top);
                w = label ? label->getContentSize().width : 0;
                hl = label ? label->getContentSize().height : 0;
            }
            if (label) {
                if (o->pfnClick) AddRegEvent(engine::Rect(float(L), top - hl, w, hl), label, STextEventCB, 0);
                h = std::max(h, int(hl) + extra);
                x = int(float(L) + w);
            }
        } else if (o->byKind == 1) {
            if (engine::Sprite* s = PictureSprite(o->szText)) {
                s->setAnchorPoint(engine::Vec2(0, 1));
                float px = float(o->nOffsetX + x);
                float py = float(y - o->nOffsetY);
                s->setPosition(px, py);
                addChild(s, 0, reinterpret_cast<intptr_t>(o));
                float w = s->getContentSize().width;
                float hp = s->getContentSize().height;
                if (o->pfnClick) AddRegEvent(engine::Rect(px, py - hp, w, hp), s, STextEventCB, 0);
                x = int(float(x) + w + float(o->nOffsetX));
                h = std::max(h, int(hp) + o->nOffsetY);
            } else if (o->szText && *o->szText) {
                // Remembered with the sheet count taken above, so that UpdateChildChg can ask for
                // a new layout once another sheet has been added.
                m_bPictureMissing = true;
            }
        }
        o->bChanged = false;
        if (o->nLineY + D > 0) bAtStart = false;
    }
    nDragOffset = 0;
    nContentH = h - y + 3;
    if (pCenter->bEndPlace && float(nContentH) > V) {
        // Raises the node until the last line meets the bottom of the window: base 300, content
        // 500 and window 200 give 600. bStickEnd does this at every layout, bToEnd once.
        if (pCenter->bStickEnd) setPositionY(float(nBaseY) + float(nContentH) - V);
        if (pCenter->bToEnd) {
            pCenter->bToEnd = false;
            setPositionY(float(nBaseY) + float(nContentH) - V);
        }
        if (pCenter->pSlideBar && pCenter->pSlideBtn) {
            DComponent* bar = pCenter->pSlideBar;
            DComponent* btn = pCenter->pSlideBtn;
            // Scrolling may go on until half a window of text is left, so the full range is the
            // content less V / 2. With content 500, V 200 and a thumb travel of 200, the offset is
            // 300 * 200 / 400 = 150, short of the track's end.
            float span = float(nContentH) - V / 2;
            int off = span > 0 ? int((float(nContentH) - V) * float(bar->nH - btn->nH) / span) : 0;
            PlaceThumb(bar->nY + off);
        }
    } else {
        if (pCenter->bStickEnd) setPositionY(float(nBaseY));
        if (pCenter->bToEnd) {
            pCenter->bToEnd = false;
            setPositionY(float(nBaseY));
        }
        if (pCenter->pSlideBar && pCenter->pSlideBtn) PlaceThumb(pCenter->pSlideBar->nY);
    }
    pCenter->bBarActive = float(nContentH) > V / 2;
}

void CSpecialText::PlaceThumb(int top) {
    DComponent* bar = pCenter->pSlideBar;
    DComponent* btn = pCenter->pSlideBtn;
    int hi = bar->nY + bar->nH - btn->nH;
    // The lower limit is applied last, so a thumb taller than its track ends up at the top of it.
    if (top > hi) top = hi;
    if (top < bar->nY) top = bar->nY;
    btn->SetPos(btn->nX, top, 0);
}

void CSpecialText::ResetPose() {
    if (!pCenter || !pCenter->pSlideBar || !pCenter->pSlideBtn) return;
    DComponent* bar = pCenter->pSlideBar;
    DComponent* btn = pCenter->pSlideBtn;
    int travel = bar->nH - btn->nH;
    if (travel == 0) return;   // a thumb as tall as its track cannot place anything
    double V = rcReal.size.height;
    // Turns the thumb's place back into a scroll position, the reverse of the drag formula. With
    // content 500, V 200 and travel 200, a thumb 100 down the track moves the text 400 * 100 / 200
    // = 200 above its base.
    double y = double(nBaseY) + (double(nContentH) - V / 2) * double(btn->nY - bar->nY) / double(travel);
    setPositionY(float(int(y)));
}

void CSpecialText::UpdateChildChg() {
    if (m_bPictureMissing && pCenter && engine::SpriteFrameCache::getInstance()->sheetsAdded() != m_nSheetsSeen) {
        // The owner lays the text out again in its next update, sizing its frame as it does.
        pCenter->bChanged = true;
        return;
    }
    for (engine::Node* child : getChildren()) {
        STextObj* o = RunOf(child);
        // Only colour, text or picture change here. Positions, line breaks and touch rectangles
        // stay as laid out, so a change of size needs a full layout.
        if (!o || !o->bChanged) continue;
        if (o->byKind == 0) {
            if (engine::LabelTTF* l = dynamic_cast<engine::LabelTTF*>(child)) {
                l->setColor(engine::Color3B(o->byR, o->byG, o->byB));
                l->setString(IConvConvert_GBKToUTF8(o->szText ? o->szText : ""));
            }
        } else if (o->byKind == 1) {
            if (engine::Sprite* s = dynamic_cast<engine::Sprite*>(child)) {
                const char* name = o->szText ? o->szText : "";
                engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
                engine::Sprite* from = f ? nullptr : (*name ? engine::Sprite::create(name) : nullptr);
                if (f) {
                    s->setSpriteFrame(f);
                } else if (from) {
                    s->setSpriteFrame(from->getSpriteFrame());
                } else {
                    s->setTexture(nullptr);
                    s->setTextureRect(engine::Rect());
                }
                s->setAnchorPoint(engine::Vec2(0, 1));
            }
        }
        o->bChanged = false;
    }
}

// Compares addresses without reading the run, so it can be asked about a run that has been freed.
bool CSpecialText::HasRun(const STextObj* run) {
    if (!pCenter) return false;
    xnList* runs = pCenter->pListSText;
    for (int i = 0; i < runs->nCount; i++)
        if (runs->pItems[i] == run) return true;
    return false;
}

void CSpecialText::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (!bClip || !renderer || !isVisible()) {
        MyDragLayer::visit(renderer, parentToWorld);
        return;
    }
    engine::ClipRect clip;
    // The clip comes from rcReal and not from the node's position, because scrolling moves the
    // node while the window must stay in place.
    clip.x = rcReal.origin.x;
    clip.y = rcReal.origin.y;
    clip.width = rcReal.size.width;
    clip.height = rcReal.size.height;
    renderer->pushClip(clip);
    MyDragLayer::visit(renderer, parentToWorld);
    renderer->popClip();
}

bool CSpecialText::onTouchBegan(engine::Touch* touch) {
    if (g_bIFLayerClicked || !pCenter || pCenter->bNoTouch) return false;
    if (!rcReal.containsPoint(touch->getLocation())) return false;
    bDragging = false;
    if (MyDragLayer::onTouchBegan(touch)) return true;
    bDragging = true;
    // Text that fits completely has nothing to scroll, so the touch is left to others unless the
    // view was told to claim it.
    if (!bClaimDrag && bAtStart && bAtEnd) return false;
    g_bIFLayerClicked = true;
    return true;
}

void CSpecialText::onTouchMoved(engine::Touch* touch) {
    float dy = touch->getDelta().y;
    // A single step of more than 3 turns a press into a drag, and it stays one until the touch
    // ends. Slower movement goes to the base class.
    if (dy > 3 || dy < -3) bDragging = true;
    if (!bDragging) {
        MyDragLayer::onTouchMoved(touch);
        return;
    }
    if (dy > 0 && bAtEnd) return;
    if (dy < 0 && bAtStart) return;
    float V = rcReal.size.height;
    nDragOffset = int(float(nDragOffset) + dy);
    if (pCenter->pSlideBar && pCenter->pSlideBtn) {
        DComponent* bar = pCenter->pSlideBar;
        DComponent* btn = pCenter->pSlideBtn;
        float span = float(nContentH) - V / 2;
        if (span != 0)
            PlaceThumb(bar->nY + int((getPositionY() + dy - float(nBaseY)) * float(bar->nH - btn->nH) / span));
    }
    setPositionY(getPositionY() + dy);
    // Both flags are worked out afresh from the distance travelled. With content 500 and a window
    // of 200, the end is reached beyond 400.
    bAtStart = bAtEnd = false;
    if (pCenter->pListSText->nCount > 0) {
        int travelled = int(getPositionY() - float(nBaseY));
        if (travelled <= 0) bAtStart = true;
        if (float(travelled) > float(nContentH) - V / 2) bAtEnd = true;
    }
}

void CSpecialText::onTouchEnded(engine::Touch* touch) {
    if (!bDragging) {
        MyDragLayer::onTouchEnded(touch);
        return;
    }
    g_bIFLayerClicked = false;
    bDragging = false;
    if (MyEventRect* r = pActiveRect) {
        // Cleared before the call, so the callback finds no active rectangle. Phase 9 tells it
        // that the press became a drag and is no tap.
        pActiveRect = nullptr;
        CallRect(r, 9, touch);
    }
}

void CSpecialText::onTouchCancelled(engine::Touch* touch) {
    bDragging = false;
    MyDragLayer::onTouchCancelled(touch);
}

void STextEventCB(int phase, int x, int y, void* user) {
    engine::Node* node = static_cast<engine::Node*>(user);
    if (!node) return;
    // The window may have removed runs since the last layout; their nodes stay until the
    // next one and must not reach a freed run.
    CSpecialText* view = dynamic_cast<CSpecialText*>(node->getParent());
    STextObj* o = RunOf(node);
    if (!o || (view && !view->HasRun(o))) return;
    if (phase == 0) {
        node->setColor(engine::Color3B(o->byR >> 1, o->byG >> 1, o->byB >> 1));
        if (o->bTouchRec && o->pfnClick) {
            // The second value tells the handler what happened: 1 for a press, 0 for a tap and 2
            // for a drag that ended. The record lives on the stack, so its address is good only
            // during the call.
            STextTouchRec rec{o->pParam, 1, x, y - o->nLineY};
            o->pfnClick(&rec);
        }
    } else if (phase == 2) {
        node->setColor(engine::Color3B(o->byR, o->byG, o->byB));
        if (!o->pfnClick) return;
        if (o->bTouchRec) {
            double P = view ? view->getPositionY() : 0;
            double Hv = view ? view->getContentSize().height : 0;
            double pix = g_nDFScreenPix;
            // Takes the scroll position and half the view's height out of y. With y 100, nLineY
            // -40, P 10, Hv 100 and 2 pixels per unit: 140 - 20 - 100 = 20.
            STextTouchRec rec{o->pParam, 0, x, int(double(y - o->nLineY) - P * pix - Hv * pix / 2)};
            o->pfnClick(&rec);
        } else {
            o->pfnClick(o->pParam);
        }
    } else if (phase == 3) {
        node->setColor(engine::Color3B(o->byR, o->byG, o->byB));   // cancelled: no tap
    } else if (phase == 9) {
        node->setColor(engine::Color3B(o->byR, o->byG, o->byB));
        if (o->bTouchRec && o->pfnClick) {
            STextTouchRec rec{o->pParam, 2, x, o->nLineY + y};
            o->pfnClick(&rec);
        }
    }
}
