/*
 * Keeps the runs of a rich text in an owned list and turns presses on a scroll-bar track into a
 * new button position. Adding, removing or clearing runs raises the model's bChanged, which
 * TipFormLayer::CheckUpdate answers with a fresh layout, while changing one run raises only that
 * run's own flag. The slide callback moves the button and raises bResetPose. Texts are GBK bytes,
 * so cutting has to respect two-byte characters.
 */
#include "ui/SpecialTextCenter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/DComponent.h"

namespace {

const int kPieceBytes = 64;      // pieces of a long run are 64 or 65 bytes
const int kIdStep = 10000000;    // id offset of each piece cut off a long run

}  // namespace

// Steps over whole characters, two bytes when the high bit is set, so it does not stop inside one.
// With min 64, 63 ASCII bytes followed by a two-byte character give 65.
int GbkBoundaryAtOrAfter(const char* s, int len, int min) {
    int i = 0;
    while (i < len && i < min) i += (static_cast<unsigned char>(s[i]) & 0x80) ? 2 : 1;
    // A lead byte at the very end steps one past len; the clamp takes that back.
    return i < len ? i : len;
}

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
    // The list holds plain pointers, so the runs are deleted while it still exists.
    ClearSText();
    pListSText->Free();
}

// Returns the run with the tail of the text, which keeps the caller's id. With id 5 and 150 ASCII
// bytes the list gets 64 bytes as 10000005, 64 as 20000005 and 22 as 5, in that order.
STextObj* SpecialTextCenter::AddSText(int id, uint8_t kind, bool newLine, const char* text, uint8_t r,
                                      uint8_t g, uint8_t b, void* param, STextClickFn click, int offsetY) {
    std::string rest = text ? text : "";
    int curId = id;
    // Long texts are cut into pieces so that no label holds more than 65 bytes before wrapping.
    while (rest.size() > size_t(kPieceBytes + 1)) {
        int cut = GbkBoundaryAtOrAfter(rest.data(), int(rest.size()), kPieceBytes);
        std::string piece = rest.substr(0, size_t(cut));
        bool first = curId < kIdStep;
        // The nested call cannot split again, because a piece has at most 65 bytes and skips the
        // loop.
        AddSText(curId + kIdStep, kind, first && newLine, piece.c_str(), r, g, b, param, click,
                 first ? offsetY : 0);
        rest.erase(0, size_t(cut));
        curId += kIdStep;
        newLine = false;
        offsetY = 0;
    }
    STextObj* o = new STextObj();
    o->nID = id;
    o->byKind = kind;
    o->bNewLine = newLine;
    o->byR = r;
    o->byG = g;
    o->byB = b;
    o->pParam = param;
    o->pfnClick = click;
    o->nOffsetY = offsetY;
    o->nFontSize = byFontSize;
    o->szText = strdup(rest.c_str());
    pListSText->Add(o);
    bChanged = true;
    return o;
}

STextObj* SpecialTextCenter::GetSText(int id) {
    // Searched from the end, so the run added last wins when ids repeat.
    for (int i = pListSText->nCount - 1; i >= 0; i--) {
        STextObj* o = static_cast<STextObj*>(pListSText->pItems[i]);
        if (o->nID == id) return o;
    }
    return nullptr;
}

int SpecialTextCenter::ChgSText(int id, const char* text, uint8_t r, uint8_t g, uint8_t b) {
    STextObj* o = GetSText(id);
    if (!o) return 0;
    o->byR = r;
    o->byG = g;
    o->byB = b;
    // Copied before the old text is freed, since text may point into it.
    char* copy = strdup(text ? text : "");
    free(o->szText);
    o->szText = copy;
    o->bChanged = true;
    return 1;
}

void SpecialTextCenter::RemoveSText(int from, int to) {
    // Going backwards, a deletion cannot shift a run that is still to be visited. Both ends of the
    // id range are included.
    for (int i = pListSText->nCount - 1; i >= 0; i--) {
        STextObj* o = static_cast<STextObj*>(pListSText->pItems[i]);
        if (o->nID >= from && o->nID <= to) {
            pListSText->Delete(i);
            delete o;
        }
    }
    bChanged = true;
}

void SpecialTextCenter::ClearSText() {
    for (int i = 0; i < pListSText->nCount; i++) delete static_cast<STextObj*>(pListSText->pItems[i]);
    pListSText->Clear();
    bChanged = true;
}

void SpecialTextCenter::AnalyText(const char*) { bChanged = true; }

void SpecialTextCenter::SetSlide(DComponent* bar, DComponent* btn, bool endPlace) {
    if (!bar || !btn) return;
    bEndPlace = endPlace;
    pSlideBar = bar;
    pSlideBtn = btn;
    bar->SetEvent(SpecialSlideEvent, this);
    btn->SetPos(btn->nX, bar->nY, 0);
}

void SpecialSlideEvent(InterfaceEvent* ev, void* param) {
    SpecialTextCenter* m = static_cast<SpecialTextCenter*>(param);
    if (!ev || !m || !m->pSlideBar || !m->pSlideBtn) return;
    if (ev->byEvent != INTERFACE_EVENT_DOWN && ev->byEvent != INTERFACE_EVENT_MOVE) return;
    if (!m->bBarActive) return;
    DComponent* bar = m->pSlideBar;
    DComponent* btn = m->pSlideBtn;
    int centre = bar->nY + ev->nY;
    int lo = bar->nY + btn->nH / 2;
    int hi = bar->nY + bar->nH - btn->nH / 2;
    // The lower limit is applied last, so on a track shorter than the button the button's top
    // stays at the bar's top. With the bar at 100 and 200 high and a button 20 high, the centre is
    // held within 110 to 290.
    if (centre > hi) centre = hi;
    if (centre < lo) centre = lo;
    btn->SetPos(btn->nX, centre - btn->nH / 2, 0);
    m->bResetPose = true;
}
