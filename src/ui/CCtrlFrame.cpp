#include "ui/CCtrlFrame.h"

#include "ui/DComponent.h"

CCtrlFPart::CCtrlFPart()
    : pBase(nullptr), pListComp(xnList::Create()), dwFreeTick(0), nIndex(0), nNewSpace(0),
      pFrame(nullptr), pTag(nullptr) {}

CCtrlFPart::~CCtrlFPart() {
    delete pBase;
    for (int i = 0; i < pListComp->nCount; i++) delete static_cast<DComponent*>(pListComp->pItems[i]);
    pListComp->Free();
}

CCtrlFrame::CCtrlFrame(int x, int y, int w, int h)
    : pfnEvent(nullptr), pfnEventEx(nullptr), pfnEventAdv(nullptr), pParam(nullptr),
      pfnStep(nullptr), nX(x), nY(y), nW(w), nH(h), nContentW(w), nContentH(h), nSpace(0),
      nPageSize(0), nMoveX(0), nMoveY(0), nGoX(0), nGoY(0), byMoveMode(0), bHorizontal(false),
      bByForm(false), bNoOverscroll(false), bNoTouchWhileSnapping(false), bTouchOff(false),
      pBasePart(nullptr), pListPart(xnList::Create()), bRebuild(false), nPriority(0),
      bLoop(false), nScrollPos(0), pLayer(nullptr) {}

CCtrlFrame::~CCtrlFrame() {
    delete pBasePart;
    for (int i = 0; i < pListPart->nCount; i++) delete static_cast<CCtrlFPart*>(pListPart->pItems[i]);
    pListPart->Free();
}
