/*
 * Animates a progress bar that can roll over into a new maximum. SetProgress turns a target into a
 * rise and a duration, AddProgress starts the clock, and Update, called repeatedly, draws the
 * state in between until the time is up.
 */
#include "ui/CCtrlProgress.h"

#include <cstdio>

#include "core/CSoundCenter.h"
#include "core/xnClamp.h"
#include "core/xnTime.h"
#include "ui/DComponent.h"

CCtrlProgress::CCtrlProgress(DComponent* comp)
    : pComp(comp), nSoundID(0), nValue(0), nMax(1), nAdd(0), nNewMax(0), nStart(0), nTime(0), bNoLabel(false) {}

CCtrlProgress::~CCtrlProgress() { _StopSound(); }

void CCtrlProgress::_StopSound() {
    if (nSoundID != 0 && g_pSoundCenter) g_pSoundCenter->StopEffect(static_cast<unsigned>(nSoundID));
    nSoundID = 0;
}

void CCtrlProgress::SetProgress(int v, int m, int ms) {
    int64_t wide = int64_t(v) - nValue;
    // A changed maximum counts as a rollover: from 80/100 to 30/120 the rise is 30 - 80 + 100 =
    // 50, which takes 500 ms by default.
    if (m != nMax) wide += nMax;
    const int rise = xnClampI32(wide);
    if (ms == -1) ms = rise > 1000 ? 2000 : rise <= 100 ? 500 : 1000;
    if (ms == 0) {
        nMax = m;
        nValue = v;
        return;
    }
    AddProgress(rise, m, ms);
}

void CCtrlProgress::AddProgress(int rise, int maxAfter, int ms) {
    // Repeating the running request must not restart its clock.
    if (nStart != 0 && nAdd == rise && nNewMax == maxAfter) return;
    nTime = ms;
    nStart = xnGetTickCount();
    if (nStart == 0) nStart = 1;  // 0 means idle
    nAdd = rise;
    nNewMax = maxAfter;
}

void CCtrlProgress::_Show(int shown) {
    char label[32];
    if (bNoLabel)
        snprintf(label, sizeof label, " ");
    else
        snprintf(label, sizeof label, "%d/%d", shown, nMax);
    // The bar draws between empty and full, whatever the server's values were.
    const int drawn = int(xnClampI64(shown, 0, nMax > 0 ? nMax : 0));
    if (pComp) pComp->SetProgress(drawn, nMax, label);
}

void CCtrlProgress::Update() {
    if (nStart == 0) return;
    const uint32_t t = xnGetTickCount() - nStart;
    if (nTime > 0 && t < uint32_t(nTime)) {
        // Multiplied in 64 bits, as time times rise can exceed 32.
        const int64_t inc = int64_t(t) * nAdd / nTime;
        if (nValue + inc >= nMax) {
            // In that example 80 becomes -20 with maximum 120, so the full rise of 50 ends at 30.
            nValue = xnClampI32(int64_t(nValue) - nMax);
            nMax = nNewMax;
        }
        _Show(xnClampI32(nValue + inc));
        return;
    }
    nStart = 0;
    _StopSound();
    nValue = xnClampI32(int64_t(nValue) + nAdd);
    if (nValue >= nMax) {
        nValue = xnClampI32(int64_t(nValue) - nMax);
        nMax = nNewMax;
    }
    _Show(nValue);
}
