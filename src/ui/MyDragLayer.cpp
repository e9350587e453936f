/*
 * Routes a touch to one of the layer's registered rectangles. onTouchBegan picks pActiveRect, and
 * the later events go to that rectangle wherever the finger moves, until the end or a cancel
 * releases it. g_bIFLayerClicked is shared by all these layers and refuses further touches while
 * one is held. When no rectangle is hit, bLock or rcReal can still make the layer claim the touch
 * without any callback.
 */
#include "ui/MyDragLayer.h"

#include "core/DisplayGlobals.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "ui/CObjButton.h"
#include "ui/DComponent.h"

bool g_bIFLayerClicked = false;

bool RectLetsTouchThrough(const MyEventRect* r) {
    // The callback pointer serves as the type test: only when it is the button's own callback may
    // pUser be cast to CObjButton.
    if (!r || r->pfnCallback != CObjButton::EventCallBack || !r->pUser) return false;
    const DComponent* c = static_cast<const CObjButton*>(r->pUser)->pComp;
    return c && c->bNoTouch;
}

MyDragLayer::MyDragLayer()
    : nPriorityBase(0),
      rcLimit(0, 0, float(g_nDFScreenWidth), float(g_nDFScreenHeight)),
      rcReal(0, 0, float(g_nDFScreenWidth / 3), float(g_nDFScreenHeight / 2)),
      bDragging(false), bClicked(false), bLock(false), pListRect(xnList::Create()),
      pActiveRect(nullptr) {
    setTouchEnabled(true);
}

MyDragLayer* MyDragLayer::create() { return engine::createAutoreleased<MyDragLayer>(); }

MyDragLayer::~MyDragLayer() {
    ClearRegERect();
    pListRect->Free();
}

intptr_t MyDragLayer::GetNodTagFrame() { return -1; }

void MyDragLayer::MovePosition(const engine::Vec2& pt) {
    setPosition(pt);
    const int pix = g_nDFScreenPix;
    for (engine::Node* child : getChildren()) {
        intptr_t tag = child->getTag();
        // Any other tag on a MyDragLayer child is cast to a component pointer below, so such a
        // child must not carry an ordinary number as its tag.
        if (tag == -1 || tag == GetNodTagFrame()) continue;
        // Only rich-text layers need their touch area moved; their tag is their component.
        MyDragLayer* text = dynamic_cast<MyDragLayer*>(child);
        if (!text) continue;
        DComponent* c = reinterpret_cast<DComponent*>(tag);
        if (!c->pSText) continue;
        // Component offsets count down from the top left corner at pt. With pt (10, 300), pix 2,
        // nX 40, nY 60 and nH 50, the area starts at (30, 245).
        text->SetRealRect(engine::Rect(float(c->nX / pix) + pt.x, pt.y - float(c->nY / pix) - float(c->nH / pix),
                                       float(c->nW / pix), float(c->nH / pix)));
    }
}

void MyDragLayer::AddRegEvent(const engine::Rect& rc, void* pUser, EventRectFn pfn, int nPriority) {
    // Both divisions truncate on their own: at scale 2 the box starts 2 points early and
    // grows by 5, not 4.
    const int m = 5 / g_nDFScreenPix;
    const int grow = 10 / g_nDFScreenPix;
    MyEventRect* r = new MyEventRect{
        engine::Rect(rc.origin.x - m, rc.origin.y - m, rc.size.width + grow, rc.size.height + grow), pfn, pUser,
        nPriority};
    pListRect->Add(r);
}

// Changes the first rectangle registered for pUser and returns 0 when there is none. rc is stored
// as given, without the margin AddRegEvent adds.
int MyDragLayer::ChgRegERect(void* pUser, const engine::Rect& rc) {
    for (int i = 0; i < pListRect->nCount; i++) {
        MyEventRect* r = static_cast<MyEventRect*>(pListRect->pItems[i]);
        if (r->pUser == pUser) {
            r->rect = rc;
            return 1;
        }
    }
    return 0;
}

