/*
 * Draws prizes and claim buttons from plain ids and amounts, keeping no state of its own. A gift
 * slot goes through ShowGiftPrize, which sorts the id into item, pet or currency and hands over to
 * the matching helper. ShowListPrize is the variant for rows and leaves the slot's click handler
 * alone. Slots are reused for different prizes, so both clear the old effects before they draw.
 */
#include "windows/activity/AwardDisplay.h"

#include <cstdint>
#include <cstdio>

#include "data/ItemConfig.h"
#include "data/SlaveBaseCfg.h"
#include "state/ItemDisplay.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SlaveInfoMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"

namespace {

constexpr int kGlowSlot = 2, kGlowRare = 238, kGlowGood = 223, kGlowGold = 236, kFrameTag = 1;

}  // namespace

// The button and the mark are handled apart, so either may be null. A state outside the enum is
// drawn like AWARD_WAITING, because only the two other values are compared.
void SetAwardButton(DComponent* button, DComponent* mark, int state) {
    if (mark) mark->SetVisible(state == AWARD_CLAIMED);
    if (!button) return;
    if (state == AWARD_CLAIMED) {
        button->SetVisible(false);
        return;
    }
    button->SetVisible(true);
    button->bNoTouch = state != AWARD_CLAIMABLE;
    button->SetViewSpr(state == AWARD_CLAIMABLE ? "BT_LINGQU234.png" : "BT_LINGQU234_H.png");
}

const char* PrizeSpr(int prizeId) {
    switch (prizeId) {
    case PRIZE_EXP: return "MB_ZI_EXP1.png";
    case PRIZE_GOLD: return "MB_MONEY1.png";
    case PRIZE_DIAMOND: return "MB_ZUANSHI1.png";
    case PRIZE_BOUND_DIAMOND: return "MB_BANGZUAN1.png";
    default: return nullptr;
    }
}

void ShowCoinPrize(DComponent* slot, int prizeId, int amount) {
    if (!slot) return;
    slot->SetEvent(nullptr, nullptr);
    const char* spr = PrizeSpr(prizeId);
    // An unknown code blanks the picture here and the caption below, so a reused slot does not
    // keep the previous prize.
    slot->SetViewSpr(spr ? spr : "");
    if (spr) {
        slot->bCountCaption = true;
        slot->SetCaptionEx("%d", 2, amount);
    } else {
        slot->SetCaption("", 1);
    }
}

void ShowPetPrize(DComponent* slot, int petId) {
    if (!slot) return;
    slot->SetEffect(kGlowRare, kGlowSlot);
    SlaveMenuCtrl::ShowIcon(slot, petId, 0);
    SlaveBaseCfg* pets = SlaveBaseCfg::GetInstance();
    if (SlaveBasic* pet = pets ? pets->GetBaseInfo(petId) : nullptr) {
        char frame[24];
        // Qualities count from 0 and the frame pictures from 1: quality 2 uses MB_PZ3.png.
        std::snprintf(frame, sizeof frame, "MB_PZ%d.png", pet->quality + 1);
        slot->SetAddSprByTag(frame, -3, -3, kFrameTag, 100, 0, -1);
    }
    // The pet id travels inside the pointer value itself, so nothing is allocated and
    // ShowSlaveInfoEvent casts it back.
    slot->SetEvent(ShowSlaveInfoEvent, reinterpret_cast<void*>(intptr_t(petId)));
    slot->SetCaption("", 1);
}

void ClearPrizeSlot(DComponent* slot) {
    if (!slot) return;
    slot->SetEvent(nullptr, nullptr);
    slot->ClearEffect();
    slot->SetViewSpr("");
    slot->SetCaption("", 1);
}

void ShowGiftPrize(DComponent* slot, int prizeId, int amount) {
    if (!slot) return;
    slot->ClearEffect();
    // Must come before the other branches: from 1000 up the id is an item. PRIZE_PET is 999 and
    // falls below, where the amount is the pet's id, so (999, 12) shows pet 12.
    if (prizeId >= PRIZE_FIRST_ITEM) {
        SetPrizeGlow(slot, prizeId);
        ShowItemInfoOnComp(slot, prizeId, amount);
        return;
    }
    // Drops the click of an earlier prize. It has to precede the pet branch, since ShowPetPrize
    // installs its own handler.
    slot->SetEvent(nullptr, nullptr);
    if (prizeId == PRIZE_PET) {
        ShowPetPrize(slot, amount);
        return;
    }
    if (prizeId == PRIZE_GOLD) slot->SetEffect(kGlowGold, kGlowSlot);
    else if (prizeId == PRIZE_BOUND_DIAMOND) slot->SetEffect(kGlowGood, kGlowSlot);
    ShowCoinPrize(slot, prizeId, amount);
}

void ShowListPrize(DComponent* slot, int prizeId, int amount) {
    if (!slot) return;
    slot->ClearEffect();
    if (const char* spr = PrizeSpr(prizeId)) {
        slot->SetViewSpr(spr);
        slot->bCountCaption = true;
        slot->SetCaptionEx("%d", 2, amount);
        return;
    }
    ItemConfig* items = ItemConfig::GetInstance();
    // Ids under 1000 are not looked up, so the pet code 999 ends in the empty slot below rather
    // than as an item.
    ItemExBase* item = items && prizeId >= PRIZE_FIRST_ITEM ? items->GetItemBase(uint16_t(prizeId)) : nullptr;
    if (!item) {
        slot->SetViewSpr("");
        slot->SetCaption("", 1);
        return;
    }
    char pic[32];
    std::snprintf(pic, sizeof pic, "item/%d.png", item->icon);
    slot->SetViewSpr(pic);
    slot->bCountCaption = true;
    slot->SetCaptionEx("%d", 2, amount);
    std::snprintf(pic, sizeof pic, "MB_PZ%d.png", item->quality + 1);
    slot->SetAddSprByTag(pic, -3, -3, kFrameTag, 100, 0, -1);
    // Other qualities get no glow; the ClearEffect at the top has already removed an older one.
    if (item->quality == 2) slot->SetEffect(174, 1);
    else if (item->quality == 3) slot->SetEffect(175, 1);
}

DComponent* NumberedComp(DForm* form, const char* fmt, int n) {
    char name[16];
    // The format must take exactly one int, and the finished name is cut after 15 characters:
    // "get%d" with 3 looks up "get3".
    std::snprintf(name, sizeof name, fmt, n);
    return form ? form->GetComponent(name) : nullptr;
}

void SetPrizeGlow(DComponent* slot, int itemId) {
    ItemConfig* items = ItemConfig::GetInstance();
    // A null slot also yields a null item, so the single test below covers a missing slot, a
    // missing table and an unknown id.
    ItemExBase* item = slot && items ? items->GetItemBase(uint16_t(itemId)) : nullptr;
    if (!item) return;
    if (item->quality == 3) slot->SetEffect(kGlowRare, kGlowSlot);
    else if (item->quality == 2) slot->SetEffect(kGlowGood, kGlowSlot);
}

void ShowSlaveInfoEvent(InterfaceEvent* event, void* param) {
    if (!event || event->byEvent != INTERFACE_EVENT_CLICK || !pMainMenu || !pMainMenu->pSlaveInfoMenu) return;
    pMainMenu->pSlaveInfoMenu->OpenByID(int(reinterpret_cast<intptr_t>(param)));
}
