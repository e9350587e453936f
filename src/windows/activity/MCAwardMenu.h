#pragma once
#include <cstdint>

class DForm;

// The dungeon result and card window "fuben2"; every map entry closes it.
class MCAwardMenu {
public:
    MCAwardMenu();
    MCAwardMenu(const MCAwardMenu&) = delete;
    MCAwardMenu& operator=(const MCAwardMenu&) = delete;

    void CloseForm();
    // 50/50: the result of a dungeon and its rating; opens the form.
    void OpenForm(unsigned short wCopyID, unsigned char byRating);
    // 50/52: the item of one flipped card (low 16 bits).
    void SetCardItem(unsigned long dwItem);
    // 50/90: the items of an open-all.
    void SetCardItems(unsigned long* pItems, int nCount);
    void Update();

    static constexpr int kCards = 8;

    DForm* pForm;  // the form in use: "fuben2"; null when the interface lacks it
    uint16_t wCopyID;
    uint8_t byRating;
    uint16_t wCardItem[kCards];  // 0 = card not flipped
    int32_t nOpened;             // cards flipped
    bool bItemArrived;
};
