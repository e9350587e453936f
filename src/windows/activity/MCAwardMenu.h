#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The dungeon result and card window "fuben2" (the dream-realm stages use "meng1", where
// one card may be picked): the rating, the dungeon's gold and experience by the rating,
// eight cards flipped one by one or all at once, and the leave after 120 s. Every map entry
// closes it.
class MCAwardMenu {
public:
    static constexpr int kCards = 8;
    static constexpr int kBusyAll = 99;
    static constexpr int kFlipPrice = 5;
    static constexpr uint32_t kDelayMs = 3000;
    static constexpr uint32_t kShowFaceMs = 500;
    static constexpr uint32_t kFlipMs = 800;
    static constexpr uint32_t kPickLeaveMs = 1500;
    static constexpr int kSeconds = 120;
    static constexpr int kResultEffect = 207;
    static constexpr int kMaxRating = 3;

    MCAwardMenu();
    MCAwardMenu(const MCAwardMenu&) = delete;
    MCAwardMenu& operator=(const MCAwardMenu&) = delete;

    // Takes "meng1" (one pick) or "fuben2" and binds its cards and buttons.
    void Init(bool bPick);
    void CloseForm();
    // 50/50: the result of a dungeon and its rating; the form opens 3 s later, or the
    // player leaves 3 s later from a dungeon that shows no cards.
    void OpenForm(unsigned short wCopyID, unsigned char byRating);
    // 50/52: the item of one flipped card (low 16 bits).
    void SetCardItem(unsigned long dwItem);
    // 50/90: the items of an open-all.
    void SetCardItems(unsigned long* pItems, int nCount);
    void Update();
    // Flips card 0 to 7: free, or at a price after a question.
    void RequestOpenCard(int nIndex);
    void RequestOpenAllCard();
    // The price of the next single flip, never below 0.
    int GetNextNeedRmb();
    // The total price and number of the unopened cards that the diamonds pay for.
    void GetAllOpenParam(int* pTotal, int* pCount);
    // The question's first button: the flip of the card asked about goes out.
    void FlipAsked(bool bYes);
    // The player leaves the dungeon (50/34) and the window closes.
    void Leave();

    DForm* pForm;                // "fuben2" or "meng1"; null when the interface lacks it
    DComponent* pBack[kCards];   // "g%d": the card backs, pressed to flip
    DComponent* pFace[kCards];   // "a%d"
    DComponent* pPic[kCards];    // "d%d": the item's picture
    DComponent* pName[kCards];   // "n%d": the item's name
    int32_t nBusy;               // -1 idle, 0..7 a flip runs, 99 an open-all runs
    uint32_t dwFlipStart;
    bool bItemArrived;
    int32_t nFlips;              // flips that count for the price
    DComponent* pTime;
    uint32_t dwShownAt;          // the countdown runs from here
    uint32_t dwDelayAt;          // pending delayed opening or leaving, 0 none
    int32_t nAllPrice;
    int32_t nAllLeft;            // cards of the open-all still turning
    uint8_t byOpened[kCards];
    bool bPickMode;
    bool bLeavePending;
    uint32_t dwPickedAt;         // the variant's pick, 0 none
    int32_t nAskCard;            // the card of the open price question, -1 none

private:
    void _bind(DForm* form, bool bindAll);
    void _turn(int card);
    void _showItem(int card, unsigned long item);
    void _showNeed(int value);
};
