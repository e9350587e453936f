/*
 * Shows a component's caption as a bitmap-font label. init links label and component both ways,
 * later caption changes arrive through the component's hook, and the destructor undoes the link.
 */
#include "ui/CBMFCaption.h"

#include "core/TextConvert.h"
#include "ui/DComponent.h"

CBMFCaption* CBMFCaption::create(DComponent* c) { return engine::createAutoreleased<CBMFCaption>(c); }

CBMFCaption::CBMFCaption() : pComp(nullptr) {}

bool CBMFCaption::init(DComponent* c) {
    if (!c) return false;
    const char* text = c->szCaption ? IConvConvert_GBKToUTF8(c->szCaption) : "";
    if (!engine::LabelBMFont::init(text, "ui/futura-48.fnt", 0, Alignment::Left)) return false;
    // Linked after the font has loaded, so a failed init leaves the component untouched.
    pComp = c;
    c->pfnSetCaption = MyTxtSetBMFCaption;
    c->pView = this;
    return true;
}

CBMFCaption::~CBMFCaption() {
    if (!pComp || pComp->pView != this) return;  // a newer view keeps its hook
    pComp->pfnSetCaption = nullptr;
    pComp->pView = nullptr;
}

void MyTxtSetBMFCaption(const char* text, int, void* pView) {
    static_cast<CBMFCaption*>(pView)->setString(text ? IConvConvert_GBKToUTF8(text) : "");
}
