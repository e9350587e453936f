/*
 * Copies a template of components into the parts of a scrolling list, lays them out along one axis
 * and reports taps by part index and component name. InitFParts takes the template, SetFPCnt
 * clones and places the parts, and the caller then fills them by index; InitByForm instead makes
 * one part from each component of a form. Move requests and the rebuild flag are only stored here,
 * and the page is read from the attached layer. Dropped parts go through ReleaseFramePart, because
 * a view may still point at their components.
 */
#include "ui/CCtrlFrame.h"

#include <cstring>

#include "core/DisplayGlobals.h"
#include "core/xnTime.h"
#include "engine/nodes/Node.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

CCtrlFPart::CCtrlFPart()
    : pBase(nullptr), pListComp(xnList::Create()), dwFreeTick(0), nIndex(0), nNewSpace(0),
      pFrame(nullptr), pTag(nullptr) {}

CCtrlFPart::CCtrlFPart(DComponent* base, DComponent** children, int n) : CCtrlFPart() {
    pBase = base ? base->BeCopy() : nullptr;
    for (int i = 0; children && i < n; i++) {
        if (!children[i]) continue;
        DComponent* c = children[i]->BeCopy();
        if (base) {
            // Children are kept relative to the base, which itself goes to 0,0 below: a base at
            // 100,40 and a child at 112,50 give the child 12,10. Moving the part to its place is
            // then a plain shift.
            c->nX = children[i]->nX - base->nX;
            c->nY = children[i]->nY - base->nY;
        }
        pListComp->Add(c);
    }
    if (pBase) {
        pBase->nX = 0;
        pBase->nY = 0;
    }
}

CCtrlFPart::CCtrlFPart(CCtrlFPart* tpl) : CCtrlFPart() {
    if (!tpl) return;
    pBase = tpl->pBase ? tpl->pBase->BeCopy() : nullptr;
    for (int i = 0; i < tpl->pListComp->nCount; i++)
        pListComp->Add(static_cast<DComponent*>(tpl->pListComp->pItems[i])->BeCopy());
    nNewSpace = tpl->nNewSpace;
}

CCtrlFPart::~CCtrlFPart() {
    delete pBase;
    for (int i = 0; i < pListComp->nCount; i++) delete static_cast<DComponent*>(pListComp->pItems[i]);
    pListComp->Free();
}

// Base and children shift by the same amount, so the layout inside the part is kept.
void CCtrlFPart::MoveXY(int dx, int dy, int ms) {
    if (pBase) pBase->SetPos(pBase->nX + dx, pBase->nY + dy, ms);
    for (int i = 0; i < pListComp->nCount; i++) {
        DComponent* c = static_cast<DComponent*>(pListComp->pItems[i]);
        c->SetPos(c->nX + dx, c->nY + dy, ms);
    }
}

// The base is the anchor: with the base at 0,90, a call for 0,30 shifts the whole part by -60. A
// part without a base stays where it is.
void CCtrlFPart::SetXY(int x, int y, int ms) {
    if (!pBase) return;
    MoveXY(x - pBase->nX, y - pBase->nY, ms);
}

// Acts on the children alone; the base keeps its state.
void CCtrlFPart::SetVisable(bool visible) {
    for (int i = 0; i < pListComp->nCount; i++) static_cast<DComponent*>(pListComp->pItems[i])->SetVisible(visible);
}

void CCtrlFPart::SetEvent(void (*pfn)(InterfaceEvent*, void*), void* param) {
    pBase->SetEvent(pfn, param);
    for (int i = 0; i < pListComp->nCount; i++) {
        DComponent* c = static_cast<DComponent*>(pListComp->pItems[i]);
        // Of the children only buttons report, while the base reports whatever its type.
        if (c->byType == COMPONENT_BUTTON) c->SetEvent(pfn, param);
    }
}

// The base is tried first and then the children in order, so with duplicate names the first match
// wins.
DComponent* CCtrlFPart::GetDComp(const char* name) {
    if (!name) return nullptr;
    if (pBase && strcmp(pBase->szName, name) == 0) return pBase;
    for (int i = 0; i < pListComp->nCount; i++) {
        DComponent* c = static_cast<DComponent*>(pListComp->pItems[i]);
        if (strcmp(c->szName, name) == 0) return c;
    }
    return nullptr;
}

bool CCtrlFPart::HasView() {
    if (pBase && pBase->pView) return true;
    for (int i = 0; i < pListComp->nCount; i++)
        if (static_cast<DComponent*>(pListComp->pItems[i])->pView) return true;
    return false;
}

void ReleaseFramePart(CCtrlFPart* p) {
    if (!p) return;
    // Cuts the part off from its frame, which may be gone before the part is: CBFramePClick drops
    // events of a part without a frame.
    p->pFrame = nullptr;
    // Without an interface nothing sweeps a cache; a part no view shows can go at once.
    if (!g_pListFPartCache && !p->HasView()) {
        delete p;
        return;
    }
    // Without an interface this is reached only while a view still shows the part. The cache keeps
    // the components alive for that view, since a view such as CBMFCaption still reads its
    // component when it is destroyed.
    if (!g_pListFPartCache) g_pListFPartCache = xnList::Create();
    p->dwFreeTick = xnGetTickCount();
    g_pListFPartCache->Add(p);
}

