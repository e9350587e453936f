/*
 * Drains the queue of completed achievements into a timed banner driven by a small state machine.
 * Update runs once per frame: idle takes ids from the center's list, fills the captions and opens
 * the form with its parts hidden, state 1 reveals them, and state 2 closes it. Each step stores
 * the tick at which the next may run, so completions arriving meanwhile stay queued.
 */
#include "windows/activity/AchievementShowMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/AchievementCfg.h"
#include "state/CAchievementCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr uint8_t kZOrder = 230, kFade = 7, kFadeIn = 23;
constexpr int kGlow = 267, kGlowSlot = 2;
const char* const kParts[] = {"kuang", "name", "fen", "des"};

// A wait that ends on tick 0 ends a millisecond later: 0 is "no wait".
uint32_t After(uint32_t now, uint32_t ms) {
    // The sum wraps at 32 bits: now 0xFFFFFF9C plus 100 gives 0, which is returned as 1.
    const uint32_t t = now + ms;
    return t ? t : 1;
}

}  // namespace

AchievementShowMenu::AchievementShowMenu() : pForm(FormLookup::Form("chengjiu5")), dwNextTick(0), byState(0) {
    if (pForm) pForm->byZOrder = kZOrder;
    for (const char* c : kParts) FormLookup::Comp(pForm, c);
    FormLookup::Comp(pForm, "qq");
}

void AchievementShowMenu::Open() {
    if (!pForm) return;
    pForm->Open(1);
    // Hidden until state 1 reveals them, which leaves the frame alone at first.
    for (const char* c : kParts)
        if (DComponent* cp = pForm->GetComponent(c)) cp->SetVisible(false);
}

void AchievementShowMenu::Close() {
    if (pForm && pForm->bOpened) pForm->Close();
}

void AchievementShowMenu::Update() {
    if (!pForm) return;
    const uint32_t now = xnGetTickCount();
    // A next time of 0 waits for nothing; any other is compared by difference, as the tick
    // wraps and has its top bit set half of the time.
    if (dwNextTick != 0 && int32_t(now - dwNextTick) <= 0) return;
    switch (byState) {
    case 2:
        pForm->byOpenEffect = kFade;
        Close();
        // Back in state 0 but with a wait pending, so the queue is not read until the gap has
        // passed.
        dwNextTick = After(now, kGapMs);
        byState = 0;
        return;
    case 1:
        for (const char* c : kParts) {
            if (DComponent* cp = pForm->GetComponent(c)) {
                cp->SetVisible(true);
                cp->SetOpacity(0);
                cp->byAction = kFadeIn;
            }
        }
        if (DComponent* qq = pForm->GetComponent("qq")) qq->SetEffect(kGlow, kGlowSlot);
        dwNextTick = After(now, kShowMs);
        byState = 2;
        return;
    default:
        break;
    }
    // Without a player or table the state stays idle and the next frame tries again.
    CAchievementCenter* center = pChar ? pChar->achievement : nullptr;
    AchievementCfg* table = AchievementCfg::GetInstance();
    if (!center || !table) return;
    // Completions queued together show once, the last the table knows.
    while (center->pListCompleted->nCount > 0) {
        const int id = xnListGetInt(center->pListCompleted, 0);
        // Removed before the lookup, so an id the table lacks is dropped and cannot keep the loop
        // running.
        center->pListCompleted->Delete(0);
        const AchieveObj* a = table->GetObj(id);
        if (!a) continue;
        if (DComponent* c = pForm->GetComponent("name")) c->SetCaptionEx("%s", 0, a->strName.c_str());
        if (DComponent* c = pForm->GetComponent("des")) c->SetCaptionEx("%s", 0, a->strDesc.c_str());
        if (DComponent* c = pForm->GetComponent("fen")) {
            // The longest int takes 11 characters, making 31 with the terminator, so the name
            // always fits.
            char pic[40];
            std::snprintf(pic, sizeof pic, "MB_CHENGJIUDIAN%d.png", a->nPoint);
            c->SetViewSpr(pic);
        }
        Open();
        dwNextTick = After(now, kBlankMs);
        byState = 1;
    }
}
