#pragma once
#include <cstdint>

class DForm;
class DComponent;
class ItemObj;

// The sell dialog "xuanjs" of the consignment market: the chosen bag item with its count and
// price, both asked on the number pad. It keeps the item's index, not the item: the item may
// go away (used, sold, moved) while the dialog is open.
class NASalePriceMenu {
public:
    static constexpr int kMaxInput = 99999999;

    NASalePriceMenu();
    NASalePriceMenu(const NASalePriceMenu&) = delete;
    NASalePriceMenu& operator=(const NASalePriceMenu&) = delete;

    void OpenForm(ItemObj* pObj);
    void Close();
    // The bag item the dialog was opened for, or null once it has gone.
    ItemObj* GetItem() const;
    void SetCount(int nValue);
    void SetPrice(int nValue);
    // The confirm button: the dialog's checks, then the market's sell request.
    void Confirm();

    DForm* pForm;   // "xuanjs"
    int32_t nCount;
    int32_t nPrice;
    int32_t nItemIndex;  // 0 = no item
};
