/*
 * Lets the player pick up to four mounts, previews what they would give the selected mount and
 * sends the devour request. A slot click opens the picker, whose result reaches dwMaterial through
 * ChooseHorse2EatFunc, and Update then shows the icons and the preview. The "ts" button either
 * calls Devour at once or first asks through cb_CheckGoOn when the target's potential is past the
 * cap. Materials are kept as mount ids and looked up again at each use, so a mount that is gone
 * simply drops out of the display and the preview.
 */
#include "windows/hud/HorseEatMenu.h"

#include <cstdio>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "data/HorseBaseCfg.h"
#include "state/HorseCCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/HorseChooseMenu.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr int kSlots = 4;
constexpr int kBlinkEvery = 50;
constexpr uint8_t kBlinkAction = 21;
constexpr int kPotentialBase = 1002;   // the quality-2 kind that also gives potential
// "坐骑不存在"
const char kTipMissing[] = "\xd7\xf8\xc6\xef\xb2\xbb\xb4\xe6\xd4\xda";  // 坐骑不存在
// "吞噬可获得潜力值已满，再吞噬将只能获得经验值，是否继续吞噬？"
const char kAskFull[] = "\xcd\xcc\xca\xc9\xbf\xc9\xbb\xf1\xb5\xc3\xc7\xb1\xc1\xa6\xd6\xb5\xd2\xd1\xc2\xfa\xa3\xac\xd4\xd9\xcd\xcc\xca\xc9"  // 吞噬可获得潜力值已满，再吞噬
                        "\xbd\xab\xd6\xbb\xc4\xdc\xbb\xf1\xb5\xc3\xbe\xad\xd1\xe9\xd6\xb5\xa3\xac\xca\xc7\xb7\xf1\xbc\xcc\xd0\xf8"  // 将只能获得经验值，是否继续
                        "\xcd\xcc\xca\xc9\xa3\xbf";  // 吞噬？

HorseCCenter* mounts() { return pChar ? pChar->horseCenter : nullptr; }

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

}  // namespace

HorseEatMenu::HorseEatMenu()
    : SlaveMenuObj("zqtuanshi", 1), dwMaterial{}, nMaterialCnt(0), byDirty(1), nRefresh(0), dwAskTarget(0) {
    if (!pForm) return;
    char name[8];
    for (int k = 1; k <= kSlots; ++k) {
        std::snprintf(name, sizeof name, "c%d", k);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(Click2HChooseButton, this);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "ts")) c->SetEvent(ClickHorseEatOkButton, this);
    for (const char* c : {"lv2", "ql2"}) FormLookup::Comp(pForm, c);
}

// The choice is wiped before the form opens, so each opening starts with four empty slots.
void HorseEatMenu::Open(int effect) {
    if (!pForm) return;
    CFmEvent();
    pForm->Open(uint8_t(effect));
}

void HorseEatMenu::CFmEvent() {
    for (uint32_t& id : dwMaterial) id = 0;
    nMaterialCnt = 0;
    byDirty = 1;
}

// Sums the worth of the materials that can still be found, without sending anything. Either output
// pointer may be null.
void HorseEatMenu::Preview(HorseCData* target, int* expSum, int* potSum) {
    long long exp = 0;
    int pot = 0;
    HorseBaseCfg* cfg = HorseBaseCfg::GetInstance();
    HorseCCenter* center = mounts();
    for (int k = 0; k < nMaterialCnt && k < kSlots; ++k) {
        HorseCData* food = center ? center->GetHorse(dwMaterial[k]) : nullptr;
        if (!food) continue;
        const long long total = cfg ? cfg->GetFeedExp(food->level, food->exp) : 0;
        const int quality = food->pBase ? food->pBase->quality : 0;
        long long worth;
        // Quality sets the share of the food's total experience that is passed on. With a total of
        // 150, quality 3 gives 150, quality 2 gives 135, quality 1 gives 105 and any other value
        // gives 75.
        if (quality == 2) {
            worth = total * 90 / 100;
            if (food->baseId == kPotentialBase) pot += 50;
        } else if (quality == 3) {
            worth = total;
            // The potential gathered so far in this loop counts towards the cap. With devour at
            // 2900 the first such mount passes the test and adds 100, and the second then sees
            // 3000 against 2999 and adds none.
            if ((long long)target->devour + pot <= POTENTIAL_CAP) pot += 100;
        } else if (quality == 1) {
            worth = total * 70 / 100;
        } else {
            worth = total * 50 / 100;
        }
        // A share that rounds down to zero still counts as 1: a quality 1 mount with a total of 1
        // gives 70 / 100 = 0, hence 1.
        exp += worth == 0 ? 1 : worth;
    }
    // The sum is kept in 64 bits and capped here, because narrowing a larger value to int would
    // not keep it.
    if (expSum) *expSum = int(exp > INT32_MAX ? INT32_MAX : exp);
    if (potSum) *potSum = pot;
}

void HorseEatMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    HorseCData* target = SlaveMenuCtrl::HorseAt(Selected());
    DComponent* lv2 = pForm->GetComponent("lv2");
    DComponent* ql2 = pForm->GetComponent("ql2");
    char name[8];
    // Without a target the result captions and slot pictures are cleared, but the refresh counter
    // still moves on.
    if (!target) {
        if (lv2) lv2->SetCaption("", 0);
        if (ql2) ql2->SetCaption("", 0);
        for (int k = 1; k <= kSlots; ++k) {
            std::snprintf(name, sizeof name, "c%d", k);
            if (DComponent* c = pForm->GetComponent(name)) c->SetViewSpr("");
        }
        ++nRefresh;
        return;
    }
    if (DComponent* lv = pForm->GetComponent("lv")) {
        lv->SetCaptionEx("%d", 0, target->level);
        lv->nFontSize = 24;
        lv->SetSprColor(255, 255, 255);
    }
    if (lv2) lv2->nFontSize = 24;
    HorseCCenter* center = mounts();
    int shown = 0;
    for (int k = 0; k < kSlots; ++k) {
        std::snprintf(name, sizeof name, "c%d", k + 1);
        DComponent* slot = pForm->GetComponent(name);
        if (!slot) continue;
        // Slots past the chosen count, and ids the center no longer knows, are both treated as
        // empty.
        HorseCData* food = k < nMaterialCnt && center ? center->GetHorse(dwMaterial[k]) : nullptr;
        if (food) {
            SlaveMenuCtrl::ShowIcon(slot, food->baseId, 1);
            slot->byAction = 0;
            // Counts the mounts really found, not nMaterialCnt, so the preview stays blank when
            // none of the chosen ids can be resolved.
            ++shown;
        } else if (nRefresh % kBlinkEvery == 0) {
            // Empty slots get their plus picture and action only when the counter is a multiple of
            // 50; setting them on every refresh would lose that rhythm.
            slot->SetViewSpr("BT_CW_JIA.png");
            slot->byAction = kBlinkAction;
        }
    }
    if (shown > 0) {
        int exp = 0, pot = 0;
        Preview(target, &exp, &pot);
        if (lv2) lv2->SetCaptionEx("%d", 0, target->AddExp(exp, false));
        if (ql2) ql2->SetCaptionEx("%d", 0, xnClampI32(int64_t(target->cult[6]) + pot));
    } else {
        if (lv2) lv2->SetCaption("", 0);
        if (ql2) ql2->SetCaption("", 0);
    }
    ++nRefresh;
}

// The request names the target by its number, worked out from the id at the moment of sending,
// while the materials go as ids. Unused entries are 0 because CFmEvent cleared them. Clearing the
// choice afterwards keeps a second press from naming the same mounts again.
void HorseEatMenu::Devour(uint32_t targetId) {
    int ids[kSlots];
    for (int k = 0; k < kSlots; ++k) ids[k] = int(dwMaterial[k]);
    if (mounts()) mounts()->RequestEatHorse(SlaveMenuCtrl::HorseNumberOf(targetId), ids, nMaterialCnt);
    CFmEvent();
}

bool HorseEatMenu::CheckCanOpen() {
    // "等级达到45级开启吞噬功能"
    return gfun_LevelGate(45, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "45\xbc\xb6\xbf\xaa\xc6\xf4\xcd\xcc\xca\xc9\xb9\xa6\xc4\xdc");  // 等级达到45级开启吞噬功能
}

void Click2HChooseButton(InterfaceEvent* ev, void* param) {
    if (!isClick(ev) || !param || !pMainMenu || !pMainMenu->pHorseChooseMenu) return;
    auto* tab = static_cast<HorseEatMenu*>(param);
    HorseCData* target = SlaveMenuCtrl::HorseAt(tab->Selected());
    // The picker gets the target's id, or 0 when no mount is selected, and hands its result back
    // with this tab as the user value.
    pMainMenu->pHorseChooseMenu->Open(target ? int(target->id) : 0, ChooseHorse2EatFunc, tab, kSlots);
}

void ChooseHorse2EatFunc(xnList* chosen, void* param) {
    auto* tab = static_cast<HorseEatMenu*>(param);
    if (!tab || !chosen) return;
    // The earlier choice is cleared first; otherwise picking fewer mounts than before would leave
    // old ids in the later slots.
    tab->CFmEvent();
    tab->nMaterialCnt = chosen->nCount;
    for (int k = 0; k < kSlots && k < chosen->nCount; ++k) tab->dwMaterial[k] = gfun_ChosenId(chosen, k);
}

void ClickHorseEatOkButton(InterfaceEvent* ev, void* param) {
    if (!isClick(ev) || !param) return;
    auto* tab = static_cast<HorseEatMenu*>(param);
    HorseCData* target = SlaveMenuCtrl::HorseAt(tab->Selected());
    if (!target) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTipMissing);
        return;
    }
    // The question comes only above 2999, so a target at exactly 2999 is devoured into without
    // asking.
    if (target->devour > HorseEatMenu::POTENTIAL_CAP && pMainMenu) {
        // The answer devours into the mount asked about, wherever the list has put it.
        tab->dwAskTarget = target->id;
        pMainMenu->PopAskMsgBox(kAskFull, cb_CheckGoOn, tab, 1);
        return;
    }
    tab->Devour(target->id);
}

// Answer 0 drops the request but keeps the chosen mounts. Any other answer sends the materials as
// they stand now, not as they were when the question was put.
void cb_CheckGoOn(void* param, int answer) {
    auto* tab = static_cast<HorseEatMenu*>(param);
    if (tab && answer != 0) tab->Devour(tab->dwAskTarget);
}
