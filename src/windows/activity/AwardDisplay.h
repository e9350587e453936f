#pragma once

class DComponent;
class DForm;
struct InterfaceEvent;

// The prize slots and claim buttons of the reward windows (time, sign-in, level-up, login,
// recharge, invitation and achievement gifts).

// Prize ids of the gift tables: 1000 and above are item base ids (amount = count); below
// that the codes of experience, gold, diamonds and bound diamonds, and a pet whose base id
// is the amount.
enum {
    PRIZE_EXP = 555,
    PRIZE_GOLD = 666,
    PRIZE_DIAMOND = 888,
    PRIZE_BOUND_DIAMOND = 333,
    PRIZE_PET = 999,
    PRIZE_FIRST_ITEM = 1000,
};

// The looks of a claim button beside its "claimed" mark.
enum AwardButtonState {
    AWARD_WAITING = 0,    // shown greyed, ignores touches
    AWARD_CLAIMABLE = 1,  // shown, answers touches
    AWARD_CLAIMED = 2,    // hidden, the mark shown
};
void SetAwardButton(DComponent* button, DComponent* mark, int state);

// The picture of a currency prize, null for any other id.
const char* PrizeSpr(int prizeId);
// A currency prize: its picture and the amount right-aligned, without a click. Any other
// code below the item ids leaves the slot empty (no picture, no caption).
void ShowCoinPrize(DComponent* slot, int prizeId, int amount);
// A pet prize: the rare glow, the pet's head, its quality frame, an empty caption and a
// click that opens the pet's information.
void ShowPetPrize(DComponent* slot, int petId);
// An empty prize slot: no picture, caption, effects or click.
void ClearPrizeSlot(DComponent* slot);
// A gift prize with its glow: an item (glow by quality, then its icon with the tooltip
// click), a pet, or a currency (gold glows 236, bound diamonds 223, in slot 2).
void ShowGiftPrize(DComponent* slot, int prizeId, int amount);
// A prize in a list row, whose click stays with the row: effects cleared, then a currency's
// picture, or an item's icon with its quality frame and glow (174, 175 in slot 1); the
// amount right-aligned. Other ids leave the slot empty.
void ShowListPrize(DComponent* slot, int prizeId, int amount);
// The glow of an item prize by quality: 238 for 3, 223 for 2, in effect slot 2.
void SetPrizeGlow(DComponent* slot, int itemId);

// The form's component named by a format with one number ("get%d"), or null.
DComponent* NumberedComp(DForm* form, const char* fmt, int n);

// Opens the pet information pop-up; the user value is the pet base id.
void ShowSlaveInfoEvent(InterfaceEvent* event, void* param);
