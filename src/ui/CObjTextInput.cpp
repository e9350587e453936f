/*
 * Shows an edit field over a component's box on screen. init turns the component's top-down
 * interface coordinates into a bottom-up rectangle, installs the set and get hooks and loads
 * szEdit; the destructor stores the typed text there again.
 */
#include "ui/CObjTextInput.h"

#include <cstdlib>
#include <cstring>

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

CObjTextInput* CObjTextInput::create(DComponent* c) { return engine::createAutoreleased<CObjTextInput>(c); }

CObjTextInput::CObjTextInput() : pComp(nullptr) {}

bool CObjTextInput::init(DComponent* c) {
    if (!c || !engine::Layer::init()) return false;
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    const int w = c->nW / pix, h = c->nH / pix, H = g_nDFScreenHeight;
    const int absX = (c->pForm ? c->pForm->nPosX : 0) + c->nX;
    const int absY = (c->pForm ? c->pForm->nPosY : 0) + c->nY;
    if (!InitField(IConvConvert_GBKToUTF8(c->szCaption ? c->szCaption : ""), w, h)) return false;
    // The y passed is the bottom edge: with H 640, 2 pixels per unit, absY 100 and h 30 it is 640
    // - 50 - 30 = 560.
    SetRect(absX / pix, H - absY / pix - h, w, h);
    nKeyboardLine = H - absY / pix - h - 50 / pix;
    if (nowRateH != 0) nKeyboardLine = int(float(nKeyboardLine) * nowRateH);
    c->pfnSetCaption = MyTxtSetEditTxt;
    c->pfnGetEdit = MyTxtGetEditTxt;
    c->pView = this;
    pComp = c;
    byInputType = c->byStyle;
    if (c->szEdit) SetInputText(c->szEdit);
    setAnchorPoint(engine::Vec2(float(c->byAlignX) / 2, 1 - float(c->byAlignY) / 2));
    return true;
}

CObjTextInput::~CObjTextInput() {
    if (!pComp || pComp->pView != this) return;
    // The text is copied before the old string goes. As szEdit is released with free, whoever sets
    // it must allocate it with malloc or strdup.
    char* copy = strdup(GetInputText());
    free(pComp->szEdit);
    pComp->szEdit = copy;
    pComp->pfnGetEdit = nullptr;
    pComp->pfnSetCaption = nullptr;
    pComp->pView = nullptr;
}

void MyTxtSetEditTxt(const char* text, int, void* view) {
    if (view) static_cast<CObjTextInput*>(view)->SetInputText(text);
}

const char* MyTxtGetEditTxt(void* view) {
    return view ? static_cast<CObjTextInput*>(view)->GetInputText() : "";
}
