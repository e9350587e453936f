#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
class CCtrlFrame;
class ItemGrid;

// The component of each equipment slot 0 to 9 in the windows that show worn equipment.
extern const char* const szEquipComp[10];

// The bag window "bag": five pages of twenty slots, the worn equipment, money and the
// character model. First tab of the bag tab group.
class BagMenu : public TabMenuObj {
public:
    static constexpr int kPages = 5, kPageSlots = 20, kSlots = 100;

    BagMenu();
    ~BagMenu();

    void Open(int nEffect) override;
    void Close() override;
    void Update();
    // Redraws the twenty slots of one page; with bDots also the page dots.
    void UpdatePage(int nPage, bool bDots);
    // The grid's settled page.
    void PageStep(int nPage);
    // The slot of a bag position, or null.
    DComponent* GetSlot(int nPos);
    // A click on a locked slot: the price question, or the tip of a full bag.
    void AskBuySlot();
    // Diamonds for the next slot at a bag size.
    static int SlotPrice(int nBagSize);

    uint8_t byDirty;        // 1 = redraw slots, equipment and model
    DComponent* pEquip[10]; // by equipment slot
    int32_t nPage;          // page last settled
    CCtrlFrame* pFrame;     // the slot grid's list, owned by the form
    ItemGrid* pGrid;        // owned
};