void MyDragLayer::ClearRegERect() {
    for (int i = 0; i < pListRect->nCount; i++) delete static_cast<MyEventRect*>(pListRect->pItems[i]);
    pListRect->Clear();
    // The active rectangle was just deleted, so a touch still in progress gets no further
    // callbacks.
    pActiveRect = nullptr;
}

void MyDragLayer::SetRealRect(const engine::Rect& rc) {
    rcReal = rc;
    if (nowRateW != 0.0f && nowRateH != 0.0f) {
        // Scaled because onTouchBegan compares it with the unconverted touch location; at a rate
        // of 1.5, a left edge of 10 becomes 15.
        rcReal = engine::Rect(rc.origin.x * nowRateW, rc.origin.y * nowRateH, rc.size.width * nowRateW,
                              rc.size.height * nowRateH);
    }
}

void MyDragLayer::SetLimitRect(const engine::Rect& rc) { rcLimit = rc; }

void MyDragLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -nPriorityBase, true);
}

void MyDragLayer::onExit() {
    engine::Layer::onExit();
    // A layer that leaves in the middle of a touch may never see its end, and the flag left set
    // would block every later touch.
    g_bIFLayerClicked = false;
}

void MyDragLayer::CallRect(MyEventRect* r, int nEvent, engine::Touch* touch) {
    engine::Vec2 pt = convertTouchToNodeSpace(touch);
    // In a rectangle with left edge 10 and top edge 100, a touch at (25, 90) reports (15, 10).
    int x = static_cast<int>(pt.x - r->rect.getMinX());
    int y = static_cast<int>(r->rect.getMaxY() - pt.y);
    if (r->pfnCallback) r->pfnCallback(nEvent, x, y, r->pUser);
}

bool MyDragLayer::onTouchBegan(engine::Touch* touch) {
    if (g_bIFLayerClicked) return false;
    engine::Vec2 pt = convertTouchToNodeSpace(touch);
    MyEventRect* chosen = nullptr;
    // Going from the newest to the oldest with a strict comparison lets the later registration win
    // among equal priorities.
    for (int i = pListRect->nCount - 1; i >= 0; i--) {
        MyEventRect* r = static_cast<MyEventRect*>(pListRect->pItems[i]);
        if (r->rect.containsPoint(pt) && !RectLetsTouchThrough(r) && (!chosen || r->nPriority > chosen->nPriority))
            chosen = r;
    }
    if (chosen) {
        pActiveRect = chosen;
        g_bIFLayerClicked = true;
        CallRect(chosen, 0, touch);
        return true;
    }
    pActiveRect = nullptr;
    // A locked layer claims the touch without setting the shared flag.
    if (bLock) return true;
    if (bClicked && rcReal.containsPoint(touch->getLocation())) {
        g_bIFLayerClicked = true;
        return true;
    }
    return false;
}

void MyDragLayer::onTouchMoved(engine::Touch* touch) {
    if (pActiveRect) CallRect(pActiveRect, 1, touch);
}

void MyDragLayer::onTouchEnded(engine::Touch* touch) {
    g_bIFLayerClicked = false;
    if (!pActiveRect) return;
    MyEventRect* r = pActiveRect;
    // Released before the callback, which may clear or rebuild the rectangles; nothing of the
    // layer is used after it. Event 2 is sent even when the finger has left the rectangle, so the
    // callback has to judge x and y itself.
    pActiveRect = nullptr;
    CallRect(r, 2, touch);
}

void MyDragLayer::onTouchCancelled(engine::Touch* touch) {
    // A cancelled touch must not leave the UI blocked, nor a pressed look on what it held.
    g_bIFLayerClicked = false;
    MyEventRect* r = pActiveRect;
    pActiveRect = nullptr;
    if (r) CallRect(r, 3, touch);
}
