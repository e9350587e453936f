/*
 * Shows a timed bar and runs a callback at its end. The fields are filled from outside; Update
 * then does the rest, with a nonzero dwStartTick as the mark of a running cast.
 */
#include "windows/hud/CastMenu.h"

#include <cstdio>

#include "core/xnTime.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

CastMenu::CastMenu()
    : pBar(nullptr),
      dwStartTick(0),
      pParam(nullptr),
      dwTime(0),
      szText{0},
      pForm(pMainInterface ? pMainInterface->GetDForm("dutiao") : nullptr),
      bModal(0),
      pfnCallback(nullptr) {
    if (!pForm) return;
    pForm->byZOrder = kZOrder;
    pBar = pForm->GetComponent("dj");
}

void CastMenu::Update() {
    if (!pForm) return;
    if (dwStartTick == 0) {
        pForm->Close();
        return;
    }
    pForm->Open(1);
    if (bModal && pMainInterface) pMainInterface->pModalForm = pForm;
    // Signed: a clock that went back shows as no time elapsed.
    const int32_t elapsed = int32_t(xnGetTickCount() - dwStartTick);
    const int32_t total = int32_t(dwTime);
    char label[48];
    if (szText[0]) {
        std::snprintf(label, sizeof label, "%s", szText);
    } else {
        const int32_t e = elapsed < 0 ? 0 : elapsed > total ? total : elapsed;
        // Tenths are cut, not rounded: 1290 ms of 3000 reads "1.2s/3.0s".
        std::snprintf(label, sizeof label, "%d.%ds/%d.%ds", int(e / 1000), int(e % 1000 / 100), int(total / 1000),
                      int(total % 1000 / 100));
    }
    if (pBar) pBar->SetProgress(elapsed, total, label);
    if (elapsed >= total) {
        // Cleared before the callback, so a cast that the callback starts keeps its own start
        // tick.
        dwStartTick = 0;
        if (pfnCallback) pfnCallback(pParam);
    }
}
