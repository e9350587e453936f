#include "ui/SpecialTextCenter.h"

#include <cstdlib>

STextObj::STextObj()
    : nID(0), bNewLine(false), bChanged(true), byR(222), byG(222), byB(222), byKind(0),
      szText(nullptr), nOffsetX(0), nOffsetY(0), nFontSize(20), pParam(nullptr),
      pfnClick(nullptr), nLineY(0), bTouchRec(false) {}

STextObj::~STextObj() { free(szText); }

SpecialTextCenter::SpecialTextCenter()
    : bNoTouch(false), bChanged(false), bEndPlace(true), bStickEnd(false), byFontSize(20),
      pListSText(xnList::Create()), pSlideBar(nullptr), pSlideBtn(nullptr), bResetPose(false),
      bToEnd(false), bBarActive(false) {}

SpecialTextCenter::~SpecialTextCenter() {
    for (int i = 0; i < pListSText->nCount; i++) delete static_cast<STextObj*>(pListSText->pItems[i]);
    pListSText->Free();
}
