#pragma once
#include <string>

#include "core/xnList.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"

// Takes the newest tip line and starts a fresh tip centre: the tip line drops repeats, so
// every read starts from an empty one.
inline std::string TakeLastTip() {
    xnList* tips = pMainToopTip->pListTip;
    std::string text;
    if (tips->nCount > 0) {
        auto* tip = static_cast<ToopTip9Spr*>(tips->pItems[tips->nCount - 1]);
        text = tip->szText ? tip->szText : "";
    }
    delete pMainToopTip;
    pMainToopTip = new DToopTipCenter();
    return text;
}