CCtrlFrame::CCtrlFrame(int x, int y, int w, int h)
    : pfnEvent(nullptr), pfnEventEx(nullptr), pfnEventAdv(nullptr), pParam(nullptr),
      pfnStep(nullptr), nX(x), nY(y), nW(w), nH(h), nContentW(w), nContentH(h), nSpace(0),
      nPageSize(0), nMoveX(0), nMoveY(0), nGoX(0), nGoY(0), byMoveMode(0), bHorizontal(false),
      bByForm(false), bNoOverscroll(false), bNoTouchWhileSnapping(false), bTouchOff(false),
      pBasePart(nullptr), pListPart(xnList::Create()), bRebuild(false), nPriority(0),
      bLoop(false), nScrollPos(0), pLayer(nullptr) {}

CCtrlFrame::~CCtrlFrame() {
    ReleaseParts();
    ReleaseFramePart(pBasePart);
    pListPart->Free();
}

void CCtrlFrame::ReleaseParts() {
    for (int i = 0; i < pListPart->nCount; i++) ReleaseFramePart(static_cast<CCtrlFPart*>(pListPart->pItems[i]));
    pListPart->Clear();
}

int CCtrlFrame::InitFParts(DComponent* base, DComponent** children, int n) {
    if (!base) return 0;
    ReleaseFramePart(pBasePart);
    pBasePart = new CCtrlFPart(base, children, n);
    // Hidden only after the copy was made, so the base copy does not take over the hidden state.
    base->SetVisible(false);
    pBasePart->SetVisable(false);
    for (int i = 0; children && i < n; i++) children[i]->SetVisible(false);
    // The frame grows to hold at least one template and does not shrink for a smaller one.
    if (nW < base->nW) nW = base->nW;
    if (nH < base->nH) nH = base->nH;
    return 1;
}

// A part's own length, when not 0, replaces the template's size along the scroll axis.
int CCtrlFrame::PartLength(CCtrlFPart* p) {
    if (p->nNewSpace) return p->nNewSpace;
    DComponent* b = pBasePart->pBase;
    return bHorizontal ? b->nW : b->nH;
}

// Returns 0 and leaves the parts with their contents alone when the count and direction already
// fit, and 1 after a rebuild. After a 1 the old part pointers, tags and captions are gone and the
// caller must fill the parts again.
int CCtrlFrame::SetFPCnt(int n, bool horizontal, bool loop) {
    if (horizontal == bHorizontal &&
        ((pListPart->nCount == n && !loop) || (pListPart->nCount == 2 * n && loop)))
        return 0;
    nMoveX = nMoveY = nGoX = nGoY = 0;
    byMoveMode = 0;
    bRebuild = true;
    bHorizontal = horizontal;
    bLoop = loop;
    ReleaseParts();
    if (!pBasePart || !pBasePart->pBase) return 1;   // no template: nothing to copy
    // A looping list holds every entry twice: n = 3 gives six parts with indexes 0 to 5, and
    // handlers get that index, not the entry number.
    int count = loop ? 2 * n : n;
    int sum = 0;
    DComponent* b = pBasePart->pBase;
    for (int i = 0; i < count; i++) {
        CCtrlFPart* p = new CCtrlFPart(pBasePart);
        // Half the spacing goes before each part and the whole is added after its length: a
        // template 80 high with spacing 10 puts vertical parts at y 5, 95 and 185. Across the axis
        // the part is centred.
        if (horizontal)
            p->MoveXY(sum + nSpace / 2, (nH - b->nH) / 2, 0);
        else
            p->MoveXY((nContentW - b->nW) / 2, sum + nSpace / 2, 0);
        sum += PartLength(p) + nSpace;
        p->nIndex = i;
        p->pFrame = this;
        p->SetEvent(CBFramePClick, p);
        pListPart->Add(p);
    }
    return 1;
}

int CCtrlFrame::GetFPCnt() { return pListPart->nCount; }

// Lays the existing parts out again without losing their contents. Needed after SetFPNewSpace or a
// change of nSpace, which move nothing themselves.
void CCtrlFrame::ResetParts() {
    bRebuild = true;
    if (!pBasePart || !pBasePart->pBase) return;
    DComponent* b = pBasePart->pBase;
    int a = bHorizontal ? b->nX : b->nY;
    for (int i = 0; i < pListPart->nCount; i++) {
        CCtrlFPart* p = static_cast<CCtrlFPart*>(pListPart->pItems[i]);
        if (bHorizontal)
            p->SetXY(a + nSpace / 2, (nH - b->nH) / 2, 0);
        else
            p->SetXY((nContentW - b->nW) / 2, a + nSpace / 2, 0);
        a += PartLength(p) + nSpace;
    }
}

