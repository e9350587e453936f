/*
 * Runs the fishing window as a small timer-driven loop of waiting and biting. Update draws random
 * durations, switches byBite and changes the button, float and text to match. A click is judged by
 * byBite at that moment, and Close resets the state so that the next run draws a new wait. Update
 * does nothing while the form is closed.
 */
#include "windows/hud/FishMenu.h"

#include <cstdlib>

#include "core/xnTime.h"
#include "net/PacketWriter.h"
#include "state/CharacterPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"

namespace {

// "钓鱼中，请耐心等待鱼儿上钩 ．" with one, two and three dots
const char kWaitText[3][40] = {
    "\xb5\xf6\xd3\xe3\xd6\xd0\xa3\xac\xc7\xeb\xc4\xcd\xd0\xc4\xb5\xc8\xb4\xfd\xd3\xe3\xb6\xf9\xc9\xcf\xb9\xb3 \xa3\xae",  // 钓鱼中，请耐心等待鱼儿上钩 ．
    "\xb5\xf6\xd3\xe3\xd6\xd0\xa3\xac\xc7\xeb\xc4\xcd\xd0\xc4\xb5\xc8\xb4\xfd\xd3\xe3\xb6\xf9\xc9\xcf\xb9\xb3 \xa3\xae"  // 钓鱼中，请耐心等待鱼儿上钩 ．
    "\xa3\xae",  // ．
    "\xb5\xf6\xd3\xe3\xd6\xd0\xa3\xac\xc7\xeb\xc4\xcd\xd0\xc4\xb5\xc8\xb4\xfd\xd3\xe3\xb6\xf9\xc9\xcf\xb9\xb3 \xa3\xae"  // 钓鱼中，请耐心等待鱼儿上钩 ．
    "\xa3\xae\xa3\xae",  // ．．
};
// "好大一条鱼！"
const char kGotFish[] = "\xba\xc3\xb4\xf3\xd2\xbb\xcc\xf5\xd3\xe3\xa3\xa1";  // 好大一条鱼！
// "好大一根鱼骨头～！"
const char kGotBone[] = "\xba\xc3\xb4\xf3\xd2\xbb\xb8\xf9\xd3\xe3\xb9\xc7\xcd\xb7\xa1\xab\xa3\xa1";  // 好大一根鱼骨头～！
// "大鱼溜走啦～"
const char kGotAway[] = "\xb4\xf3\xd3\xe3\xc1\xef\xd7\xdf\xc0\xb2\xa1\xab";  // 大鱼溜走啦～

const char kCatchSpr[] = "BT_DIAOYU.png";
const char kBiteSpr[] = "BT_DIAOYU2.png";

// True once `now` is past `when`, across the wrap of the tick.
bool Past(uint32_t now, uint32_t when) { return int32_t(now - when) > 0; }

// A tick that is never 0, which means "not set".
uint32_t At(uint32_t now, int sec) {
    // Unsigned arithmetic wraps with the tick counter. A sum that lands exactly on 0 becomes 1, a
    // millisecond later, since 0 is kept for "not set".
    const uint32_t t = now + uint32_t(sec) * 1000u;
    return t ? t : 1;
}

}  // namespace

FishMenu::FishMenu()
    : pForm(FormLookup::Form("diaoyu")), pCatch(FormLookup::Comp(pForm, "diao")), pMark(FormLookup::Comp(pForm, "di")),
      pText(FormLookup::Comp(pForm, "desC0")), byBite(0), nBiteSec(0), dwBiteEnd(0), dwNextBite(0),
      pfnRandom(lrand48) {
    if (pCatch) pCatch->SetVisible(false);
    if (pMark) pMark->SetVisible(false);
    if (pText) {
        pText->nFontSize = 30;
        pText->SetSprColor(255, 204, 51);
    }
    if (DComponent* shade = FormLookup::Comp(pForm, "di0")) shade->SetViewSprByScale("GRAY.png", 140, 142);
    if (pCatch) pCatch->SetEvent(ClickFishEvent, this);
}

void FishMenu::Open() {
    if (!pForm) return;
    pForm->Open(1);
    if (pCatch) {
        pCatch->SetVisible(true);
        pCatch->SetViewSpr(kCatchSpr);
    }
    if (pMark) {
        pMark->SetVisible(true);
        pMark->byAction = kWaitAction;
    }
}

void FishMenu::Close() {
    if (pCatch) pCatch->SetVisible(false);
    if (pMark) pMark->SetVisible(false);
    byBite = 0;
    nBiteSec = 0;
    dwBiteEnd = 0;
    // With 0 here, the first Update after the next Open draws a new wait instead of using an old
    // time.
    dwNextBite = 0;
    if (pForm) pForm->Close();
}

void FishMenu::SendResult(uint8_t result) {
    if (!pChar) return;
    PacketWriter w(CharacterPacket::kGroup, CharacterPacket::REQ_FISH_RESULT, CharacterPacket::kFishResultSize);
    // The payload is the result byte at offset 0 followed by four zero bytes from offset 1.
    w.PutU8(0, result);
    w.PutU32(1, 0);
    pChar->SendPacket(w.Packet());
}

void FishMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    MapAIObj* me = UserData::GetMyMapObj();
    if (me && me->IsDead()) {
        SendResult(kDied);
        Close();
        return;
    }
    const uint32_t now = xnGetTickCount();
    if (dwNextBite == 0) {
        // The remainder is 0 to 2, so the wait is 4, 5 or 6 seconds.
        nBiteSec = int(pfnRandom() % 3) + 4;
        dwNextBite = At(now, nBiteSec);
    }
    if (!byBite && Past(now, dwNextBite)) {
        nBiteSec = int(pfnRandom() % 3) + 1;
        // The bite length selects the float's action: 1 to 3 seconds give 61 to 63, while 60 is
        // the waiting one.
        if (pMark) pMark->byAction = uint8_t(kWaitAction + nBiteSec);
        dwBiteEnd = At(now, nBiteSec);
        byBite = 1;
        if (pCatch) pCatch->SetViewSpr(kBiteSpr);
    }
    // A bite begun just above cannot end in the same call, since its end lies at least a second
    // ahead. Afterwards a new wait is drawn and the cycle repeats.
    if (byBite && Past(now, dwBiteEnd)) {
        nBiteSec = int(pfnRandom() % 3) + 4;
        dwNextBite = At(now, nBiteSec);
        if (pMark) pMark->byAction = kWaitAction;
        byBite = 0;
        if (pCatch) pCatch->SetViewSpr(kCatchSpr);
    }
    // The line gains a dot every 500 ms and starts over after three: tick 1200 gives 2 % 3 = 2,
    // three dots, and tick 1700 gives 3 % 3 = 0, one dot. During a bite it is blank.
    if (pText) pText->SetCaption(byBite ? "" : kWaitText[now / 500 % 3], 0);
}

void FishMenu::ClickFishEvent(InterfaceEvent* event, void* param) {
    FishMenu* fish = static_cast<FishMenu*>(param);
    if (!event || event->byEvent != INTERFACE_EVENT_CLICK || !fish) return;
    if (fish->byBite) {
        // Rolls 0 to 40 give a bone and 41 to 99 a fish, so 41 of the 100 values are bones.
        const uint8_t result = fish->pfnRandom() % 100 <= kBoneMax ? kBone : kFish;
        if (pMainMenu) pMainMenu->PopTipMsg("%s", result == kFish ? kGotFish : kGotBone);
        SendResult(result);
    } else if (pMainMenu) {
        // A click outside a bite shows the message and sends no result.
        pMainMenu->PopTipMsg("%s", kGotAway);
    }
    fish->Close();
}
