/*
 * Draws a sprite view inside rcClip and forwards raw touches, scaled to interface pixels, to the
 * component's pfnEvent.
 */
#include "ui/CSpBtnSprite.h"

#include "core/DisplayGlobals.h"
#include "engine/render/Renderer.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

CSpBtnSprite* CSpBtnSprite::create(DComponent* c) { return engine::createAutoreleased<CSpBtnSprite>(c); }

CSpBtnSprite::CSpBtnSprite() = default;
CSpBtnSprite::~CSpBtnSprite() = default;

void CSpBtnSprite::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (!renderer) {
        CObjSSprite::visit(renderer, parentToWorld);
        return;
    }
    const int pix = g_nDFScreenPix;
    // Cuts a coordinate to a whole interface pixel: 10.3 at 2 pixels per unit becomes 20 and then
    // 10.0.
    auto cut = [pix](float v) { return float(static_cast<int>(v * pix)) / float(pix); };
    renderer->pushClip({cut(rcClip.origin.x), cut(rcClip.origin.y), cut(rcClip.size.width), cut(rcClip.size.height)});
    CObjSSprite::visit(renderer, parentToWorld);
    renderer->popClip();
}

void CSpBtnSprite::EventCallBack(int kind, int x, int y, void* pView) {
    // One event object serves every call, so a handler must copy what it wants to keep.
    static InterfaceEvent s_event;
    CSpBtnSprite* v = static_cast<CSpBtnSprite*>(pView);
    DComponent* c = v->pComp;
    // A modal form of equal or higher order blocks touches on other forms. The end of a touch
    // still passes, so that a press already reported gets its release.
    if (kind != 2 && pMainInterface) {
        DForm* modal = pMainInterface->pModalForm;
        int own = c->pForm ? c->pForm->byZOrder : 0;
        if (modal && modal != c->pForm && modal->byZOrder >= own) return;
    }
    s_event.nX = x * g_nDFScreenPix;
    s_event.nY = y * g_nDFScreenPix;
    s_event.pComponent = c;
    s_event.byEvent = kind == 0 ? INTERFACE_EVENT_DOWN : kind == 1 ? INTERFACE_EVENT_MOVE : INTERFACE_EVENT_UP;
    if (c->pfnEvent) c->pfnEvent(&s_event, c->pEventParam);
}