int CCtrlFrame::InitByForm(DForm* form, bool horizontal) {
    bByForm = true;
    bRebuild = true;
    bHorizontal = horizontal;
    if (!form) return 1;
    // The component "bk" gives the content size; without it the size stays as it was. It also
    // becomes a part like the others.
    if (DComponent* bk = form->GetComponent("bk")) {
        nContentH = bk->nH;
        nContentW = bk->nW;
    }
    ReleaseParts();
    for (int i = 0; i < form->pListComp->nCount; i++) {
        DComponent* c = static_cast<DComponent*>(form->pListComp->pItems[i]);
        CCtrlFPart* p = new CCtrlFPart(c, nullptr, 0);
        // The part's constructor put the copy at 0,0; this brings it back to its place in the
        // form.
        p->MoveXY(c->nX, c->nY, 0);
        p->nIndex = i;
        p->pFrame = this;
        if (c->byType == COMPONENT_BUTTON) p->pBase->SetEvent(CBFramePClick, p);
        pListPart->Add(p);
    }
    return 1;
}

void CCtrlFrame::SetEvent(FrameEventFn pfn) { pfnEvent = pfn; }
// Shares pParam with SetEventAdv: the later of the two calls sets the value for both handlers.
void CCtrlFrame::SetEventEx(FrameEventExFn pfn, void* user) {
    pfnEventEx = pfn;
    pParam = user;
}
void CCtrlFrame::SetEventAdv(FrameEventAdvFn pfn, void* user) {
    pfnEventAdv = pfn;
    pParam = user;
}
void CCtrlFrame::SetStepEvent(FrameStepFn pfn) { pfnStep = pfn; }

CCtrlFPart* CCtrlFrame::Part(int i) {
    if (i < 0 || i >= pListPart->nCount) return nullptr;
    return static_cast<CCtrlFPart*>(pListPart->pItems[i]);
}

void CCtrlFrame::SetFPNewSpace(int i, int len) {
    if (CCtrlFPart* p = Part(i)) p->nNewSpace = len;
}

void CCtrlFrame::SetFPCompSpr(int i, const char* name, const char* spr) {
    if (DComponent* c = GetFPComp(i, name)) c->SetViewSpr(spr);
}

void CCtrlFrame::SetFPCompCaption(int i, const char* name, const char* text, int align) {
    if (DComponent* c = GetFPComp(i, name)) c->SetCaption(text, align);
}

DComponent* CCtrlFrame::GetFPComp(int i, const char* name) {
    CCtrlFPart* p = Part(i);
    return p ? p->GetDComp(name) : nullptr;
}

DComponent* CCtrlFrame::GetFPCompBase(int i) {
    CCtrlFPart* p = Part(i);
    return p ? p->pBase : nullptr;
}

int CCtrlFrame::SetFPTag(int i, void* tag) {
    CCtrlFPart* p = Part(i);
    if (!p) return 0;
    p->pTag = tag;
    return 1;
}

void* CCtrlFrame::GetFPTag(int i) {
    CCtrlFPart* p = Part(i);
    return p ? p->pTag : nullptr;
}

// Gives the page counted from 1, or 0 without a layer or frame size. With nX 10, nW 300, a screen
// factor of 1 and the layer at x -290, (290 + 10) / 300 + 1 gives page 2; the whole-number
// division drops a page not fully reached.
int CCtrlFrame::GetStepPos() {
    engine::Node* layer = static_cast<engine::Node*>(pLayer);
    if (!layer) return 0;
    if (bHorizontal) {
        if (nW == 0) return 0;
        return int(-layer->getPositionX() * float(g_nDFScreenPix) + float(nX)) / nW + 1;
    }
    if (nH == 0) return 0;
    return int(layer->getPositionY() * float(g_nDFScreenPix) + float(nY)) / nH + 1;
}

void CBFramePClick(InterfaceEvent* ev, void* param) {
    CCtrlFPart* p = static_cast<CCtrlFPart*>(param);
    if (!ev || !p || !p->pFrame) return;
    CCtrlFrame* f = p->pFrame;
    char* name = ev->pComponent ? ev->pComponent->szName : const_cast<char*>("");
    // This handler gets every event type, the two below only clicks. The frame is read again
    // between handlers, so it has to outlive all but the last of them.
    if (f->pfnEventAdv) f->pfnEventAdv(ev, p->nIndex, name, f->pParam);
    if (ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (f->pfnEvent) f->pfnEvent(p->nIndex, name);
    // Unlike the handler above, this one is skipped while pParam is null.
    if (f->pfnEventEx && f->pParam) f->pfnEventEx(p->nIndex, name, f->pParam);
}

// Only records the request: with a page size of 300, left stores 300 and right -300, on the y axis
// for a vertical frame.
static void MoveFrame(InterfaceEvent* ev, void* param, int sign) {
    CCtrlFrame* f = static_cast<CCtrlFrame*>(param);
    if (!ev || !f || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (f->bHorizontal)
        f->nMoveX = sign * f->nPageSize;
    else
        f->nMoveY = sign * f->nPageSize;
    f->byMoveMode = 200;
}

void MoveFrmLeft(InterfaceEvent* ev, void* param) { MoveFrame(ev, param, 1); }
void MoveFrmRight(InterfaceEvent* ev, void* param) { MoveFrame(ev, param, -1); }
