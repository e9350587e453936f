/*
 * Shows a component's progress as a filling picture with a text and, if one is named, a head
 * picture at the end of the fill. Init builds the parts and puts MyProgressSetInfo on the
 * component as its progress hook; the same function draws the first state and later changes.
 */
#include "ui/CObjProgress.h"

#include <cstdio>
#include <string>

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "ui/DComponent.h"

CObjProgress* CObjProgress::create(DComponent* c) { return engine::createAutoreleased<CObjProgress>(c); }

CObjProgress::CObjProgress() : pLabel(nullptr), pHead(nullptr), pComp(nullptr) {}

bool CObjProgress::init(DComponent* c) {
    if (!c) return false;
    engine::Sprite* bar = nullptr;
    if (c->szSprName && c->szSprName[0]) bar = engine::Sprite::create(std::string("ui/") + c->szSprName);
    if (!engine::ProgressTimer::init(bar)) return false;
    pComp = c;
    setAnchorPoint(engine::Vec2(float(c->byAlignX * 0.5), float(1.0 - c->byAlignY * 0.5)));
    // Style 9 fills around the centre, 8 upwards from the bottom edge, and any other from left to
    // right. The midpoint is where the fill starts and the change rate picks the axis that grows.
    if (c->byStyle == 9) {
        setType(Type::Radial);
        setReverseDirection(true);
        setMidpoint(engine::Vec2(0.5f, 0.5f));
        setBarChangeRate(engine::Vec2(0, 0));
    } else if (c->byStyle == 8) {
        setType(Type::Bar);
        setMidpoint(engine::Vec2(0.5f, 0));
        setBarChangeRate(engine::Vec2(0, 1));
    } else {
        setType(Type::Bar);
        setMidpoint(engine::Vec2(0, 0.5f));
        setBarChangeRate(engine::Vec2(1, 0));
    }
    setPercentage(100);

    c->pfnSetProgress = MyProgressSetInfo;
    c->pView = this;

    const int pix = g_nDFScreenPix;
    pLabel = engine::LabelTTF::create(IConvConvert_GBKToUTF8("100/100"), "STHeitiSC-Medium", float(c->nFontSize / pix));
    pLabel->setColor(engine::Color3B{uint8_t(c->nColorR & 0xFF), uint8_t(c->nColorG & 0xFF), uint8_t(c->nColorB & 0xFF)});
    pLabel->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(pLabel, 1);

    if (c->szSelectSpr && c->szSelectSpr[0]) {
        pHead = engine::Sprite::create(c->szSelectSpr);
        if (pHead) {
            // Anchored at its lower right corner, so that its x position is the end of the fill.
            pHead->setAnchorPoint(engine::Vec2(1, 0));
            pHead->setPosition(engine::Vec2(getContentSize().width, 0));
            addChild(pHead, 1);
        }
    }
    // Has to come last, as it writes to the label and the head created above.
    MyProgressSetInfo(c->nProgress, c->nProgressMax, c->szCaption, this);
    return true;
}

CObjProgress::~CObjProgress() {
    if (!pComp || pComp->pView != this) return;  // a newer view keeps its hook
    pComp->pfnSetProgress = nullptr;
    pComp->pView = nullptr;
}

void MyProgressSetInfo(int value, int max, const char* text, void* pView) {
    CObjProgress* v = static_cast<CObjProgress*>(pView);
    // A missing maximum counts as 100, in the text too: 25 of 0 shows as "25/100".
    if (max == 0) max = 100;
    v->setPercentage(float(value) / float(max) * 100.0f);
    if (v->pHead) {
        const float w = v->getContentSize().width;
        // The server's values may lie anywhere: the head stays on the bar, from its start to its end.
        const double ratio = double(value) / double(max);
        // On a bar 200 wide, 30 of 40 puts the end at 150; 50 of 40 stops at 200 and a negative
        // ratio at 0.
        const double end = ratio <= 0 ? 0 : ratio >= 1 ? double(w) : ratio * w;
        const int e = static_cast<int>(end);
        const float headW = v->pHead->getContentSize().width;
        // While the fill is shorter than the head, the head is squeezed to fit and does not stick
        // out before the bar's start: a fill of 10 with a head of 40 gives 0.25.
        v->pHead->setScaleX(headW > 0 && e < headW ? float(e) / headW : 1.0f);
        v->pHead->setPositionX(float(end));
        v->pHead->setVisible(value != 0);
    }
    // Two 32-bit numbers with signs, the slash and the terminator need at most 24 bytes.
    char buf[32];
    if (!text || !text[0]) {
        snprintf(buf, sizeof(buf), "%d/%d", value, max);
        text = buf;
    }
    v->pLabel->setString(IConvConvert_GBKToUTF8(text));
}
