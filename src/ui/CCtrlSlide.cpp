/*
 * Keeps the slider's value in the thumb's position alone: touches and SetSlide move the thumb, and
 * GetSlide reads the value back from its centre.
 */
#include "ui/CCtrlSlide.h"

#include "ui/DComponent.h"

namespace {

void fnCSlideMEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || (pEvent->byEvent != INTERFACE_EVENT_DOWN && pEvent->byEvent != INTERFACE_EVENT_MOVE)) return;
    CCtrlSlide* s = static_cast<CCtrlSlide*>(pParam);
    // The thumb's left edge at value 0, half a thumb before the track.
    const int low = s->pBar->nX - s->pBtn->nW / 2;
    int x = s->pBar->nX + pEvent->nX - s->pBtn->nW / 2;
    if (x < low) x = low;
    if (x > low + s->pBar->nW) x = low + s->pBar->nW;
    s->pBtn->SetPos(x, s->pBtn->nY, 0);
}

}  // namespace

CCtrlSlide::CCtrlSlide(DComponent* bar, DComponent* btn) : pBar(bar), pBtn(btn) {
    if (!pBar || !pBtn) return;  // a form without its slider parts
    pBar->SetEvent(fnCSlideMEvent, this);
    SetSlide(50);
}

void CCtrlSlide::SetSlide(int v) {
    if (v < 0 || v > 100 || !pBar || !pBtn) return;
    // Track at 10, 200 wide, thumb 20 wide: value 50 gives 100 + 10 - 10 = 100.
    pBtn->SetPos(v * pBar->nW / 100 + pBar->nX - pBtn->nW / 2, pBtn->nY, 0);
}

int CCtrlSlide::GetSlide() {
    // A track without width has no scale: the thumb is at its start.
    if (!pBar || !pBtn || pBar->nW == 0) return 0;
    return (pBtn->nX + pBtn->nW / 2 - pBar->nX) * 100 / pBar->nW;
}
